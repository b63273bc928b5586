// The termios record built from the port dialog's choices, for every choice,
// without a device.
#include <gtest/gtest.h>

#include "platform/posix_line_settings.h"

namespace kestra::platform {
namespace {

using link::SerialFlow;
using link::SerialLineSettings;
using link::SerialParity;

// The starting port has canonical input, echo, output processing, parity, two stop bits, hardware
// flow and its own start and stop characters. Each test can then see which of these
// MakeLineTermios clears and which it keeps.
termios CookedPort() {
  termios t{};
  t.c_iflag = ICRNL | IXON | IXANY | INPCK | ISTRIP;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS7 | PARENB | CSTOPB | CRTSCTS | HUPCL;
  t.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 5;
  t.c_cc[VSTART] = 0x21;
  t.c_cc[VSTOP] = 0x23;
  cfsetspeed(&t, B9600);
  return t;
}

// Default settings must clear every cooked mode and enable the receiver while ignoring modem
// lines. VMIN and VTIME of 0 make a read return at once with whatever is waiting.
TEST(LineTermios, IsRawWhateverThePortHadBefore) {
  const termios t = MakeLineTermios(CookedPort(), SerialLineSettings{});
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_iflag & (ICRNL | INPCK | ISTRIP | IXANY), 0u);
  EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD);
  EXPECT_EQ(t.c_cc[VMIN], 0);
  EXPECT_EQ(t.c_cc[VTIME], 0);
}

struct FramingCase {
  std::uint8_t dataBits;
  SerialParity parity;
  bool twoStopBits;
  tcflag_t cflagBits;  // of CSIZE | PARENB | PARODD | CSTOPB
};

TEST(LineTermios, FramesAsAsked) {
  const FramingCase cases[] = {
      {8, SerialParity::kNone, false, CS8},
      {7, SerialParity::kNone, false, CS7},
      {8, SerialParity::kOdd, false, CS8 | PARENB | PARODD},
      {7, SerialParity::kEven, false, CS7 | PARENB},
      {8, SerialParity::kNone, true, CS8 | CSTOPB},
      {7, SerialParity::kOdd, true, CS7 | PARENB | PARODD | CSTOPB},
  };
  for (const FramingCase& c : cases) {
    SerialLineSettings settings;
    settings.dataBits = c.dataBits;
    settings.parity = c.parity;
    settings.twoStopBits = c.twoStopBits;
    const termios t = MakeLineTermios(CookedPort(), settings);
    // The mask compares only the size, parity and stop-bit fields. The starting port has CS7 with
    // parity and two stop bits, so the CS8 cases and the single-stop cases show that those bits
    // are cleared.
    EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | PARODD | CSTOPB), c.cflagBits)
        << int(c.dataBits) << " bits, parity " << int(c.parity) << ", two stop " << c.twoStopBits;
  }
}

TEST(LineTermios, FlowControl) {
  struct Case {
    SerialFlow flow;
    tcflag_t iflagBits;
    tcflag_t cflagBits;
    cc_t start;
    cc_t stop;
  };
  // Software flow sets IXON and IXOFF and replaces the start and stop characters. The other two
  // choices keep the port's own characters, and every choice clears IXANY.
  const Case cases[] = {
      {SerialFlow::kSoftware, IXON | IXOFF, 0, 0x11, 0x13},
      {SerialFlow::kHardware, 0, CRTSCTS, 0x21, 0x23},  // the port's own characters stay
      {SerialFlow::kNone, 0, 0, 0x21, 0x23},
  };
  for (const Case& c : cases) {
    SerialLineSettings settings;
    settings.flow = c.flow;
    const termios t = MakeLineTermios(CookedPort(), settings);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY), c.iflagBits) << int(c.flow);
    EXPECT_EQ(t.c_cflag & CRTSCTS, c.cflagBits) << int(c.flow);
    EXPECT_EQ(t.c_cc[VSTART], c.start) << int(c.flow);
    EXPECT_EQ(t.c_cc[VSTOP], c.stop) << int(c.flow);
  }
}

// Rates without a termios constant map to B0 and leave the output speed at the starting port's
// B9600.
TEST(LineTermios, StandardRatesGoIntoTermiosOthersAreLeftForTermios2) {
  struct Case {
    std::int32_t baud;
    speed_t speed;  // B0: not a termios rate
  };
  const Case cases[] = {
      {2400, B2400}, {4800, B4800},   {9600, B9600},     {19200, B19200},   {38400, B38400},
      {56000, B0},   {57600, B57600}, {115200, B115200}, {921600, B921600}, {250000, B0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StandardSpeed(c.baud), c.speed) << c.baud;
    SerialLineSettings settings;
    settings.baud = c.baud;
    const termios t = MakeLineTermios(CookedPort(), settings);
    EXPECT_EQ(cfgetospeed(&t), c.speed == B0 ? B9600 : c.speed) << c.baud;
  }
}

TEST(LineSettings, RefusesWhatNoPortCanDo) {
  struct Case {
    std::int32_t baud;
    std::uint8_t dataBits;
    std::uint8_t parity;
    bool valid;
  };
  // Data bits 5 through 8 pass, while 4 and 9 fail. A parity value of 3 is outside the enumerators
  // used here and fails, as do a zero and a negative rate.
  const Case cases[] = {
      {19200, 8, 0, true},  {19200, 7, 2, true},  {19200, 5, 1, true}, {19200, 4, 0, false},
      {19200, 9, 0, false}, {19200, 8, 3, false}, {0, 8, 0, false},    {-9600, 8, 0, false},
  };
  for (const Case& c : cases) {
    SerialLineSettings settings;
    settings.baud = c.baud;
    settings.dataBits = c.dataBits;
    settings.parity = static_cast<SerialParity>(c.parity);
    EXPECT_EQ(LineSettingsValid(settings), c.valid)
        << c.baud << " " << int(c.dataBits) << " " << int(c.parity);
  }
}

TEST(LineTermiosKept, PseudoTerminalsMayDropFramingButNothingElse) {
  SerialLineSettings settings;
  settings.dataBits = 7;
  settings.parity = SerialParity::kEven;
  settings.flow = SerialFlow::kSoftware;
  const termios wanted = MakeLineTermios(CookedPort(), settings);
  termios framingDropped = wanted;
  framingDropped.c_cflag = (framingDropped.c_cflag & ~(CSIZE | PARENB)) | CS8;
  termios flowDropped = wanted;
  flowDropped.c_iflag &= ~IXOFF;
  termios stopCharChanged = wanted;
  stopCharChanged.c_cc[VSTOP] = 0x23;

  // When the third argument is true, a result that differs only in the size and parity bits is
  // accepted. Lost IXOFF or a changed stop character fails even then.
  EXPECT_TRUE(LineTermiosKept(wanted, wanted, false));
  EXPECT_TRUE(LineTermiosKept(wanted, framingDropped, true));
  EXPECT_FALSE(LineTermiosKept(wanted, framingDropped, false));
  EXPECT_FALSE(LineTermiosKept(wanted, flowDropped, true));
  EXPECT_FALSE(LineTermiosKept(wanted, stopCharChanged, true));
}

}  // namespace
}  // namespace kestra::platform
