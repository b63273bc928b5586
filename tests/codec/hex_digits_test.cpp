/*
 * Checks the hex digit helpers against rules the test spells out itself: each of the 256 char
 * values maps to its digit value or -1, a number parses only when every character is a digit and
 * the value fits in 64 bits, and bytes parse only from pairs of digits.
 */
#include "codec/hex_digits.h"

#include <gtest/gtest.h>

namespace kestra::codec {
namespace {

TEST(HexDigits, EachCharacterHasOneValueOrNone) {
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    int expected = -1;
    if (ch >= '0' && ch <= '9') expected = ch - '0';
    if (ch >= 'A' && ch <= 'F') expected = ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') expected = ch - 'a' + 10;
    EXPECT_EQ(HexDigitValue(ch), expected) << c;
  }
}

TEST(HexDigits, NumbersAreDigitsOnly) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> value;
  };
  const Case cases[] = {
      {"00E4", 0xE4},
      {"00e4", 0xE4},
      {"FFFF", 0xFFFF},
      {"7", 7},
      {"FFFFFFFFFFFFFFFF", 0xFFFFFFFFFFFFFFFFull},
      {"10000000000000000", std::nullopt},  // 17 digits do not fit
      {"", std::nullopt},
      {"0x10", std::nullopt},
      {" 10", std::nullopt},
      {"12G4", std::nullopt},
      {"-1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHexNumber(c.text), c.value) << c.text;
}

TEST(HexDigits, BytesArePairsOfDigits) {
  EXPECT_EQ(ParseHexBytes("0A1b"), std::string("\x0A\x1B", 2));
  EXPECT_EQ(ParseHexBytes("00ff"), std::string("\x00\xFF", 2));
  EXPECT_EQ(ParseHexBytes(""), std::string());
  // An odd count of digits, as in "0A1", gives nullopt rather than the whole bytes before the lone
  // digit.
  EXPECT_EQ(ParseHexBytes("0A1"), std::nullopt);
  EXPECT_EQ(ParseHexBytes("0G"), std::nullopt);
}

}  // namespace
}  // namespace kestra::codec
