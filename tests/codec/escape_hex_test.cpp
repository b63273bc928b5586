// The conversions between bytes, escaped text and hex text, case by case.
// Byte strings are written with std::string{"..", n} where they hold NUL, and
// a hex escape in a C++ literal is closed with "" "" so "\x0D" "A" stays two bytes.
#include "codec/escape_hex.h"

#include <gtest/gtest.h>

#include <string>

namespace kestra::codec {
namespace {

struct Case {
  std::string input;
  std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.input) << " -> " << ::testing::PrintToString(c.expected);
}

class EscapesToBytesTest : public ::testing::TestWithParam<Case> {};
TEST_P(EscapesToBytesTest, Converts) {
  EXPECT_EQ(EscapesToBytes(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, EscapesToBytesTest,
    ::testing::Values(
        Case{"<\\x41>", "A"}, Case{"<\\X4f>", "\x4F"}, Case{"<\\x00>", std::string{"\0", 1}},
        Case{"<\\xfF>", "\xFF"}, Case{"<\\x3c>", "<"},
        // Not escapes: copied as they stand.
        Case{"<\\x4>", "<\\x4>"}, Case{"<\\x4G>", "<\\x4G>"}, Case{"<x41>", "<x41>"},
        Case{"<\\y41>", "<\\y41>"}, Case{"<\\x 41>", "<\\x 41>"}, Case{"< \\x41>", "< \\x41>"},
        Case{"<\\x41 >", "<\\x41 >"}, Case{"<\\x041>", "<\\x041>"},
        // An escape ending exactly at the end of the text counts; a cut one does not.
        Case{"ab<\\x41>", "abA"}, Case{"ab<\\x4", "ab<\\x4"}, Case{"ab<\\x41", "ab<\\x41"},
        Case{"<<\\x41>", "<A"}, Case{"<\\x41>>", "A>"}, Case{"<\\x41><\\x42>", "AB"},
        // The byte an escape gives is not read again.
        Case{"<\\x3C>\\x41>", "<\\x41>"},
        // Everything else, line breaks and high bytes included, is copied.
        Case{"", ""}, Case{"a\r\nb\n\r", "a\r\nb\n\r"},
        Case{"\xB0\xA1\x80\xFF", "\xB0\xA1\x80\xFF"},
        Case{std::string{"\0<\\x0D>\0", 8}, std::string{"\0\r\0", 3}}));

class BytesToEscapesTest : public ::testing::TestWithParam<Case> {};
TEST_P(BytesToEscapesTest, Converts) {
  EXPECT_EQ(BytesToEscapes(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BytesToEscapesTest,
    ::testing::Values(
        Case{"\x02"
             "A\r\n",
             "<\\x02>A\r\n"},
        Case{"\r", "<\\x0D>"}, Case{"\n", "<\\x0A>"}, Case{"\t", "<\\x09>"},
        Case{std::string{"\0", 1}, "<\\x00>"}, Case{"\x1F", "<\\x1F>"},
        Case{"\r\r\n", "<\\x0D>\r\n"}, Case{"\n\r", "<\\x0A><\\x0D>"}, Case{"a\rb", "a<\\x0D>b"},
        // 0x20 to 0x80 stand as they are, '<' included.
        Case{" ~\x7F\x80<", " ~\x7F\x80<"},
        // The double-byte rule.
        Case{"\xB0\xA1", "\xB0\xA1"},
        Case{"\xB0"
             "A",
             "<\\xB0>A"},
        Case{"\xB0", "<\\xB0>"}, Case{"\xFF\xFF", "\xFF\xFF"}, Case{"\x81\x80", "<\\x81>\x80"},
        Case{"\x81\x30", "<\\x81>0"}, Case{"\xB0\xA1\xB0", "\xB0\xA1<\\xB0>"},
        Case{"\xB0\xB0\xB0", "\xB0\xB0<\\xB0>"}, Case{"\xB0\r\n", "<\\xB0>\r\n"},
        // Long plain runs, with the byte to escape at each place of an 8-byte word.
        Case{"0123456789\x02"
             "abc",
             "0123456789<\\x02>abc"},
        Case{"01234567\xB0\xA1", "01234567\xB0\xA1"}, Case{"0123456\xB0\xA1x", "0123456\xB0\xA1x"},
        Case{"0123456\xB0"
             "ABCDEFGH",
             "0123456<\\xB0>ABCDEFGH"},
        Case{"ABCDEFG\r\nHIJKLMNOP\x1B", "ABCDEFG\r\nHIJKLMNOP<\\x1B>"},
        Case{"ABCDEFGHIJKLMNO\r", "ABCDEFGHIJKLMNO<\\x0D>"}, Case{"", ""}));

// Long input is decided 64 bytes at a time; pairs and runs of lead bytes must
// come out the same wherever they fall against those blocks.
TEST(BytesToEscapesBlocks, PairsAndLeadRunsAnywhere) {
  for (std::size_t offset = 0; offset <= 130; ++offset) {
    const std::string before(offset, 'a');
    const std::string after(70, 'z');
    EXPECT_EQ(BytesToEscapes(before + "\r\n" + after), before + "\r\n" + after) << offset;
    EXPECT_EQ(BytesToEscapes(before + "\n\r" + after), before + "<\\x0A><\\x0D>" + after) << offset;
    EXPECT_EQ(BytesToEscapes(before + "\r\r\n" + after), before + "<\\x0D>\r\n" + after) << offset;
    for (std::size_t run = 1; run <= 140; run += 1 + run / 8) {
      const std::string leads(run, '\xB0');
      const std::string shown = std::string(run / 2 * 2, '\xB0') + (run % 2 ? "<\\xB0>" : "");
      ASSERT_EQ(BytesToEscapes(before + leads + after), before + shown + after)
          << offset << ' ' << run;
      ASSERT_EQ(BytesToEscapes(before + leads), before + shown) << offset << ' ' << run;
    }
  }
}

struct NormalizeCase {
  std::string typed;
  std::string text;
  std::int32_t result;
};

void PrintTo(const NormalizeCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.typed);
}

class NormalizeHexTest : public ::testing::TestWithParam<NormalizeCase> {};
TEST_P(NormalizeHexTest, Normalizes) {
  const NormalizedHex normalized = NormalizeHex(GetParam().typed);
  EXPECT_EQ(normalized.text, GetParam().text);
  EXPECT_EQ(normalized.result, GetParam().result);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeHexTest,
    ::testing::Values(NormalizeCase{"a", "0A", 2}, NormalizeCase{"1 2b  ff", "012BFF", 6},
                      NormalizeCase{"123", "", -2}, NormalizeCase{"12 G1", "", -1},
                      NormalizeCase{"1\r\n2", "01\r\n02", 6}, NormalizeCase{"", "", 0},
                      NormalizeCase{"ABC\r\n", "", -2}, NormalizeCase{"   ", "", 0},
                      NormalizeCase{" 1 ", "01", 2}, NormalizeCase{"ab cd ef", "ABCDEF", 6},
                      NormalizeCase{"12\r\n\r\n34", "12\r\n\r\n34", 8},
                      NormalizeCase{"\r\n", "\r\n", 2},
                      // Characters that are never hex: tab, comma, other letters, high bytes.
                      NormalizeCase{"1\t2", "", -1}, NormalizeCase{"1,2", "", -1},
                      NormalizeCase{"0x41", "", -1}, NormalizeCase{"\xB0\xA1", "", -1},
                      NormalizeCase{"41 \x80", "", -1},
                      // The first fault found decides: a bad character inside a long token, or
                      // a long token ended before the bad character.
                      NormalizeCase{"123G", "", -1}, NormalizeCase{"123 G", "", -2},
                      // A CR or LF outside a CR LF pair is counted as a digit of its token.
                      NormalizeCase{"\r", "0\r", 2}, NormalizeCase{"1\r", "1\r", 2},
                      NormalizeCase{"\n1", "\n1", 2}, NormalizeCase{"1\n\r", "", -2},
                      NormalizeCase{"1\r\r\n2", "1\r\r\n02", 6}));

class HexToBytesTest : public ::testing::TestWithParam<Case> {};
TEST_P(HexToBytesTest, Converts) {
  EXPECT_EQ(HexToBytes(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, HexToBytesTest,
    ::testing::Values(Case{"0D0A", "\r\n"}, Case{"01\r\n02", "\x01\r\n\x02"}, Case{"", ""},
                      Case{"00FF7F80", std::string{"\0\xFF\x7F\x80", 4}},
                      Case{"\r\n\r\n", "\r\n\r\n"},
                      // A lone last character is not a pair.
                      Case{"414", "A"},
                      // A stray CR reads as its code minus 'A' plus 10: 0 * 16 - 42.
                      Case{"0\r", "\xD6"}));

class BytesToHexTest : public ::testing::TestWithParam<Case> {};
TEST_P(BytesToHexTest, Converts) {
  EXPECT_EQ(BytesToHex(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, BytesToHexTest,
                         ::testing::Values(Case{std::string{"\0\xFF", 2}, "00 FF "}, Case{"", ""},
                                           Case{"\r\n", "0D 0A "},
                                           Case{"<\\x41>", "3C 5C 78 34 31 3E "},
                                           Case{"\xB0\xA1z", "B0 A1 7A "}));

class EscapesToHexTest : public ::testing::TestWithParam<Case> {};
TEST_P(EscapesToHexTest, Converts) {
  EXPECT_EQ(EscapesToHex(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, EscapesToHexTest,
    ::testing::Values(Case{"A<\\x0d>\r\n", "41 0D \r\n"}, Case{"", ""}, Case{"\r", "0D "},
                      Case{"\n\r", "0A 0D "}, Case{"\r\r\n", "0D \r\n"}, Case{"\xB0\xA1", "B0 A1 "},
                      Case{"<\\x4G>", "3C 5C 78 34 47 3E "}, Case{"<<\\x41>", "3C 41 "},
                      Case{"x<\\x41", "78 3C 5C 78 34 31 "},
                      // An escaped CR followed by a real LF is two bytes, not a line break.
                      Case{"<\\x0D>\n", "0D 0A "}, Case{"\r<\\x0A>", "0D 0A "}));

class HexToEscapesTest : public ::testing::TestWithParam<Case> {};
TEST_P(HexToEscapesTest, Converts) {
  EXPECT_EQ(HexToEscapes(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, HexToEscapesTest,
    ::testing::Values(
        Case{"410D0A42", "A\r\nB"}, Case{"0D42", "<\\x0D>B"}, Case{"1B", "<\\x1B>"},
        Case{"B0A1", "\xB0\xA1"}, Case{"B041", "<\\xB0>A"}, Case{"B0", "\xB0"}, Case{"", ""},
        Case{"0D", "<\\x0D>"}, Case{"0A", "<\\x0A>"}, Case{"0D\r\n", "<\\x0D>\r\n"},
        Case{"\r\n41", "\r\nA"}, Case{"00", std::string{"<\\x00>"}}, Case{"207F80", " \x7F\x80"},
        // Where it parts from BytesToEscapes: a high byte at the end or before 0x80 stays raw.
        Case{"B080", "\xB0\x80"}, Case{"B0B0B0", "\xB0\xB0\xB0"}, Case{"8080", "\x80\x80"},
        Case{"B0\r\n", "<\\xB0>\r\n"}, Case{"B00D0A", "<\\xB0>\r\n"},
        // Pairs the normalized form never holds: each character becomes its escape.
        Case{"0\r", "<\\x30><\\x0D>"}, Case{"\n0", "<\\x0A><\\x30>"}, Case{"0d", "<\\x30><\\x64>"},
        Case{"4", "<\\x34>"}, Case{"41B", "A<\\x42>"}, Case{"B04", "<\\xB0><\\x34>"},
        Case{"B08\r", "<\\xB0><\\x38><\\x0D>"}, Case{"0D0", "<\\x0D><\\x30>"}));

}  // namespace
}  // namespace kestra::codec
