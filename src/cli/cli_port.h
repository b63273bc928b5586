// Opening the link from a shell: PORT takes every name the port dialog takes,
// and the open goes through the same core code as the dialog's OK
// (link/port_open.h), so the printer sees the same bytes (the link test
// included) whichever way it was reached.
//
//   COMn             serial (KESTRA_COMn or /dev/ttyS<n-1>)
//   any path         serial: a character device, reached by any path (a
//                    /dev/serial/by-id link, a link made by socat or by
//                    kestra-printer-sim --link); opened by its real /dev name
//   LPT1, LPT2       parallel (/dev/parport0, /dev/parport1), any case
//   QZUSB-n          USB API mode (devices listed by KESTRA_USB_IDS)
//   n                USB printer-class printer n, from 1 (/dev/usb/lp*)
//   tcp://HOST[:PORT] a network printer's raw TCP port (9100 when not given);
//                    HOST is a name, an IPv4 address or an IPv6 address in
//                    brackets
//
// The serial line settings default to what the dialog shows when no link is
// open: 38400 baud, 8 data bits, 1 stop bit, no parity, hardware flow, and
// the link test on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "link/link.h"
#include "link/network_address.h"
#include "link/port_choice.h"

namespace kestra::cli {

// In the order of the link's kinds (link::PortKindValue).
enum class PortKindChoice { kSerial, kParallel, kUsbApi, kUsbPrinter, kNetwork };

struct PortName {
  PortKindChoice kind = PortKindChoice::kSerial;
  std::string entry;     // as the dialog would pass it: "COM3", "LPT1", "QZUSB-2", "1",
                         // "/dev/pts/3"
  int listPosition = 0;  // printer-class: the printer's place in the list (number - 1)
  std::string typedPath;  // a path as typed, when it is not the device's own name
  link::NetworkAddress network;  // a network printer's host and port
};

// The kind of link a PORT names; nothing when it names none. Any name with a
// '/' is a path to a serial device (checked by ResolvePortPath).
std::optional<PortName> ParsePortName(const std::string& port);

// For a port named by a path: the path must lead to a character device. On
// success entry becomes the device's real name (what the serial open takes)
// and typedPath keeps the path as typed; otherwise the failure names the
// path. A network port's address is read here (or the failure says what is
// wrong with it). Other names pass unchanged.
Result<PortName> ResolvePortPath(PortName port);

// The serial line settings as typed on the command line.
struct SerialLineOptions {
  std::int32_t baud = 38400;
  int dataBits = 8;
  int stopBits = 1;
  std::string parity = "none";    // none, odd, even
  std::string flow = "hardware";  // hardware, software
};

// The port dialog's list positions for those settings; fails with the reason
// they are not among its choices ("--baud must be one of 2400, ...").
Result<link::SerialListPositions> LinePositions(const SerialLineOptions& line);

// Why a port did not open, and the exit status that goes with it.
struct PortFailure {
  int status = 0;  // an ExitStatus
  std::string message;
};

// Closes whatever printerLink holds and opens port on it with those settings.
Result<void, PortFailure> OpenPort(link::Link& printerLink, const PortName& port,
                                   const link::SerialListPositions& positions, bool linkTest);

// Closes the link whatever its kind (a serial port gets its settings back).
void ClosePort(link::Link& printerLink);

// A port's name as messages show it: "COM3 (/dev/ttyS2)", "LPT1", "QZUSB-2",
// "USB printer 1", "192.0.2.20:9100".
std::string DescribePort(const PortName& port);

}  // namespace kestra::cli
