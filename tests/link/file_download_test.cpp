// The download's cutting up, pacing and ends, on a channel that records every
// write and a clock that never sleeps: which blocks go, where the bar stands
// at each write, the waits, the USB calls around the transfer, and the
// failures (no link, empty or missing file, a failed write, a file that got
// shorter while it was being sent).
#include "link/file_download.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "link/link_state.h"
#include "support/fake_link_backends.h"
#include "support/own_link.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

using link::DownloadOutcome;

// Bytes that differ from block to block, so a block sent twice or out of
// order shows.
std::string Pattern(std::size_t size) {
  // The i / 251 term shifts the sequence once every 251 bytes, so equal stretches at different
  // offsets are rare; for example byte 1 is 7, and byte 251 is (1757 + 1) & 0xFF = 222.
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// Before each test the fake backends are installed. Every write, bar position and wait is then
// recorded, in order, in events, so a test can check how they interleave. LinkState() and
// PrinterLink() come from the OwnLink base.
class FileDownloadTest : public ::testing::Test, protected test::OwnLink {
 protected:
  void SetUp() override { UseFakes(fakes); }

  // Binary mode keeps the bytes as they are. The temporary stream is closed at the end of the
  // statement, so the file is complete before its path is returned.
  std::string WriteFile(const std::string& bytes, const char* name = "image.bin") {
    const std::string path = (folder.path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // An open link of kind: USB links get a handle from the fakes.
  void OpenLink(int kind) {
    // The link is opened by setting its state directly. Only the two USB kinds take a handle, and
    // it comes from the fakes.
    LinkState().PortKind = kind;
    LinkState().PortOpen = true;
    if (kind == link::kPortUsbApi) {
      fakes.usbApi.AddDevice(0);
      LinkState().UsbHandle = fakes.usbApi.OpenDeviceX(0);
    } else if (kind == link::kPortUsbPrinter) {
      fakes.usbPrinter.printerCount = 1;
      LinkState().UsbHandle = fakes.usbPrinter.OpenQzUSBPrinter(1);
    }
    // Clearing here keeps the opening calls out of the Calls() lists that later tests compare.
    fakes.usbApi.ClearCalls();
    fakes.usbPrinter.ClearCalls();
  }

  link::LinkIo Io() {
    link::LinkIo io;
    io.link = &PrinterLink();
    // Each write first checks that the download passed its write timeout. A write at or after
    // failAtWrite returns false before anything is recorded, so the bytes of a failing write never
    // reach written. onWrite runs with the 1-based call number before the bytes are recorded.
    io.write = [this](const char* data, std::int32_t count, std::uint32_t timeoutMs) {
      EXPECT_EQ(timeoutMs, link::kDownloadWriteTimeoutMs);
      ++writeCalls;
      if (failAtWrite > 0 && writeCalls >= failAtWrite) return false;
      if (onWrite) onWrite(writeCalls);
      written.append(data, static_cast<std::size_t>(count));
      writeSizes.push_back(static_cast<std::size_t>(count));
      // The bar is recorded as it stood when this write went out, which is what the table's barAt
      // entries compare.
      barAtWrite.push_back(bar);
      events.push_back("write " + std::to_string(count));
      return true;
    };
    io.clock = &fakes.clock;
    return io;
  }

  link::DownloadObserver Observer() {
    link::DownloadObserver observer;
    // Only the bar setter and the wait are filled in. The wait records the milliseconds asked for
    // and does not sleep, so the large-file pauses cost no time.
    observer.setBar = [this](int position) {
      bar = position;
      bars.push_back(position);
      events.push_back("bar " + std::to_string(position));
    };
    observer.wait = [this](std::uint32_t ms) { events.push_back("wait " + std::to_string(ms)); };
    return observer;
  }

  link::DownloadResult Download(const std::string& path) {
    return link::DownloadFile(path, Io(), Observer());
  }

  std::vector<std::string> LastEvents(std::size_t count) const {
    // This takes the tail of the event list, or the whole list when it is shorter; asking for 12
    // events when 5 exist returns all 5.
    const std::size_t from = events.size() > count ? events.size() - count : 0;
    return {events.begin() + static_cast<std::ptrdiff_t>(from), events.end()};
  }

  FakeLinkBackends fakes;
  TempFolder folder;
  std::string written;
  std::vector<std::size_t> writeSizes;
  std::vector<int> barAtWrite;
  std::vector<int> bars;
  std::vector<std::string> events;
  // This is the bar's current position, read by the write recorder; it stays 0 until the download
  // first sets the bar.
  int bar = 0;
  int writeCalls = 0;
  // Zero means no write fails.
  int failAtWrite = 0;
  // The call number passed to this callback is 1-based and counts failed calls too.
  std::function<void(int call)> onWrite;
};

// ---- Cutting up and pacing, as a table ----

struct WriteRun {
  // This stands for count consecutive writes of size bytes, so long runs of equal blocks fit in a
  // table row.
  std::size_t count;
  std::size_t size;
};

struct BarAt {
  std::size_t write;  // 0-based write call
  int bar;            // where the bar stood when it went
};

struct TransferCase {
  const char* name;
  int kind;
  std::size_t size;
  std::vector<WriteRun> writes;
  std::vector<BarAt> barAt;
  std::vector<std::string> lastEvents;
  // The final 100 is left out of the bars checked for order and for this highest value.
  int highestBarBeforeEnd;  // the highest position before the final 100
};

std::ostream& operator<<(std::ostream& out, const TransferCase& c) {
  return out << c.name;
}

std::vector<std::size_t> Expand(const std::vector<WriteRun>& runs) {
  std::vector<std::size_t> sizes;
  // Each run expands into count copies of its size; {{100, 999}, {1, 99}} gives 100 entries of 999
  // followed by one of 99.
  for (const WriteRun& run : runs) sizes.insert(sizes.end(), run.count, run.size);
  return sizes;
}

class TransferTable : public FileDownloadTest,
                      public ::testing::WithParamInterface<TransferCase> {};

TEST_P(TransferTable, CutsPacesAndWaitsAsTheLinkKindRequires) {
  const TransferCase& c = GetParam();
  const std::string bytes = Pattern(c.size);
  OpenLink(c.kind);

  const link::DownloadResult result = Download(WriteFile(bytes));

  // Of the kinds in this table, only the USB API link is closed after the last block.
  EXPECT_EQ(result.outcome, c.kind == link::kPortUsbApi ? DownloadOutcome::kDoneLinkClosed
                                                        : DownloadOutcome::kDoneLinkOpen);
  EXPECT_EQ(result.bytesSent, c.size);
  EXPECT_TRUE(written == bytes) << "the bytes on the wire differ from the file";
  EXPECT_EQ(writeSizes, Expand(c.writes));
  for (const BarAt& at : c.barAt) {
    ASSERT_LT(at.write, barAtWrite.size());
    EXPECT_EQ(barAtWrite[at.write], at.bar) << "at write " << at.write;
  }
  EXPECT_EQ(LastEvents(c.lastEvents.size()), c.lastEvents);
  ASSERT_FALSE(bars.empty());
  EXPECT_EQ(bars.back(), 100);
  int highest = 0;
  // Stopping one short of the end skips the final 100. Each earlier bar must be no lower than the
  // one before it.
  for (std::size_t i = 0; i + 1 < bars.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(bars[i], bars[i - 1]) << "the bar went back at set " << i;
    }
    highest = std::max(highest, bars[i]);
  }
  EXPECT_EQ(highest, c.highestBarBeforeEnd);
  // The write timeout left in LinkState after a completed download is checked here as well.
  EXPECT_EQ(LinkState().WriteTimeoutMs, 50000u);
}

INSTANTIATE_TEST_SUITE_P(
    Download, TransferTable,
    ::testing::Values(
        // 100 blocks of 999 and the last 99; the bar is set to k before block k.
        TransferCase{"UsbApi99999",
                     link::kPortUsbApi,
                     99999,
                     {{100, 999}, {1, 99}},
                     {{0, 0}, {1, 1}, {50, 50}, {99, 99}, {100, 99}},
                     {"bar 99", "write 999", "write 99", "bar 100"},
                     99},
        // 100 blocks of 1000 and an empty last one, step 1: one bar step per
        // block up to 94, then 95 to 100 around the last block with the waits.
        TransferCase{"Parallel100000",
                     link::kPortParallel,
                     100000,
                     {{100, 1000}, {1, 0}},
                     {{0, 0}, {1, 1}, {93, 93}, {94, 94}, {99, 94}, {100, 97}},
                     {"write 1000", "bar 95", "wait 100", "bar 96", "wait 50", "bar 97", "write 0",
                      "bar 98", "wait 100", "bar 99", "wait 200", "bar 100"},
                     99},
        // 1234 blocks, step 12: a bar step after every 12th block, 94 after
        // block 1128; then the last 567 bytes.
        TransferCase{
            "UsbApi1234567",
            link::kPortUsbApi,
            1234567,
            {{1234, 1000}, {1, 567}},
            {{11, 0}, {12, 1}, {23, 1}, {24, 2}, {1127, 93}, {1128, 94}, {1233, 94}, {1234, 97}},
            {"bar 97", "write 567", "bar 98", "wait 100", "bar 99", "wait 200", "bar 100"},
            99},
        // Under 100 bytes: 100 empty blocks, then the whole file.
        TransferCase{"UsbApi50",
                     link::kPortUsbApi,
                     50,
                     {{100, 0}, {1, 50}},
                     {{0, 0}, {99, 99}, {100, 99}},
                     {"bar 99", "write 0", "write 50", "bar 100"},
                     99},
        // Serial, step 1: the bar never moves until the end.
        TransferCase{"Serial150",
                     link::kPortSerial,
                     150,
                     {{150, 1}},
                     {{0, 0}, {149, 0}},
                     {"write 1", "bar 100"},
                     0},
        // Serial, step 3: one bar step every 2 bytes, 99 after 198 bytes.
        TransferCase{"Serial300",
                     link::kPortSerial,
                     300,
                     {{300, 1}},
                     {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {197, 98}, {198, 99}, {299, 99}},
                     {"write 1", "bar 100"},
                     99}),
    [](const ::testing::TestParamInfo<TransferCase>& info) {
      // Each instance is named after its case, so a failure names the transfer that broke.
      return std::string(info.param.name);
    });

TEST(LargeFilePacingStep, RoundsBlocksOverAHundredHalfToEven) {
  struct Case {
    std::uint64_t blocks;
    std::uint64_t step;
  };
  for (const Case& c :
       {Case{100, 1}, Case{149, 1}, Case{150, 2}, Case{151, 2}, Case{250, 2}, Case{251, 3},
        Case{350, 4}, Case{1234, 12}, Case{1250, 12}, Case{1350, 14}, Case{4194, 42}}) {
    // The step is blocks / 100 rounded half to even. 150 blocks give 1.5, which rounds to 2, and
    // 250 give 2.5, which also rounds to 2. 350 give 3.5, which rounds to 4, and 1250 give 12.5,
    // which rounds to 12. 251 give 2.51, which rounds to 3, and 4194 give 41.94, which rounds to
    // 42.
    EXPECT_EQ(link::LargeFilePacingStep(c.blocks), c.step) << c.blocks << " blocks";
  }
}

TEST_F(FileDownloadTest, TheLargeFileWaitsGoThroughTheLinkClockWhenNoWaitIsGiven) {
  OpenLink(link::kPortParallel);
  const std::uint32_t before = fakes.clock.Now();
  // The quiet observer has no wait. The pauses at the end of a large transfer then go through the
  // link's fake clock instead.
  link::DownloadObserver quiet;
  const link::DownloadResult result = link::DownloadFile(WriteFile(Pattern(100000)), Io(), quiet);
  EXPECT_EQ(result.outcome, DownloadOutcome::kDoneLinkOpen);
  // 450 is the sum of the four waits the Parallel100000 case records: 100, 50, 100 and 200.
  EXPECT_EQ(fakes.clock.Now() - before, 450u);
}

// ---- The ends by link kind ----

TEST_F(FileDownloadTest, ApiModeGetsItsTimeoutsFirstAndIsClosedAfterTheLastBlock) {
  OpenLink(link::kPortUsbApi);
  const std::int32_t handle = LinkState().UsbHandle;
  const std::string h = std::to_string(handle);
  // The writes go through the recording channel; the library sees only the
  // calls around them.
  const link::DownloadResult result = Download(WriteFile(Pattern(3000)));
  EXPECT_EQ(result.outcome, DownloadOutcome::kDoneLinkClosed);
  // Only the timeout call before the transfer and the close after it reach the library. The writes
  // themselves go through the recording channel.
  EXPECT_EQ(fakes.usbApi.Calls(),
            (std::vector<std::string>{"SetUSBTimeouts " + h + " 50 120", "CloseDevice " + h}));
  // After the close the handle is -1 and the port is marked shut. The kind is kept.
  EXPECT_EQ(LinkState().UsbHandle, -1);
  EXPECT_FALSE(LinkState().PortOpen);
  EXPECT_EQ(LinkState().PortKind, link::kPortUsbApi);  // the kind stays
}

TEST_F(FileDownloadTest, PrinterClassModeGetsItsTimeoutsFirstAndIsClosedAfterTheLastBlock) {
  OpenLink(link::kPortUsbPrinter);
  const link::DownloadResult result = Download(WriteFile(Pattern(123456)));
  EXPECT_EQ(result.outcome, DownloadOutcome::kDoneLinkClosed);
  // The printer-class backend shows the same pattern: its timeout is set first, and the printer is
  // closed after the last block.
  EXPECT_EQ(fakes.usbPrinter.Calls(),
            (std::vector<std::string>{"SetPortTimeout 45000 100", "CloseQzUSBPrinter"}));
  EXPECT_EQ(LinkState().UsbHandle, -1);
  EXPECT_FALSE(LinkState().PortOpen);
}

TEST_F(FileDownloadTest, SerialAndParallelLinksStayOpen) {
  // Both kinds reuse one fixture. OpenLink clears the USB call lists each time, so an empty list
  // shows that this download made no USB calls.
  for (int kind : {link::kPortSerial, link::kPortParallel}) {
    SCOPED_TRACE(kind);
    OpenLink(kind);
    EXPECT_EQ(Download(WriteFile(Pattern(700))).outcome, DownloadOutcome::kDoneLinkOpen);
    EXPECT_TRUE(LinkState().PortOpen);
    EXPECT_TRUE(fakes.usbApi.Calls().empty());
    EXPECT_TRUE(fakes.usbPrinter.Calls().empty());
  }
}

// ---- Stops ----

TEST_F(FileDownloadTest, WithoutALinkOnlyTheUsbTimeoutsAreSetAndNothingIsRead) {
  OpenLink(link::kPortUsbApi);
  // With the port marked shut, the result is kNoLink even though the file does not exist. The link
  // is checked before the file is opened, yet the USB timeouts are still set.
  LinkState().PortOpen = false;
  PrinterLink().PutLimitInForce(2000);
  const link::DownloadResult result = Download((folder.path() / "no such file").string());
  EXPECT_EQ(result.outcome, DownloadOutcome::kNoLink);
  EXPECT_EQ(fakes.usbApi.Calls().size(), 1u);
  EXPECT_TRUE(fakes.usbApi.Calls().at(0).starts_with("SetUSBTimeouts"));
  // The write timeout is left at the limit put in force, 2000, and not at the 50000 a finished
  // download leaves.
  EXPECT_EQ(LinkState().WriteTimeoutMs, 2000u);
  EXPECT_EQ(writeCalls, 0);
}

TEST_F(FileDownloadTest, AnEmptyFileSendsNothing) {
  OpenLink(link::kPortSerial);
  const link::DownloadResult result = Download(WriteFile(""));
  // An empty file produces no write and no bar setting at all.
  EXPECT_EQ(result.outcome, DownloadOutcome::kEmptyFile);
  EXPECT_EQ(writeCalls, 0);
  EXPECT_TRUE(bars.empty());
}

TEST_F(FileDownloadTest, AFileThatCannotBeOpenedIsNamedByItsReasonAndNothingIsSent) {
  OpenLink(link::kPortUsbPrinter);
  const link::DownloadResult missing = Download((folder.path() / "gone.bin").string());
  EXPECT_EQ(missing.outcome, DownloadOutcome::kFileNotOpened);
  // The system's error number is passed through: a missing path gives ENOENT.
  EXPECT_EQ(missing.errorNumber, ENOENT);
  const link::DownloadResult folderChosen = Download(folder.path().string());
  EXPECT_EQ(folderChosen.outcome, DownloadOutcome::kFileNotOpened);
  // A folder chosen as the file gives EISDIR. In both cases nothing is sent and the link stays
  // open.
  EXPECT_EQ(folderChosen.errorNumber, EISDIR);
  EXPECT_EQ(writeCalls, 0);
  EXPECT_TRUE(LinkState().PortOpen);
}

TEST_F(FileDownloadTest, AFailedWriteStopsThereAndLeavesTheLinkOpen) {
  struct Case {
    int kind;
    std::size_t size;
    int failingWrite;
    std::uint64_t sentBefore;
  };
  // sentBefore counts the whole blocks written before the failing call. Serial sends 1-byte
  // blocks, so a failure at write 42 leaves 41 bytes. For 5000 bytes over USB API the blocks are
  // 50 bytes, so 6 × 50 = 300. For 250000 bytes the blocks are 1000 bytes, so 119 × 1000 = 119000.
  // Parallel fails on write 101, which is the empty last block, after all 100000 bytes have gone.
  for (const Case& c : {Case{link::kPortSerial, 500, 42, 41}, Case{link::kPortUsbApi, 5000, 7, 300},
                        Case{link::kPortUsbPrinter, 250000, 120, 119000},
                        Case{link::kPortParallel, 100000, 101, 100000}}) {
    SCOPED_TRACE(c.kind);
    OpenLink(c.kind);
    // The fixture is shared by every case, so the call count, failure point and captured bytes are
    // reset before each one.
    writeCalls = 0;
    failAtWrite = c.failingWrite;
    written.clear();
    const std::string bytes = Pattern(c.size);
    const link::DownloadResult result = Download(WriteFile(bytes));
    EXPECT_EQ(result.outcome, DownloadOutcome::kWriteFailed);
    EXPECT_EQ(result.bytesSent, c.sentBefore);
    EXPECT_EQ(written, bytes.substr(0, c.sentBefore));
    EXPECT_EQ(writeCalls, c.failingWrite);  // nothing after the failed one
    EXPECT_TRUE(LinkState().PortOpen);
    // At most one call is allowed on each USB list, the timeout setting. A close after a failure
    // would add a second.
    EXPECT_TRUE(fakes.usbApi.Calls().size() <= 1u) << "no close after a failure";
    EXPECT_TRUE(fakes.usbPrinter.Calls().size() <= 1u) << "no close after a failure";
    fakes.usbApi.ClearCalls();
    fakes.usbPrinter.ClearCalls();
  }
}

TEST_F(FileDownloadTest, AFileShortenedWhileItIsSentStopsWithoutSendingBytesItNoLongerHolds) {
  OpenLink(link::kPortUsbPrinter);
  const std::string bytes = Pattern(200000);
  const std::string path = WriteFile(bytes);
  // Another program cuts the file to 50500 bytes while the tenth block goes.
  onWrite = [&](int call) {
    if (call == 10) std::filesystem::resize_file(path, 50500);
  };
  const link::DownloadResult result = Download(path);
  EXPECT_EQ(result.outcome, DownloadOutcome::kFileEndedEarly);
  EXPECT_EQ(result.errorNumber, 0);
  EXPECT_EQ(result.fileSize, 200000u);
  // Sending stops at the last whole block the shortened file still held: 50000 of its 50500 bytes.
  // The 500-byte tail is not sent. fileSize still reports the size found at the start.
  EXPECT_EQ(result.bytesSent, 50000u);
  EXPECT_EQ(written, bytes.substr(0, 50000));
  EXPECT_TRUE(LinkState().PortOpen);
  // No close follows an early end, so only the timeout call appears.
  EXPECT_EQ(fakes.usbPrinter.Calls(), std::vector<std::string>{"SetPortTimeout 45000 100"});
}

TEST_F(FileDownloadTest, ASerialFileShortenedWhileItIsSentStopsAtItsNewEnd) {
  OpenLink(link::kPortSerial);
  const std::string bytes = Pattern(5000);
  const std::string path = WriteFile(bytes);
  onWrite = [&](int call) {
    // Serial blocks are 1 byte each, so after the cut every remaining byte up to the new 2000-byte
    // end is still sent.
    if (call == 1500) std::filesystem::resize_file(path, 2000);
  };
  const link::DownloadResult result = Download(path);
  EXPECT_EQ(result.outcome, DownloadOutcome::kFileEndedEarly);
  EXPECT_EQ(result.bytesSent, 2000u);
  EXPECT_EQ(written, bytes.substr(0, 2000));
}

}  // namespace
}  // namespace kestra::test
