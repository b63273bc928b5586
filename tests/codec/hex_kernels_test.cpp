// The vector kernels against the byte-wise code: every conversion must give
// the same bytes with the kernels on and off, above all where a line break,
// an escape or a run of lead bytes straddles the edge of a 16-, 32- or
// 64-byte step. The table tests run with the kernels on where the CPU has
// them; these cases also run the byte-wise code, so both stay checked.
#include "codec/hex_kernels.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "codec/escape_hex.h"

namespace kestra::codec {
namespace {

struct Conversion {
  const char* name;
  std::function<std::string(std::string_view)> run;
};

const std::vector<Conversion>& Conversions() {
  static const std::vector<Conversion> all = {
      {"EscapesToBytes", EscapesToBytes},
      {"BytesToEscapes", BytesToEscapes},
      {"HexToBytes", HexToBytes},
      {"BytesToHex", BytesToHex},
      {"EscapesToHex", EscapesToHex},
      {"HexToEscapes", HexToEscapes},
      {"NormalizeHex", [](std::string_view t) { return NormalizeHex(t).text; }},
  };
  return all;
}

// Restores the kernels whatever a test does.
class KernelsOnAndOff : public ::testing::Test {
 protected:
  void TearDown() override { kernels::SetEnabled(true); }

  static void ExpectSameBothWays(const std::string& input, const std::string& what) {
    for (const Conversion& conversion : Conversions()) {
      kernels::SetEnabled(false);
      const std::string bytewise = conversion.run(input);
      kernels::SetEnabled(true);
      const std::string vector = conversion.run(input);
      ASSERT_EQ(vector, bytewise) << conversion.name << " of " << what << ": "
                                  << ::testing::PrintToString(input);
    }
  }
};

constexpr std::size_t kEdgeLengths[] = {0,  1,  2,  3,  15, 16, 17,  31,  32,  33,  47,  48, 49,
                                        63, 64, 65, 95, 96, 97, 127, 128, 129, 191, 192, 193};

// Pieces that mean something to some conversion, each tried at every offset
// around the step edges of a plain background.
const std::vector<std::string>& Pieces() {
  static const std::vector<std::string> all = {
      "\r\n",  "\n\r",     "\r\r\n",   "\r",          "<\\x41>",      "<\\X0d>",
      "<\\x4", "<<\\xFF>", "\xB0\xA1", "\xB0",        "\xB0\xB0\xB0", "\x81\x80",
      "\x02",  "0D0A",     "\r\n0D",   "\x1B\xB0\r\n"};
  return all;
}

TEST_F(KernelsOnAndOff, AgreeOnEdgeLengths) {
  std::mt19937 engine{7};
  std::uniform_int_distribution<int> byte{0, 255};
  for (std::size_t length : kEdgeLengths) {
    std::string random(length, '\0');
    for (char& c : random) c = static_cast<char>(byte(engine));
    ExpectSameBothWays(std::string(length, 'a'), "plain text");
    ExpectSameBothWays(random, "random bytes");
    // Normalized hex of that length: upper-case digits, and the same with a
    // CR LF pair at each even place.
    std::string hex(length, '0');
    for (std::size_t k = 0; k < length; ++k) hex[k] = "0123456789ABCDEF"[byte(engine) % 16];
    ExpectSameBothWays(hex, "hex digits");
    for (std::size_t at = 0; at + 2 <= length; at += 2) {
      ExpectSameBothWays(hex.substr(0, at) + "\r\n" + hex.substr(at + 2), "hex with a line break");
    }
  }
}

TEST_F(KernelsOnAndOff, AgreeWhereAPieceStraddlesAStepEdge) {
  for (const std::string& piece : Pieces()) {
    for (std::size_t at = 0; at <= 133; ++at) {
      for (char background : {'a', '0', '\xB1'}) {
        const std::string before(at, background);
        const std::string after(70, background);
        ExpectSameBothWays(before + piece + after, "a piece at " + std::to_string(at));
        ExpectSameBothWays(before + piece, "a piece at the end, at " + std::to_string(at));
      }
    }
  }
}

// Any byte at all, weighted towards the ones the rules single out.
TEST_F(KernelsOnAndOff, AgreeOnRandomText) {
  static const std::string kSpecial{"\r\n<\\xX>0D9aFf \x80\x81\xB0\xFF\x1B", 19};
  std::mt19937 engine{31};
  std::uniform_int_distribution<std::size_t> length{0, 300};
  std::uniform_int_distribution<int> byte{0, 255};
  for (int run = 0; run < 1500; ++run) {
    std::string text(length(engine), '\0');
    for (char& c : text) {
      const int pick = byte(engine);
      c = pick < 128 ? kSpecial[static_cast<std::size_t>(pick) % kSpecial.size()]
                     : static_cast<char>(byte(engine));
    }
    ExpectSameBothWays(text, "random text");
    ExpectSameBothWays(EscapesToHex(text), "its hex view");
    ExpectSameBothWays(NormalizeHex(EscapesToHex(text)).text, "its normalized hex");
  }
}

// The kernels' own arithmetic, spelled out on one step each.
TEST_F(KernelsOnAndOff, KernelsWriteTheExpectedBytes) {
  std::string all_bytes(256, '\0');
  for (int b = 0; b < 256; ++b) all_bytes[static_cast<std::size_t>(b)] = static_cast<char>(b);
  std::string view;
  for (int b = 0; b < 256; ++b) {
    view += "0123456789ABCDEF"[b >> 4];
    view += "0123456789ABCDEF"[b & 15];
    view += ' ';
  }
  std::string normalized;
  for (std::size_t k = 0; k < view.size(); k += 3) normalized += view.substr(k, 2);
  for (bool on : {false, true}) {
    kernels::SetEnabled(on);
    EXPECT_EQ(BytesToHex(all_bytes), view) << on;
    EXPECT_EQ(HexToBytes(normalized), all_bytes) << on;
    EXPECT_EQ(EscapesToHex(std::string(40, 'A')), [] {
      std::string forty;
      for (int k = 0; k < 40; ++k) forty += "41 ";
      return forty;
    }()) << on;
  }
  if (!kernels::Available()) GTEST_SKIP() << "this CPU runs the byte-wise code only";
}

}  // namespace
}  // namespace kestra::codec
