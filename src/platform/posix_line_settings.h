// Turns the port dialog's line settings into a termios record, and checks what
// a driver kept of it. Pure functions, so the whole table of settings is
// tested without a device.
//
// The port runs raw: no echo, no line editing, no translation of CR or LF, no
// signals from BREAK, reads that return at once with whatever is there
// (VMIN = VTIME = 0). Label data and firmware are binary; one translated byte
// would spoil a download.
#pragma once

#include <termios.h>

#include <cstdint>

#include "link/serial_device.h"

namespace kestra::platform {

inline constexpr cc_t kXonChar = 0x11;   // DC1
inline constexpr cc_t kXoffChar = 0x13;  // DC3

// The termios constant for a standard rate, or B0 when termios has none (the
// rate then goes through termios2, see linux_termios2.h).
speed_t StandardSpeed(std::int32_t baud);

// False when the settings cannot be expressed at all (data bits outside 5..8,
// an unknown parity, a rate of zero or less).
bool LineSettingsValid(const link::SerialLineSettings& settings);

// current with raw mode and the line settings applied. Flow control characters
// are set only for XON/XOFF; otherwise the port's own stay. The rate is set
// here only when it is a standard one.
termios MakeLineTermios(const termios& current, const link::SerialLineSettings& settings);

// Whether the driver kept what was asked. A pseudo-terminal always reports
// eight data bits and no parity (it has no line to frame), so those two are
// only compared on a real port.
bool LineTermiosKept(const termios& wanted, const termios& got, bool pseudoTerminal);

}  // namespace kestra::platform
