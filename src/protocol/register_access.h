// Reading and writing one configuration word, and the printer's
// command-check switch around an update.
//
// A read sends STX 'K' 'e' and the two address characters, then gives the
// printer up to 250 ms: the printer answers four hex digits and CR LF, so the
// read returns as soon as such an answer is in, and otherwise reads what came
// within the 250 ms. The result is the first four characters of the answer
// (fewer when it is shorter, unchecked); the read fails when the command did
// not go out or nothing came back. A write sends STX 'K' 'E', the address and exactly
// four value characters (a shorter value is padded with '0' on the left, which
// keeps its number; a longer one is the caller's fault and throws, see
// FixedWidthField) and reads nothing back. Address texts go out as given:
// some words are read in lower case and written in upper case.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "protocol/exchange.h"

namespace kestra::protocol {

Result<std::string> ReadRegister(const ExchangeChannel& channel, std::string_view address);
bool WriteRegister(const ExchangeChannel& channel, std::string_view address,
                   std::string_view value);

// Whether what a register read has received so far is a whole answer: four
// characters followed by CR LF.
bool IsCompleteRegisterReply(std::string_view received);

// The printer's command check: drain, then (flag 1 only) the prefix command,
// then the switch command with '1' or '0'. The writes' results do not matter
// to the printer's state machine, so this always reports success.
bool CloseCommedCheck(const ExchangeChannel& channel, int flag);

}  // namespace kestra::protocol
