// Properties that tie the conversions together, over many random inputs drawn
// mostly from the bytes that the rules single out (line breaks, the escape's
// characters, 0x80, lead bytes), so that their corners meet often.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "codec/escape_hex.h"

namespace kestra::codec {
namespace {

constexpr int kRuns = 4000;

class RandomText {
 public:
  // Any byte value, with the interesting ones much more likely than by chance;
  // long enough to cross the 64-byte blocks the escape scan decides at once.
  std::string Bytes() {
    static const std::string kSpecial{"\r\n<\\xX>0D9aFfG \x80\x81\xB0\xA1\xFF\x7F\x1B", 23};
    std::string out(length_(engine_), '\0');
    for (char& c : out) {
      c = coin_(engine_) < 0.5 ? kSpecial[special_(engine_)] : static_cast<char>(byte_(engine_));
    }
    return out;
  }

  // Text in which escapes, well-formed or nearly, are common too.
  std::string EscapedText() {
    static const char kDigits[] = "0123456789ABCDEFabcdefG";
    std::string out = Bytes();
    for (int k = 0; k < 4; ++k) {
      std::string escape{"<\\"};
      escape += coin_(engine_) < 0.2 ? 'X' : 'x';
      escape += kDigits[byte_(engine_) % 23];
      escape += kDigits[byte_(engine_) % 23];
      escape += '>';
      out.insert(static_cast<std::size_t>(byte_(engine_)) % (out.size() + 1), escape);
    }
    return out;
  }

 private:
  std::mt19937 engine_{20240611};
  std::uniform_int_distribution<std::size_t> length_{0, 200};
  std::uniform_int_distribution<std::size_t> special_{0, 22};
  std::uniform_int_distribution<int> byte_{0, 255};
  std::uniform_real_distribution<double> coin_{0.0, 1.0};
};

std::string WithoutBrackets(std::string bytes) {
  for (char& c : bytes) {
    if (c == '<') c = '(';
  }
  return bytes;
}

TEST(CodecProperties, HexViewOfBytesReadsBackAsTheBytes) {
  RandomText random;
  for (int run = 0; run < kRuns; ++run) {
    const std::string bytes = random.Bytes();
    const NormalizedHex normalized = NormalizeHex(BytesToHex(bytes));
    ASSERT_EQ(normalized.result, static_cast<std::int32_t>(2 * bytes.size()));
    ASSERT_EQ(HexToBytes(normalized.text), bytes) << ::testing::PrintToString(bytes);
  }
}

TEST(CodecProperties, EscapedBytesReadBackAsTheBytes) {
  RandomText random;
  for (int run = 0; run < kRuns; ++run) {
    const std::string bytes = WithoutBrackets(random.Bytes());
    ASSERT_EQ(EscapesToBytes(BytesToEscapes(bytes)), bytes) << ::testing::PrintToString(bytes);
  }
}

TEST(CodecProperties, HexViewOfEscapedTextReadsBackAsItsBytes) {
  RandomText random;
  for (int run = 0; run < kRuns; ++run) {
    const std::string text = random.EscapedText();
    const NormalizedHex normalized = NormalizeHex(EscapesToHex(text));
    ASSERT_GE(normalized.result, 0) << ::testing::PrintToString(text);
    ASSERT_EQ(HexToBytes(normalized.text), EscapesToBytes(text)) << ::testing::PrintToString(text);
  }
}

// The two routes to escaped text (from bytes, from the hex view) agree except
// where a high byte ends the text or precedes 0x80; even there both read back
// as the same bytes.
TEST(CodecProperties, HexToEscapesAgreesWithBytesToEscapes) {
  RandomText random;
  for (int run = 0; run < kRuns; ++run) {
    const std::string bytes = WithoutBrackets(random.Bytes());
    const std::string escaped = HexToEscapes(NormalizeHex(BytesToHex(bytes)).text);
    ASSERT_EQ(EscapesToBytes(escaped), bytes) << ::testing::PrintToString(bytes);

    bool high_byte_left_raw_by_hex_only = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      const bool ends_text = i + 1 == bytes.size();
      if (b >= 0x81 && (ends_text || static_cast<unsigned char>(bytes[i + 1]) == 0x80)) {
        high_byte_left_raw_by_hex_only = true;
      }
      // A lead byte paired with the next one is skipped: it is never left raw alone.
      if (b >= 0x81 && !ends_text && static_cast<unsigned char>(bytes[i + 1]) >= 0x81) ++i;
    }
    if (!high_byte_left_raw_by_hex_only) {
      ASSERT_EQ(escaped, BytesToEscapes(bytes)) << ::testing::PrintToString(bytes);
    }
  }
}

// Escaped text for display holds no raw control byte but CR LF and no lone
// high byte: what a receive pane shows is always readable text.
TEST(CodecProperties, EscapedTextHoldsOnlyPrintableBytesAndPairs) {
  RandomText random;
  for (int run = 0; run < kRuns; ++run) {
    const std::string bytes = random.Bytes();
    const std::string shown = BytesToEscapes(bytes);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const auto b = static_cast<unsigned char>(shown[i]);
      if (b == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n') {
        ++i;
      } else if (b >= 0x81) {
        ASSERT_TRUE(i + 1 < shown.size() && static_cast<unsigned char>(shown[i + 1]) >= 0x81)
            << ::testing::PrintToString(bytes);
        ++i;
      } else {
        ASSERT_GE(b, 0x20) << ::testing::PrintToString(bytes);
      }
    }
  }
}

}  // namespace
}  // namespace kestra::codec
