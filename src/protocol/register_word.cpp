/*
 * Turns a configuration word's hex text into a 16-bit number, tests single bits of it and builds
 * masks from them. Bit numbers outside 0 to 7 are turned away by IsByteBit.
 */
#include "protocol/register_word.h"

#include "codec/hex_digits.h"

namespace kestra::protocol {

namespace {

bool IsByteBit(int bit) {
  return bit >= 0 && bit <= 7;
}

}  // namespace

std::optional<std::uint16_t> TryParseRegisterWord(std::string_view text) {
  const std::optional<std::uint64_t> value = codec::ParseHexNumber(text.substr(0, 4));
  if (!value) return std::nullopt;
  return static_cast<std::uint16_t>(*value & 0xFFFFu);
}

std::uint16_t ParseRegisterWord(std::string_view text) {
  return TryParseRegisterWord(text).value_or(0);
}

std::uint16_t WordBitTest(std::uint16_t word, int bit, std::uint16_t fallback) {
  if (!IsByteBit(bit)) return fallback;
  // The result is the bit's own value, not 0 or 1: bit 3 set in 0x0348 gives 8.
  return static_cast<std::uint16_t>(word & (1u << bit));
}

std::uint16_t WordBitMask(std::int32_t flag, int bit, std::uint16_t fallback) {
  // A zero flag gives 0 before the bit is checked, so even bit 12 yields 0 here rather than
  // fallback.
  if (flag == 0) return 0;
  if (!IsByteBit(bit)) return fallback;
  return static_cast<std::uint16_t>(1u << bit);
}

}  // namespace kestra::protocol
