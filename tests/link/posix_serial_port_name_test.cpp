// The port dialog's names and the devices they stand for.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "link/serial_channel.h"

namespace kestra::link {
namespace {

// One name as given and the name the function under test should turn it into. Both test tables use
// this pair.
struct NameCase {
  const char* given;
  const char* expected;
};

// COM names come back upper-cased, and from COM10 upward they also gain the prefix the literal
// "\\\\.\\" spells. COM9 stays bare while COM10 becomes "\\\\.\\COM10". A path keeps its case.
TEST(SerialPortArgument, UpperCasesAndPrefixesLongNames) {
  const NameCase cases[] = {
      {"COM1", "COM1"},          {"com2", "COM2"},
      {"COM9", "COM9"},          {"COM10", "\\\\.\\COM10"},
      {"com12", "\\\\.\\COM12"}, {"/dev/ttyUSB0", "/dev/ttyUSB0"},  // a path keeps its case
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(SerialPortArgument(c.given), c.expected) << c.given;
  }
}

class SerialDevicePathTest : public ::testing::Test {
 protected:
  // KESTRA_COM1 and KESTRA_COM10 are cleared so those names fall back to the numbering rule.
  // KESTRA_COM3 is set to a device path, and KESTRA_COM4 is set but empty.
  void SetUp() override {
    unsetenv("KESTRA_COM1");
    unsetenv("KESTRA_COM10");
    setenv("KESTRA_COM3", "/dev/pts/77", 1);
    setenv("KESTRA_COM4", "", 1);
  }
  void TearDown() override {
    unsetenv("KESTRA_COM3");
    unsetenv("KESTRA_COM4");
  }
};

// COMn maps to /dev/ttyS(n-1), so COM8 becomes ttyS7. The prefix is stripped first, so
// "\\\\.\\COM10" becomes ttyS9. A non-empty KESTRA_COMn wins, and COM4's empty setting falls back
// to ttyS3.
TEST_F(SerialDevicePathTest, FollowsTheComRule) {
  const NameCase cases[] = {
      {"COM1", "/dev/ttyS0"},           {"COM8", "/dev/ttyS7"},       {"com2", "/dev/ttyS1"},
      {"\\\\.\\COM10", "/dev/ttyS9"},   {"COM3", "/dev/pts/77"},  // the environment names the
                                                                  // device
      {"\\\\.\\COM3", "/dev/pts/77"},   {"COM4", "/dev/ttyS3"},  // an empty setting counts as unset
      {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"/dev/pts/5", "/dev/pts/5"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(SerialDevicePath(c.given), c.expected) << c.given;
  }
}

TEST_F(SerialDevicePathTest, RefusesNamesOutsideTheRule) {
  // An empty result means the name was refused.
  for (const char* name : {"", "COM", "COM0", "COMX", "COM1A", "LPT1", "ttyS0", "dev/ttyS0",
                           "\\\\.\\", "COM1234567", " COM1"}) {
    EXPECT_EQ(SerialDevicePath(name), "") << name;
  }
}

}  // namespace
}  // namespace kestra::link
