// The fault matrix of the download over a serial link: one byte per write,
// so a line that fails stops it at once, with the count of what went; a
// printer that only talks badly does not disturb it (a download reads
// nothing); after reconnecting the same file goes through whole.
//
// A download the printer stops with XOFF midway has a test of its own: each
// byte is allowed 50 s, so it waits that long, and apart from the other
// cells ctest runs it alongside the rest of the suite.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "fault_line.h"
#include "link/file_download.h"
#include "support/plain_text.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

using namespace std::chrono_literals;

struct DownloadCell {
  Fault fault;
  bool completes;
};

constexpr DownloadCell kCells[] = {
    {Fault::kNone, true},      {Fault::kSilent, true},  {Fault::kHangUp, false},
    {Fault::kUnplugged, false}, {Fault::kGarbage, true}, {Fault::kByteByByte, true},
    {Fault::kLate, true},
};

constexpr int kStrikeAfterWrites = 1000;

// Plain text only: a command inside the file would make the printer answer.
std::string FileBytes() {
  return PlainPrinterText(3000);
}

TEST(DownloadFaults, EveryCellEndsAtOnceOrCompletesAndTheNextDownloadWorks) {
  TempFolder folder;
  const std::string bytes = FileBytes();
  const std::string path = (folder.path() / "font.bin").string();
  std::ofstream(path, std::ios::binary) << bytes;

  for (const DownloadCell& cell : kCells) {
    SCOPED_TRACE(FaultName(cell.fault));
    FaultLine line;
    const int descriptors = FaultLine::Descriptors();
    line.Apply(cell.fault, kStrikeAfterWrites);
    link::DownloadResult result;
    const auto took = Timed(
        [&] { result = link::DownloadFile(path, line.Channel().io, link::DownloadObserver{}); });
    EXPECT_LE(took, 10s + kMargin) << "a download of " << bytes.size() << " bytes";
    if (cell.completes) {
      EXPECT_EQ(result.outcome, link::DownloadOutcome::kDoneLinkOpen);
      EXPECT_EQ(result.bytesSent, bytes.size());
      EXPECT_TRUE(line.Printer().WaitForReceived(bytes.size(), 10s));
      EXPECT_TRUE(line.Printer().Received() == bytes) << "the printer received other bytes";
    } else {
      EXPECT_EQ(result.outcome, link::DownloadOutcome::kWriteFailed);
      EXPECT_EQ(result.bytesSent, static_cast<std::uint64_t>(kStrikeAfterWrites));
      const std::string received = line.Printer().Received();
      EXPECT_LE(received.size(), static_cast<std::size_t>(kStrikeAfterWrites));
      EXPECT_EQ(bytes.substr(0, received.size()), received) << "what arrived is the file's start";
    }

    ASSERT_TRUE(line.Reconnect());
    const link::DownloadResult again =
        link::DownloadFile(path, line.Channel().io, link::DownloadObserver{});
    EXPECT_EQ(again.outcome, link::DownloadOutcome::kDoneLinkOpen) << "after reconnecting";
    EXPECT_TRUE(line.Printer().WaitForReceived(bytes.size(), 10s));
    EXPECT_TRUE(line.Printer().Received() == bytes) << "after reconnecting";
    EXPECT_EQ(FaultLine::Descriptors(), descriptors) << "a descriptor leaked";
  }
}

// The printer's buffer fills midway and it sends XOFF: the byte that meets
// the XOFF waits its whole limit, then the download stops as failed with the
// count of what went, and every byte counted did reach the printer. The held
// byte was never handed to the line, so after XON the next download arrives
// exactly as the file is (no stray byte first), on the same link.
TEST(DownloadFaults, APrinterHoldingXoffMidwayFailsTheDownloadAfterOneBytesLimit) {
  TempFolder folder;
  const std::string bytes = FileBytes();
  const std::string path = (folder.path() / "font.bin").string();
  std::ofstream(path, std::ios::binary) << bytes;
  FaultLine line;
  const int descriptors = FaultLine::Descriptors();

  std::chrono::steady_clock::time_point heldFrom{};
  std::thread xoff([&] {
    if (line.Printer().WaitForReceived(1000, 30s) && line.Printer().SendXoff()) {
      heldFrom = std::chrono::steady_clock::now();
    }
  });
  const link::DownloadResult result =
      link::DownloadFile(path, line.Channel().io, link::DownloadObserver{});
  const auto ended = std::chrono::steady_clock::now();
  xoff.join();
  ASSERT_NE(heldFrom, std::chrono::steady_clock::time_point{}) << "the XOFF was never sent";
  const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(ended - heldFrom);
  const std::chrono::milliseconds byteLimit(link::kDownloadWriteTimeoutMs);
  EXPECT_GE(held, byteLimit - 100ms) << "the download gave up before a byte's limit";
  EXPECT_LE(held, byteLimit + kMargin);
  EXPECT_EQ(result.outcome, link::DownloadOutcome::kWriteFailed);
  EXPECT_GE(result.bytesSent, 1000u);
  EXPECT_LT(result.bytesSent, bytes.size());
  EXPECT_FALSE(line.PrinterLink().DeviceLost()) << "a held line is not a lost one";
  EXPECT_TRUE(line.Printer().WaitForReceived(result.bytesSent, 10s));
  EXPECT_TRUE(line.Printer().Received() == bytes.substr(0, result.bytesSent))
      << "the printer has other bytes than those counted as sent";

  // Cleared first, so that a held byte the XON let go would show.
  line.Printer().ClearReceived();
  ASSERT_TRUE(line.Printer().SendXon());
  const link::DownloadResult again =
      link::DownloadFile(path, line.Channel().io, link::DownloadObserver{});
  EXPECT_EQ(again.outcome, link::DownloadOutcome::kDoneLinkOpen) << "after XON";
  EXPECT_TRUE(line.Printer().WaitForReceived(bytes.size(), 10s));
  EXPECT_TRUE(line.Printer().Received() == bytes) << "after XON";

  ASSERT_TRUE(line.Reconnect());
  EXPECT_EQ(FaultLine::Descriptors(), descriptors) << "a descriptor leaked";
}

}  // namespace
}  // namespace kestra::test
