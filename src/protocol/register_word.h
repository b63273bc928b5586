// Configuration words as numbers.
//
// A configuration word is 16 bits, carried as four hex digits. The dialogs
// turn a word's text into a number with ParseRegisterWord, test single bits of
// it with WordBitTest and build words by OR-ing WordBitMask results together
// with the bits they keep from the word last read. Only bits 0 to 7 are ever
// addressed by a single control; any other bit number yields the caller's
// fallback instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestra::protocol {

// The first four characters of text (fewer if shorter) read as a hex number,
// low 16 bits kept. Nothing when those characters are empty or not all hex
// digits.
std::optional<std::uint16_t> TryParseRegisterWord(std::string_view text);

// As TryParseRegisterWord, 0 for text that is not hexadecimal. The dialogs
// call it only on the word of a read that succeeded.
std::uint16_t ParseRegisterWord(std::string_view text);

// word AND (1 << bit) for bit 0 to 7, else fallback.
std::uint16_t WordBitTest(std::uint16_t word, int bit, std::uint16_t fallback);

// 0 when flag is 0; else 1 << bit for bit 0 to 7, fallback for other bits.
std::uint16_t WordBitMask(std::int32_t flag, int bit, std::uint16_t fallback);

}  // namespace kestra::protocol
