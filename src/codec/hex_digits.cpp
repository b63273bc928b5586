/*
 * Reads hex digits through HexDigitValue: ParseHexNumber reads up to sixteen digits as one number,
 * and ParseHexBytes reads digit pairs as bytes. Both return nothing on any non-digit.
 */
#include "codec/hex_digits.h"

namespace kestra::codec {

std::optional<std::uint64_t> ParseHexNumber(std::string_view digits) {
  // Sixteen digits fill 64 bits, so the sum cannot overflow.
  if (digits.empty() || digits.size() > 16) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  return value;
}

std::optional<std::string> ParseHexBytes(std::string_view text) {
  // An odd length has no whole last pair, so "4A0" fails.
  if (text.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigitValue(text[i]);
    const int low = HexDigitValue(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

}  // namespace kestra::codec
