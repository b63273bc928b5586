// The DCB and time-outs the COM port gets at open, field by field: what a
// wrong bit would do (a held DTR, RTS not raised, the wrong stop bits) no
// pseudo-terminal under wine can show, so it is checked here.
#include "platform/win32_line_settings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kestra::platform {
namespace {

// The DCB's 32-bit word of bit fields, the third DWORD of the structure.
DWORD FlagWord(const DCB& dcb) {
  DWORD word = 0;
  std::memcpy(&word, reinterpret_cast<const char*>(&dcb) + 2 * sizeof(DWORD), sizeof word);
  return word;
}

DCB Reported() {
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fOutxDsrFlow = TRUE;
  dcb.fNull = TRUE;
  dcb.fAbortOnError = TRUE;
  dcb.XonLim = 2048;
  dcb.XoffLim = 512;
  dcb.XonChar = 0x01;
  dcb.XoffChar = 0x02;
  dcb.ErrorChar = 0x03;
  dcb.EofChar = 0x1A;
  dcb.EvtChar = 0x04;
  return dcb;
}

struct FlowCase {
  link::SerialFlow flow;
  DWORD flagWord;  // fBinary (0x1) is always set
  BYTE xonChar;
  BYTE xoffChar;
};

class LineDcbFlowTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(LineDcbFlowTest, ReplacesTheFlagWordAsAWhole) {
  link::SerialLineSettings settings;
  settings.flow = GetParam().flow;
  const DCB dcb = LineDcb(Reported(), settings);
  EXPECT_EQ(FlagWord(dcb), GetParam().flagWord);
  EXPECT_EQ(dcb.fDtrControl, DTR_CONTROL_DISABLE);
  EXPECT_EQ(dcb.XonChar, GetParam().xonChar);
  EXPECT_EQ(dcb.XoffChar, GetParam().xoffChar);
}

INSTANTIATE_TEST_SUITE_P(
    Flows, LineDcbFlowTest,
    ::testing::Values(
        // XON/XOFF both ways (fOutX, fInX) with DC1 and DC3.
        FlowCase{link::SerialFlow::kSoftware, 0x301, 0x11, 0x13},
        // Output waits for CTS; RTS held on (RTS_CONTROL_ENABLE).
        FlowCase{link::SerialFlow::kHardware, 0x1005, 0x01, 0x02},
        FlowCase{link::SerialFlow::kNone, 0x1, 0x01, 0x02}));

TEST(LineDcb, TakesTheLineSettingsAndKeepsWhatThePortReported) {
  struct Case {
    std::int32_t baud;
    std::uint8_t dataBits;
    bool twoStopBits;
    link::SerialParity parity;
    BYTE stopBits;
    BYTE parityValue;
  };
  const Case cases[] = {
      {38400, 8, false, link::SerialParity::kNone, ONESTOPBIT, NOPARITY},
      {9600, 7, true, link::SerialParity::kEven, TWOSTOPBITS, EVENPARITY},
      {115200, 8, false, link::SerialParity::kOdd, ONESTOPBIT, ODDPARITY},
      {56000, 8, true, link::SerialParity::kNone, TWOSTOPBITS, NOPARITY},
  };
  for (const Case& c : cases) {
    link::SerialLineSettings settings;
    settings.baud = c.baud;
    settings.dataBits = c.dataBits;
    settings.twoStopBits = c.twoStopBits;
    settings.parity = c.parity;
    const DCB dcb = LineDcb(Reported(), settings);
    EXPECT_EQ(dcb.DCBlength, sizeof(DCB));
    EXPECT_EQ(dcb.BaudRate, static_cast<DWORD>(c.baud));
    EXPECT_EQ(dcb.ByteSize, c.dataBits);
    EXPECT_EQ(dcb.StopBits, c.stopBits) << c.baud;
    EXPECT_EQ(dcb.Parity, c.parityValue) << c.baud;
    EXPECT_EQ(dcb.XonLim, 2048);
    EXPECT_EQ(dcb.XoffLim, 512);
    EXPECT_EQ(dcb.ErrorChar, 0x03);
    EXPECT_EQ(dcb.EofChar, 0x1A);
    EXPECT_EQ(dcb.EvtChar, 0x04);
  }
}

TEST(LineTimeouts, ReadsReturnAtOnceAndTheDriverEndsAWriteAfterFiftySeconds) {
  const COMMTIMEOUTS timeouts = LineTimeouts();
  EXPECT_EQ(timeouts.ReadIntervalTimeout, MAXDWORD);
  EXPECT_EQ(timeouts.ReadTotalTimeoutMultiplier, 0u);
  EXPECT_EQ(timeouts.ReadTotalTimeoutConstant, 0u);
  EXPECT_EQ(timeouts.WriteTotalTimeoutMultiplier, 0u);
  EXPECT_EQ(timeouts.WriteTotalTimeoutConstant, 50000u);
}

}  // namespace
}  // namespace kestra::platform
