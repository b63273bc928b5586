// The serial link (PortKind 0): opening and closing the one serial port, and
// the rule that turns the port dialog's names into devices.
//
// The dialog keeps the Windows names "COM1".."COM8" (and "\\.\COMn" for the
// tenth port and above). Here COMn means the device named by the environment
// variable KESTRA_COMn when it is set (the virtual printer, a USB adapter),
// otherwise /dev/ttyS<n-1>, the n-th on-board port (on Windows, the system's
// own COMn). A /dev/... path is taken as it stands.
//
// The open port lives in LinkState().ComHandle; the serial branches of
// WriteData, ReadData and VerifyConnection use it. The channel keeps the
// system's reason for its last failure, for the dialog to show beside its own
// message.
#pragma once

#include <cstdint>
#include <string>

namespace kestra::link {

// What the port dialog passes for the name typed in its list: upper case, with
// "\\.\" in front of names longer than four characters ("COM10" and above).
// /dev/ paths pass unchanged.
std::string SerialPortArgument(const std::string& typedName);

// The device path for a port name: COMn or \\.\COMn (n from 1, any case) by
// the KESTRA_COMn rule above, /dev/... unchanged; empty for any other name.
std::string SerialDevicePath(const std::string& portName);

// Closes the port the record holds (and forgets it), then opens portName with
// the line settings and stores the new port in LinkState().ComHandle. stopBits
// 1 gives one stop bit, any other value two; flow 0 is XON/XOFF, 1 CTS/RTS,
// anything else none; parity 0 none, 1 odd, 2 even. Both queues are empty
// after a successful open. On failure ComHandle stays empty.
bool OpenSerial(const std::string& portPath, std::int32_t baud, std::uint8_t dataBits,
                std::int32_t stopBits, std::int32_t flow, std::uint8_t parity);

// Closes ComHandle's port; true when the system accepted the close. ComHandle
// itself is left as it is: the caller empties it after a successful close.
bool CloseSerial();

// The system's reason for the last failure of the serial channel ("Permission
// denied", "Device or resource busy", ...); empty before any failure.
std::string LastSerialError();
// Records a reason; used by the serial branches of the data path.
void NoteSerialError(const std::string& reason);

}  // namespace kestra::link
