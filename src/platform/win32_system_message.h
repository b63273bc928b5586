// The system's own words for a Win32 or Winsock error code, as one line
// without the trailing period and line break FormatMessage leaves.
#pragma once

#include <windows.h>

#include <string>

namespace kestra::platform {

std::string SystemMessage(DWORD error);

}  // namespace kestra::platform
