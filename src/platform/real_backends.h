// The operating system's side of every link interface, as one set: what the
// program's start installs with link::InstallLinkBackends.
#pragma once

#include "link/link.h"

namespace kestra::platform {

link::LinkBackends RealLinkBackends();

}  // namespace kestra::platform
