// Reading hexadecimal digits, the one way for the whole program: the codec's
// tables, configuration words, the authentication settings, the virtual
// printer and the USB vendor:product list all read them through here, so a
// digit means the same everywhere (either case, nothing else).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestra::codec {

// The value of one hex digit of either case, or -1.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Digits made only of hex digits, at least one and at most 16, as a number;
// empty for anything else (a sign, a blank, an "0x" prefix included).
std::optional<std::uint64_t> ParseHexNumber(std::string_view digits);

// Pairs of hex digits as the bytes they stand for ("0A1b" -> 0x0A 0x1B);
// empty for an odd count or any other character.
std::optional<std::string> ParseHexBytes(std::string_view text);

}  // namespace kestra::codec
