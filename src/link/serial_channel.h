// The serial link (PortKind 0): opening and closing the one serial port, and
// the rule that turns the port dialog's names into devices.
//
// The dialog keeps the Windows names "COM1".."COM8" (and "\\.\COMn" for the
// tenth port and above). Here COMn means the device named by the environment
// variable KESTRA_COMn when it is set (the virtual printer, a USB adapter),
// otherwise /dev/ttyS<n-1>, the n-th on-board port (on Windows, the system's
// own COMn). A /dev/... path is taken as it stands.
//
// The open port lives in the link it was opened on; the serial branches of
// WriteData, ReadData and VerifyConnection use it. The link keeps the
// system's reason for the channel's last failure (Link::LastSerialError), for
// the dialog to show beside its own message.
#pragma once

#include <cstdint>
#include <string>

#include "link/link.h"

namespace kestra::link {

// What the port dialog passes for the name typed in its list: upper case, with
// "\\.\" in front of names longer than four characters ("COM10" and above).
// /dev/ paths pass unchanged.
std::string SerialPortArgument(const std::string& typedName);

// The device path for a port name: COMn or \\.\COMn (n from 1, any case) by
// the KESTRA_COMn rule above, /dev/... unchanged; empty for any other name.
std::string SerialDevicePath(const std::string& portName);

// Closes the port the link holds (and forgets it), then opens portName with
// the line settings and keeps the new port in the link. stopBits
// 1 gives one stop bit, any other value two; flow 0 is XON/XOFF, 1 CTS/RTS,
// anything else none; parity 0 none, 1 odd, 2 even. Both queues are empty
// after a successful open. On failure the link holds no port.
bool OpenSerial(Link& link, const std::string& portPath, std::int32_t baud, std::uint8_t dataBits,
                std::int32_t stopBits, std::int32_t flow, std::uint8_t parity);

// Closes the link's port; true when the system accepted the close. The link
// still holds it: the caller forgets it after a successful close.
bool CloseSerial(Link& link);

// Closes the link's port and forgets it; false (with the port kept) when
// there was none or the system refused the close.
bool CloseAndForgetSerial(Link& link);

}  // namespace kestra::link
