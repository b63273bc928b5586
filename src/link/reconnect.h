// Opening a lost port again once its device is back.
//
// A serial adapter or a USB printer pulled out, or a network printer that
// dropped its connection, leaves the link marked lost (Link::DeviceLost).
// Before the window or kestra-cli closes such a link it takes a ReopenTarget
// from it: what the port was and how it was opened. TryReopen then looks
// whether that same device is there again and, if so, opens it with the
// same settings, the link test included where it ran before, exactly as the
// port dialog's OK would.
//
// "The same device" is what a technician would call the same printer:
//  - serial: the same port name or path. A COMn name is looked up again at
//    each try (KESTRA_COMn may name a link that now leads elsewhere, as a
//    /dev/serial/by-id name does when an adapter comes back as another
//    ttyUSB number);
//  - USB API mode: the same vendor, product and serial number, at whatever
//    index it now sits; another printer of the same model is not taken. A
//    library that cannot say who a device is leaves the list entry to go by;
//  - USB printer-class mode: the same printer number;
//  - network: the same host and port.
// A parallel link is never marked lost: a parallel port has no way of saying
// its printer went away.
//
// Nothing here waits or keeps a thread: the caller polls TryReopen at its
// own pace (the window on a timer, kestra-cli in a loop on the link's
// clock), and each try takes no longer than one open.
#pragma once

#include <cstdint>
#include <string>

#include "link/link.h"
#include "link/network_address.h"
#include "link/port_choice.h"

namespace kestra::link {

struct ReopenTarget {
  std::int32_t kind = kPortSerial;
  // Serial: the name the port dialog would be given ("COM1", "/dev/ttyUSB0").
  std::string serialName;
  SerialListPositions line;
  // Serial and network: the link test ran when the link was opened.
  bool linkTest = false;
  // USB: the list entry ("QZUSB-2", or the printer-class number "1") and its
  // place in the list.
  std::string usbEntry;
  int usbPosition = 0;
  // USB API mode: "vvvv:pppp:serial", or empty when the library cannot tell.
  std::string usbIdentity;
  NetworkAddress network;
};

// What identifies the port link has open and how it was opened. Take it
// before the link is closed: closing forgets the handles it reads.
ReopenTarget CaptureReopenTarget(const Link& link);

// Whether the device of target is there again; when it is, opens it on link
// with the target's settings (closing whatever link held) and returns true.
// False leaves link closed, ready for the next try. A printer that is back
// but does not answer the link test yet counts as not back.
bool TryReopen(Link& link, const ReopenTarget& target);

// A look, without opening the link, whether the device of target may be
// back: for a serial port whether its device path is there, for a network
// printer whether it takes a connection within kReconnectConnectMs (the
// connection is let go at once), true for USB (the listing is itself the
// look). Only the network look takes time (LookTakesTime): a printer that is
// off keeps the connect waiting for the whole limit, so a caller that must
// not block (the window's GUI thread) runs that one on a thread of its own.
// Safe to run on any thread while nothing else uses the backends' link.
bool PortMayBeBack(const ReopenTarget& target, const LinkBackends& backends);
bool LookTakesTime(const ReopenTarget& target);

// How long a reconnect waits for a network printer to take the connection:
// one on the same network answers within milliseconds, and a printer that is
// still off should not hold each try for the port dialog's full limit.
inline constexpr std::uint32_t kReconnectConnectMs = 1000;

// The bytes of the last write on link that reached the device before it
// failed (what a write cut off by an unplug delivered), at most count.
std::int32_t BytesTheLastWriteTook(const Link& link, std::int32_t count);

}  // namespace kestra::link
