#include "protocol/register_word.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestra::protocol {
namespace {

struct ParseCase {
  const char* text;
  std::optional<std::uint16_t> value;
};

class ParseRegisterWordTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseRegisterWordTable, ReadsTheFirstFourHexDigits) {
  const ParseCase& c = GetParam();
  EXPECT_EQ(TryParseRegisterWord(c.text), c.value) << c.text;
  EXPECT_EQ(ParseRegisterWord(c.text), c.value.value_or(0)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseRegisterWordTable,
    testing::Values(ParseCase{"00E4", 0xE4}, ParseCase{"00e4", 0xE4}, ParseCase{"FFFF", 0xFFFF},
                    ParseCase{"0960\r\n", 0x0960}, ParseCase{"12345", 0x1234},
                    ParseCase{"50", 0x50}, ParseCase{"A", 0xA}, ParseCase{"", std::nullopt},
                    ParseCase{"False", std::nullopt}, ParseCase{"12G4", std::nullopt},
                    ParseCase{" 123", std::nullopt}, ParseCase{"-001", std::nullopt},
                    ParseCase{"0x12", std::nullopt}, ParseCase{"0012zz", 0x12}));

struct BitTestCase {
  std::uint16_t word;
  int bit;
  std::uint16_t fallback;
  std::uint16_t result;
};

class WordBitTestTable : public testing::TestWithParam<BitTestCase> {};

TEST_P(WordBitTestTable, IsolatesOneLowBit) {
  const BitTestCase& c = GetParam();
  EXPECT_EQ(WordBitTest(c.word, c.bit, c.fallback), c.result);
}

INSTANTIATE_TEST_SUITE_P(Bits, WordBitTestTable,
                         testing::Values(BitTestCase{0x0008, 3, 0, 8}, BitTestCase{0x0100, 0, 0, 0},
                                         BitTestCase{0xFFFF, 8, 0x77, 0x77},
                                         BitTestCase{0xFFFF, 7, 0, 0x80},
                                         BitTestCase{0x00FF, -1, 5, 5},
                                         BitTestCase{0x0001, 0, 9, 1},
                                         BitTestCase{0xFF7F, 7, 1, 0}));

struct BitMaskCase {
  std::int32_t flag;
  int bit;
  std::uint16_t fallback;
  std::uint16_t result;
};

class WordBitMaskTable : public testing::TestWithParam<BitMaskCase> {};

TEST_P(WordBitMaskTable, SetsOneLowBitForAnyNonZeroFlag) {
  const BitMaskCase& c = GetParam();
  EXPECT_EQ(WordBitMask(c.flag, c.bit, c.fallback), c.result);
}

INSTANTIATE_TEST_SUITE_P(Masks, WordBitMaskTable,
                         testing::Values(BitMaskCase{0, 5, 0, 0}, BitMaskCase{2, 5, 0, 0x20},
                                         BitMaskCase{1, 0, 0, 1}, BitMaskCase{-1, 7, 0, 0x80},
                                         BitMaskCase{1, 8, 0x44, 0x44},
                                         BitMaskCase{0, 8, 0x44, 0}));

}  // namespace
}  // namespace kestra::protocol
