// The serial port on Windows: the COM port device opened with CreateFile for
// overlapped I/O, one event per direction, configured through its DCB and
// COMMTIMEOUTS (reads return at once with what the driver holds; the driver
// ends any single write after 50 s).
//
// The link hands bytes over without waiting and then watches the driver's
// queue, so a write here starts one overlapped WriteFile and returns; the
// bytes count as queued until it completes. Closing sets an event of its own
// that every wait also watches, cancels what is still pending and puts back
// the DCB and time-outs the port had, so a port handed back is as found.
//
// A USB serial adapter pulled out under the open port fails the next call
// with one of the errors win32_device_gone.h lists; from then on the device
// says it has vanished, so the link is closed as lost, as on Linux.
#pragma once

#include "link/serial_device.h"

namespace kestra::platform {

link::SerialDeviceOpener& Win32SerialOpener();

}  // namespace kestra::platform
