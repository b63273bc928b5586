// The COM port's line settings as Windows takes them: the DCB and the
// COMMTIMEOUTS that the serial backend (win32_serial.cpp) writes at open,
// worked out apart from the port so that tests check every field.
#pragma once

#include <windows.h>

#include "link/serial_device.h"

namespace kestra::platform {

// The driver ends any single write after this long, whatever the link's own
// time limit: a write can never hang for good on a held line.
inline constexpr DWORD kDriverWriteLimitMs = 50000;

// The DCB for settings, from the one the port reported (whose XonLim,
// XoffLim and special characters are kept).
DCB LineDcb(const DCB& reported, const link::SerialLineSettings& settings);

// Reads that return at once with what the driver holds; writes the driver
// ends after kDriverWriteLimitMs.
COMMTIMEOUTS LineTimeouts();

}  // namespace kestra::platform
