// Windows has no device nodes with owners and groups, and no usblp folder:
// a serial port is a COM name that CreateFile alone can judge, and USB
// printers have no backend here yet (platform/availability.h). These answer
// the questions the command line asks of device nodes so that it reads the
// same on both systems.
#include <windows.h>

#include "platform/device_access.h"
#include "platform/usblp_printer.h"

namespace kestra::platform {

DeviceAccess CheckDeviceAccess(const std::string& path) {
  DeviceAccess access;
  access.exists = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  return access;
}

std::string DeviceAccessHint(const std::string&) {
  return {};
}

std::string NoteIfAccessRefused(const std::string&, int) {
  return {};
}

std::string UsblpFolder() {
  return {};
}

std::vector<std::string> UsblpNodes(const std::string&) {
  return {};
}

}  // namespace kestra::platform
