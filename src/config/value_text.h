// The number forms configuration values take as text: hex words of up to four
// digits (any case) and decimal counters. Every parser says "not a number"
// instead of guessing, so a bad reply or file value can be reported and left
// alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestra::config {

bool IsHexDigit(char c);
bool IsHexText(std::string_view text);  // non-empty, hex digits only

// The whole text as a hex number, low 16 bits kept; nothing when it is empty
// or holds anything but hex digits.
std::optional<std::uint16_t> ParseHexWord(std::string_view text);

// A word edit's text as the printer is to get it. Up to four characters go
// as they stand (a shorter text is padded with zeros on the wire, which keeps
// its number). A longer hex text, as a file edited by hand may give, is taken
// by its number: leading zeros are dropped down to four digits ("00400" gives
// "0400"). Nothing when a longer text is not hex or its number is above FFFF:
// four characters of it would be another number.
std::optional<std::string> WordTextToSend(std::string_view text);

// Decimal digits only, fitting 64 bits.
std::optional<std::uint64_t> ParseDecimal64(std::string_view text);

// Four upper-case hex digits.
std::string Hex4(std::uint16_t value);

// Decimal, padded with zeros on the left to at least minDigits digits
// (7 -> 0007 with four).
std::string CounterText(std::uint64_t value, int minDigits = 4);

}  // namespace kestra::config
