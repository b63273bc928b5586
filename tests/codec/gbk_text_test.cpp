// The GBK boundary: what the windows show for the bytes a printer sends or a
// file holds, and what they send for what is typed. Nothing may be lost on
// the way: every byte string decodes to text that encodes and unescapes back
// to the same bytes.
#include "codec/gbk_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "codec/escape_hex.h"

namespace kestra::codec {
namespace {

struct GbkCase {
  std::string bytes;
  std::string text;  // UTF-8
};

void PrintTo(const GbkCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.bytes) << " / " << c.text;
}

// Valid GBK both ways.
class GbkCharactersTest : public ::testing::TestWithParam<GbkCase> {};
TEST_P(GbkCharactersTest, DecodeAndEncodeAreInverse) {
  EXPECT_EQ(DecodeGbkForDisplay(GetParam().bytes), GetParam().text);
  EXPECT_EQ(EncodeGbk(GetParam().text), GetParam().bytes);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, GbkCharactersTest,
    ::testing::Values(GbkCase{"\xB1\xBE\xB2\xBA\xC6\xBD\xD0\xC5", "本埠平信"},
                      GbkCase{"\xBF\xCB", "克"}, GbkCase{"\x80", "€"}, GbkCase{"\xB0\xA1", "啊"},
                      GbkCase{"\xA8\xA1", "ā"}, GbkCase{"", ""},
                      // Control bytes, NUL and line breaks pass as they are.
                      GbkCase{std::string{"\x02v\0\r\n\r\n", 7}, std::string{"\x02v\0\r\n\r\n", 7}},
                      // Escapes already in the bytes are plain ASCII text.
                      GbkCase{"<\\xB0>", "<\\xB0>"}));

class GbkDecodeTest : public ::testing::TestWithParam<GbkCase> {};
TEST_P(GbkDecodeTest, EscapesWhatIsNotACharacter) {
  EXPECT_EQ(DecodeGbkForDisplay(GetParam().bytes), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, GbkDecodeTest,
    ::testing::Values(GbkCase{"AB\xB0", "AB<\\xB0>"}, GbkCase{"\xFF\xFF", "<\\xFF><\\xFF>"},
                      GbkCase{"\x81\x30", "<\\x81>0"}, GbkCase{"\xB0", "<\\xB0>"},
                      GbkCase{"A\xB0\xA1\xFF"
                              "A",
                              "A啊<\\xFF>A"},
                      // After a bad lead byte the next byte may start a character.
                      GbkCase{"\xFF\xB0\xA1", "<\\xFF>啊"}, GbkCase{"\xB0\r\n", "<\\xB0>\r\n"}));

class GbkEncodeTest : public ::testing::TestWithParam<GbkCase> {};
TEST_P(GbkEncodeTest, WritesQuestionMarkForWhatCannotBeSent) {
  EXPECT_EQ(EncodeGbk(GetParam().text), GetParam().bytes);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, GbkEncodeTest,
    ::testing::Values(GbkCase{"?", "한"}, GbkCase{"A?B", "A😀B"},
                      GbkCase{"\xBF\xCB?\xBF\xCB", "克ñ克"},
                      // Malformed UTF-8: one "?" per byte that is not a character.
                      GbkCase{"?", "\xFF"}, GbkCase{"A??", "A\xE5\x85"},
                      GbkCase{"??A",
                              "\xC3\xC3"
                              "A"}));

std::string ReadBack(const std::string& bytes) {
  return EscapesToBytes(EncodeGbk(DecodeGbkForDisplay(bytes)));
}

TEST(GbkRoundTrip, EverySingleByteAndPairComesBack) {
  for (int first = 0; first < 256; ++first) {
    const std::string single(1, static_cast<char>(first));
    if (first == '<') continue;
    ASSERT_EQ(ReadBack(single), single) << first;
  }
  for (int lead = 0x81; lead <= 0xFF; ++lead) {
    for (int trail = 0x30; trail <= 0xFF; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      if (trail == '<') continue;
      ASSERT_EQ(ReadBack(pair), pair) << std::hex << lead << ' ' << trail;
    }
  }
}

TEST(GbkRoundTrip, RandomBytesComeBack) {
  std::mt19937 engine{936};
  std::uniform_int_distribution<int> byte{0, 255};
  std::uniform_int_distribution<std::size_t> length{0, 64};
  for (int run = 0; run < 2000; ++run) {
    std::string bytes(length(engine), '\0');
    for (char& c : bytes) {
      c = static_cast<char>(byte(engine));
      if (c == '<') c = '>';
    }
    ASSERT_EQ(ReadBack(bytes), bytes) << ::testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace kestra::codec
