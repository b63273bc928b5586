// The serial port on POSIX terminals: a non-blocking descriptor in raw mode.
//
// Opening takes the port for this process alone, in two ways because neither
// covers every case: flock(LOCK_EX) keeps out other programs that honour
// advisory locks (and a second open within this process), and TIOCEXCL makes
// the kernel refuse any further open of the terminal to other programs that
// do not lock. Both are released on close, and the settings the port had
// before are put back, so a port handed back to another program is as found.
//
// Closing never waits on the line: the output queue is thrown away first, so
// a printer that sent XOFF (or holds CTS low) cannot keep close() waiting for
// a queue that will never drain.
#pragma once

#include "link/serial_device.h"

namespace kestra::platform {

link::SerialDeviceOpener& PosixSerialOpener();

}  // namespace kestra::platform
