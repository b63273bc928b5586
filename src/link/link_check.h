// The link test: the exchange by which the data path checks that a serial
// link reaches a printer at all (VerifyConnection). It is the one command the
// link itself must send, before anything above it may speak to the printer,
// so its bytes live here at the bottom; the protocol's command catalogue
// lists it beside the others by including this header.
#pragma once

#include <string>

namespace kestra::link {

// STX 'k'.
std::string LinkTestCmd();

// The printer answers LinkTestCmd with a chunk whose last byte is this.
inline constexpr char kLinkTestAnswer = 'Y';

}  // namespace kestra::link
