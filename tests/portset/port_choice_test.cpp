#include "link/port_choice.h"

#include "link/serial_channel.h"

#include <gtest/gtest.h>

#include <string>

namespace kestra::link {
namespace {

struct NameCase {
  std::string typed;
  bool valid;
  std::string path;  // meaningful when valid
  std::string shown;
};

class PortNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PortNameTest, RuleAndPath) {
  const NameCase& c = GetParam();
  const std::string name = NormalizePortName(c.typed);
  ASSERT_EQ(IsValidPortName(name), c.valid) << c.typed;
  if (!c.valid) return;
  const std::string path = SerialPortArgument(name);
  EXPECT_EQ(path, c.path);
  EXPECT_EQ(SerialDisplayName(path), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    TypedNames, PortNameTest,
    ::testing::Values(
        NameCase{"COM1", true, "COM1", "COM1"}, NameCase{"com3", true, "COM3", "COM3"},
        NameCase{"Com9", true, "COM9", "COM9"}, NameCase{"COM10", true, "\\\\.\\COM10", "COM10"},
        NameCase{"COM12", true, "\\\\.\\COM12", "COM12"},
        NameCase{"COM100", true, "\\\\.\\COM100", "COM100"},
        NameCase{"/dev/ttyUSB0", true, "/dev/ttyUSB0", "/dev/ttyUSB0"},
        NameCase{"/dev/pts/7", true, "/dev/pts/7", "/dev/pts/7"}, NameCase{"COM0", false, "", ""},
        NameCase{"COMX", false, "", ""}, NameCase{"COM1A", false, "", ""},
        NameCase{"COM", false, "", ""}, NameCase{"COM01", false, "", ""},
        NameCase{"", false, "", ""}, NameCase{" COM1", false, "", ""},
        NameCase{"COM1 ", false, "", ""}, NameCase{"LPT1", false, "", ""},
        NameCase{"/dev/", false, "", ""}, NameCase{"/DEV/ttyS0", false, "", ""}));

TEST(NormalizePortName, UpperCasesComNamesButKeepsDevicePaths) {
  EXPECT_EQ(NormalizePortName("com12"), "COM12");
  EXPECT_EQ(NormalizePortName("/dev/ttyACM0"), "/dev/ttyACM0");
}

struct LineCase {
  SerialListPositions positions;
  SerialOpenValues expected;
};

class LineSettingsTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineSettingsTest, ListPositionsGiveOpenValues) {
  const LineCase& c = GetParam();
  const SerialOpenValues got = OpenValuesFor(c.positions);
  EXPECT_EQ(got.baud, c.expected.baud);
  EXPECT_EQ(got.dataBits, c.expected.dataBits);
  EXPECT_EQ(got.stopBits, c.expected.stopBits);
  EXPECT_EQ(got.parity, c.expected.parity);
  EXPECT_EQ(got.flow, c.expected.flow);
}

// positions: baud, data bits, stop bits, parity, flow
// settings: baud, data bits, stop bits, flow, parity
INSTANTIATE_TEST_SUITE_P(
    Lists, LineSettingsTest,
    ::testing::Values(LineCase{{3, 1, 0, 2, 0}, {19200, 8, 1, 1, 0}},  // the design defaults
                      LineCase{{0, 0, 1, 0, 1}, {2400, 7, 2, 0, 1}},
                      LineCase{{1, 1, 0, 1, 0}, {4800, 8, 1, 1, 2}},
                      LineCase{{2, 1, 0, 2, 1}, {9600, 8, 1, 0, 0}},
                      LineCase{{4, 1, 0, 2, 0}, {38400, 8, 1, 1, 0}},
                      LineCase{{5, 1, 0, 2, 0}, {56000, 8, 1, 1, 0}},
                      LineCase{{6, 1, 0, 2, 0}, {57600, 8, 1, 1, 0}},
                      LineCase{{7, 1, 0, 2, 0}, {115200, 8, 1, 1, 0}},
                      // No baud chosen opens at 0, as the list has always passed it.
                      LineCase{{-1, 1, 0, 2, 0}, {0, 8, 1, 1, 0}}));

TEST(ParallelChoiceFor, FirstPortByNameEverythingElseSecond) {
  const ParallelChoice first = ParallelChoiceFor("LPT1");
  EXPECT_EQ(first.linkName, "LPT1");
  EXPECT_EQ(first.base, 0x378);
  for (const char* text : {"LPT2", "", "lpt1"}) {
    const ParallelChoice second = ParallelChoiceFor(text);
    EXPECT_EQ(second.linkName, "Lpt2") << text;
    EXPECT_EQ(second.base, 0x278) << text;
  }
}

}  // namespace
}  // namespace kestra::link
