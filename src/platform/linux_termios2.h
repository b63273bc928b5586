// Baud rates that termios has no Bnnn constant for (56000, one of the rates
// the port dialog offers) go to Linux through termios2 and BOTHER, which
// carries the rate as a plain number. The kernel headers that define termios2
// clash with glibc's <termios.h>, so this lives in a file of its own with a
// narrow API that takes only the descriptor.
#pragma once

#include <cstdint>

namespace kestra::platform {

// Sets both directions of an open terminal to baud bits per second, leaving
// every other setting as it is. False with errno set when the driver refuses.
bool SetCustomBaud(int fd, std::int32_t baud);

// The output rate the driver reports for the terminal, in bits per second
// (what it really runs at, which may differ from what was asked); -1 with
// errno set on failure.
std::int32_t ReadOutputBaud(int fd);

}  // namespace kestra::platform
