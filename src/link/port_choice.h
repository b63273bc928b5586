// What the port dialog's choices mean to the link, as pure functions: the
// serial port-name rule, the name shown for an opened path, the line settings
// behind each list position and the parallel port names.
//
// Serial names keep the Windows shape the printer's users know: "COM" and a
// port number from 1, typed in any case. Names of ten and above were opened
// under the device namespace prefix "\\.\"; the record and the status bar show
// the name without it. On Linux a name that begins with "/dev/" is taken as
// the device itself, unchanged: the rule for COM names does not apply to it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kestra::link {

// The typed name as it is opened and shown: upper case, except a /dev/ path.
std::string NormalizePortName(const std::string& typed);

bool IsDevicePathName(const std::string& name);

// True for "COM", a digit 1-9, then only digits 0-9 (on the normalized name);
// a /dev/ path is always accepted.
bool IsValidPortName(const std::string& name);

// The name shown and remembered for an open path: the path without "\\.\".
std::string SerialDisplayName(const std::string& path);

// The rates of the dialog's baud list, in its order; a list position means
// the rate at that position.
inline constexpr std::array<std::int32_t, 8> kBaudRates = {2400,  4800,  9600,  19200,
                                                           38400, 56000, 57600, 115200};

// List positions of the serial settings in the dialog's drop-down lists.
struct SerialListPositions {
  int baud = 3;
  int dataBits = 1;
  int stopBits = 0;
  int parity = 2;
  int flow = 0;
};

// The values the serial open takes for those positions.
struct SerialOpenValues {
  std::int32_t baud = 0;
  std::uint8_t dataBits = 8;
  std::int32_t stopBits = 1;  // selector: 1 one stop bit, anything else two
  std::int32_t flow = 1;      // selector: 1 hardware (CTS/RTS), 0 software (XON/XOFF)
  std::uint8_t parity = 0;    // 0 none, 1 odd, 2 even
};

SerialOpenValues OpenValuesFor(const SerialListPositions& positions);

// The parallel port chosen by the text of the dialog's LPT list: "LPT1" is the
// first port at 0x378; anything else is the second, at 0x278, and is shown as
// "Lpt2" (the status bar has always shown it so).
struct ParallelChoice {
  std::string linkName;
  std::uint16_t base = 0;
};

ParallelChoice ParallelChoiceFor(const std::string& lptText);

}  // namespace kestra::link
