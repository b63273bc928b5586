// The per-byte handshake of WriteParallel: wait for a ready printer within
// WriteTimeoutMs, strobe the byte, go on; stop at the first refused byte.

#include <gmock/gmock.h>

#include "parallel_fixture.h"
#include "support/own_link.h"

namespace kestra::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr std::uint16_t kData = link::kLpt1Base;
constexpr std::uint16_t kStatus = link::kLpt1Base + 1;

class WriteParallelTest : public ParallelTest {
 protected:
  void SetUp() override {
    ParallelTest::SetUp();
    LinkState().LptBase = link::kLpt1Base;
  }
};

TEST_F(WriteParallelTest, ZeroBytesSucceedWithoutTouchingThePort) {
  fakes.portIo.Set(kStatus, kStatusBusy);
  EXPECT_TRUE(link::WriteParallel(PrinterLink(), "", 0, 0));
  EXPECT_TRUE(fakes.portIo.Log().empty());
}

TEST_F(WriteParallelTest, AReadyPrinterTakesEveryByteInOrder) {
  fakes.portIo.Set(kStatus, kStatusReady);
  const std::string bytes("\x02L\x00\xFF", 4);

  EXPECT_TRUE(link::WriteParallel(PrinterLink(), bytes.data(), 4, 0));
  EXPECT_THAT(fakes.portIo.WritesTo(kData), ElementsAre(0x02, 'L', 0x00, 0xFF));
  // Each byte: three pin looks (BUSY, nERROR, PAPER END) and the strobe's
  // status read.
  EXPECT_EQ(fakes.portIo.ReadCount(kStatus), 4u * 4u);
}

// A not-ready pass stops at the first pin that says so, in the order BUSY,
// nERROR, PAPER END; the byte goes once a pass finds all three ready.
TEST_F(WriteParallelTest, WaitsPassByPassUntilThePrinterIsReady) {
  struct Case {
    const char* what;
    std::uint8_t notReadyStatus;
    std::size_t readsPerPass;
  };
  for (const Case& c : {Case{"busy", kStatusBusy, 1}, Case{"error", kStatusError, 2},
                        Case{"paper end", kStatusPaperEnd, 3}}) {
    SCOPED_TRACE(c.what);
    fakes.portIo.ClearLog();
    std::vector<std::uint8_t> looks(3 * c.readsPerPass, c.notReadyStatus);  // three passes
    fakes.portIo.QueueReads(kStatus, looks);
    fakes.portIo.Set(kStatus, kStatusReady);

    EXPECT_TRUE(link::WriteParallel(PrinterLink(), "A", 1, 1000));
    EXPECT_THAT(fakes.portIo.WritesTo(kData), ElementsAre('A'));
    EXPECT_EQ(fakes.portIo.ReadCount(kStatus), looks.size() + 3 + 1);
  }
}

TEST_F(WriteParallelTest, WithNoTimeLimitABusyPrinterFailsTheFirstByteOnceTheTickMoves) {
  fakes.clock.SetStep(1);
  fakes.portIo.Set(kStatus, kStatusBusy);

  EXPECT_FALSE(link::WriteParallel(PrinterLink(), "AB", 2, 0));
  EXPECT_TRUE(fakes.portIo.WritesTo(kData).empty());
  EXPECT_LE(fakes.portIo.ReadCount(kStatus), 3u);
}

TEST_F(WriteParallelTest, GivesUpOnlyAfterTheDeadlineHasPassed) {
  fakes.clock.SetStep(1);
  fakes.portIo.Set(kStatus, kStatusBusy);
  const std::uint32_t start = fakes.clock.Now();

  EXPECT_FALSE(link::WriteParallel(PrinterLink(), "A", 1, 50));
  // The deadline is start + 50 (the clock moves 1 ms per look); the wait may
  // end only at a look beyond it, and not much later.
  EXPECT_GE(fakes.clock.Now() - start, 52u);
  EXPECT_LE(fakes.clock.Now() - start, 54u);
}

TEST_F(WriteParallelTest, DeadlinesSurviveTheTickCountWrapping) {
  SteppingClock wrapping(0xFFFFFFF0u, 1);
  LinkState().backends.clock = &wrapping;
  fakes.portIo.QueueReads(kStatus, std::vector<std::uint8_t>(60, kStatusBusy));
  fakes.portIo.Set(kStatus, kStatusReady);

  EXPECT_TRUE(link::WriteParallel(PrinterLink(), "A", 1, 100));
  EXPECT_THAT(fakes.portIo.WritesTo(kData), ElementsAre('A'));
}

TEST_F(WriteParallelTest, AByteRefusedMidwayEndsTheCallWithTheEarlierBytesSent) {
  fakes.clock.SetStep(1);
  fakes.portIo.Set(kStatus, kStatusReady);
  // The printer runs out of paper once it has taken three bytes.
  fakes.portIo.onAccess = [](FakePortIo& port, const PortAccess& access) {
    if (access.write && access.address == kData && port.WritesTo(kData).size() == 3) {
      port.Set(kStatus, kStatusPaperEnd);
    }
  };

  EXPECT_FALSE(link::WriteParallel(PrinterLink(), "ABCDE", 5, 20));
  EXPECT_THAT(fakes.portIo.WritesTo(kData), ElementsAreArray({'A', 'B', 'C'}));
}

TEST_F(WriteParallelTest, NegativeCountsWriteNothingAndFail) {
  fakes.portIo.Set(kStatus, kStatusReady);
  EXPECT_FALSE(link::WriteParallel(PrinterLink(), "A", -1, 0));
  EXPECT_TRUE(fakes.portIo.Log().empty());
}

}  // namespace
}  // namespace kestra::test
