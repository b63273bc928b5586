// Which failures of a call on an open COM port mean its device is gone: a
// USB serial adapter pulled out under the program. Windows has no error of
// its own for that on a COM port; what a call returns depends on the
// adapter's driver and on the call.
#pragma once

#include <windows.h>

namespace kestra::platform {

// ERROR_DEVICE_REMOVED: the driver knows the device was removed.
// ERROR_BAD_COMMAND ("the device does not recognize the command") and
// ERROR_GEN_FAILURE ("a device attached to the system is not functioning"):
// what the common USB serial drivers answer for a device that left the bus.
// ERROR_ACCESS_DENIED and ERROR_FILE_NOT_FOUND: the port's device object is
// gone while the handle still points at it (the adapter's port name is
// free again). The last two also refuse a CreateFile for a port that is in
// use or does not exist, so this is only for calls on an open handle.
bool ErrorMeansDeviceGone(DWORD error);

}  // namespace kestra::platform
