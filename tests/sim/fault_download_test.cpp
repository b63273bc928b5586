// The fault matrix of the download over a serial link: one byte per write,
// so a line that fails stops it at once, with the count of what went; a
// printer that only talks badly does not disturb it (a download reads
// nothing); after reconnecting the same file goes through whole.
//
// A download while the printer holds XOFF is left out: each byte is allowed
// 50 s, and the data path's own tests hold a write at its limit under XOFF.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "fault_line.h"
#include "link/file_download.h"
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
  std::string bytes;
  for (int line = 0; bytes.size() < 3000; ++line) {
    bytes += "font line " + std::to_string(line) + " ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
  }
  return bytes;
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

}  // namespace
}  // namespace kestra::test
