#include "protocol/register_word.h"

namespace kestra::protocol {

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsByteBit(int bit) {
  return bit >= 0 && bit <= 7;
}

}  // namespace

std::optional<std::uint16_t> TryParseRegisterWord(std::string_view text) {
  const std::string_view digits = text.substr(0, 4);
  if (digits.empty()) return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return static_cast<std::uint16_t>(value & 0xFFFFu);
}

std::uint16_t ParseRegisterWord(std::string_view text) {
  return TryParseRegisterWord(text).value_or(0);
}

std::uint16_t WordBitTest(std::uint16_t word, int bit, std::uint16_t fallback) {
  if (!IsByteBit(bit)) return fallback;
  return static_cast<std::uint16_t>(word & (1u << bit));
}

std::uint16_t WordBitMask(std::int32_t flag, int bit, std::uint16_t fallback) {
  if (flag == 0) return 0;
  if (!IsByteBit(bit)) return fallback;
  return static_cast<std::uint16_t>(1u << bit);
}

}  // namespace kestra::protocol
