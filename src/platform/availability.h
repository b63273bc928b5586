// Which kinds of printer port this system's backends reach. Linux has all
// four; Windows has serial ports only for now, and a parallel or USB port
// there is refused in words before anything is tried.
#pragma once

#include <string>

#include "link/link_state.h"

namespace kestra::platform {

// Why a port of this kind cannot be used here; empty when it can.
std::string UnavailablePortKind(link::PortKindValue kind);

}  // namespace kestra::platform
