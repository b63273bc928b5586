// Whether this user may open a device node, and if not, what would let them.
//
// A printer the user may not open is the first wall on Linux: serial adapters
// are owned by the group dialout, printer-class USB nodes by lp, and a new
// member of a group gets its rights only at the next login. The open itself
// only says "Permission denied"; this looks at the node's owner group and the
// user's groups to say what to do about it.
#pragma once

#include <string>

namespace kestra::platform {

struct DeviceAccess {
  bool exists = false;
  bool characterDevice = false;
  bool mayOpen = false;  // read and write both allowed to this process
  std::string group;     // the node's owning group ("dialout"); empty when unknown
  // What to do when the user may not open it, e.g. "add yourself to the group
  // dialout, then log in again"; empty when the node may be opened.
  std::string fix;
};

DeviceAccess CheckDeviceAccess(const std::string& path);

// One line for a refused open: "/dev/ttyUSB0 belongs to the group dialout:
// add yourself to the group dialout, then log in again". Empty when the
// node exists and may be opened, or does not exist.
std::string DeviceAccessHint(const std::string& path);

// After an open of path failed with the errno value error: when the system
// refused it for lack of permission (EACCES, EPERM), notes the hint for the
// port dialog and kestra-cli (link/access_refusal.h) and returns it; returns
// empty and notes nothing for any other failure.
std::string NoteIfAccessRefused(const std::string& path, int error);

}  // namespace kestra::platform
