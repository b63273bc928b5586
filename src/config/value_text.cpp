/*
 * Converts configuration numbers between text and values: it checks and parses hex words and
 * 64-bit decimals, trims a long hex edit to four digits for sending, and formats words as four
 * upper-case hex digits and counters as zero-padded decimal.
 */
#include "config/value_text.h"

#include <cstdio>
#include <limits>

#include "codec/hex_digits.h"

namespace kestra::config {

bool IsHexDigit(char c) {
  return codec::HexDigitValue(c) >= 0;
}

bool IsHexText(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsHexDigit(c)) return false;
  }
  return true;
}

std::optional<std::uint16_t> ParseHexWord(std::string_view text) {
  if (!IsHexText(text)) return std::nullopt;
  // Only the last four digits reach the low 16 bits.
  std::uint32_t value = 0;
  for (char c : text) {
    // Masking after each shift keeps the value in 16 bits, so "12345" yields 0x2345 and no length
    // of text can overflow.
    value = ((value << 4) | static_cast<std::uint32_t>(codec::HexDigitValue(c))) & 0xFFFFu;
  }
  return static_cast<std::uint16_t>(value);
}

std::optional<std::string> WordTextToSend(std::string_view text) {
  constexpr std::size_t kWordDigits = 4;
  if (text.size() <= kWordDigits) return std::string(text);
  if (!IsHexText(text)) return std::nullopt;
  const std::size_t zeros = text.size() - kWordDigits;
  // An all-zero text gives npos and passes; with "10000", zeros is 1 and the first non-zero digit
  // sits at 0, so it is refused.
  if (text.find_first_not_of('0') < zeros) return std::nullopt;  // above FFFF
  return std::string(text.substr(zeros));
}

std::optional<std::uint64_t> ParseDecimal64(std::string_view text) {
  if (text.empty()) return std::nullopt;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // value * 10 + digit fits only while value is at most (max - digit) / 10, so this is checked
    // before multiplying.
    if (value > (kMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::string Hex4(std::uint16_t value) {
  char text[5];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
  return text;
}

std::string CounterText(std::uint64_t value, int minDigits) {
  std::string text = std::to_string(value);
  // A minDigits of zero or less counts as one.
  const auto digits = static_cast<std::size_t>(minDigits > 0 ? minDigits : 1);
  if (text.size() < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

}  // namespace kestra::config
