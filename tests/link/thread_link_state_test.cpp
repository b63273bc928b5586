// A link record of a thread's own: what the command line's printer threads
// run on, while the window keeps the process-wide record; and the data path's
// report of every transfer to the log in force.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "link/link_state.h"
#include "link/serial_channel.h"
#include "link/transfer_log.h"
#include "support/fake_link_backends.h"

namespace kestra::link {
namespace {

// While a ThreadLinkState lives, LinkState() on that thread returns the thread's own record
// instead of the process record.
TEST(ThreadLinkState, EachThreadSeesItsOwnRecordAndTheProcessRecordStaysAsItWas) {
  // The reset clears what earlier tests left, then the process record gets values that no thread
  // may see.
  ResetLinkState();
  LinkState().WriteTimeoutMs = 1234;
  NoteSerialError("the window's reason");
  LinkStateRecord* const processRecord = &LinkState();

  std::vector<std::thread> threads;
  // Each slot is written only by its own thread and read only after the joins, so it needs no
  // lock.
  std::vector<std::pair<std::uint32_t, std::string>> seen(3);
  for (std::uint32_t i = 0; i < seen.size(); ++i) {
    // i is captured by value, so thread 0 stores 100, thread 1 stores 200 and thread 2 stores 300.
    threads.emplace_back([&, i] {
      ThreadLinkState own;
      EXPECT_TRUE(ThreadHasOwnLinkState());
      EXPECT_NE(&LinkState(), processRecord);
      EXPECT_EQ(LinkState().WriteTimeoutMs, 0u) << "a fresh record starts empty";
      EXPECT_EQ(Backends().clock, processRecord->backends.clock)
          << "a thread's record runs on the installed backends";
      LinkState().WriteTimeoutMs = 100 * (i + 1);
      LinkState().PortKind = kPortSerial;
      NoteSerialError("port " + std::to_string(i));
      // Another thread's values never show here.
      std::this_thread::yield();
      seen[i] = {LinkState().WriteTimeoutMs.load(), LastSerialError()};
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (std::uint32_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].first, 100 * (i + 1));
    EXPECT_EQ(seen[i].second, "port " + std::to_string(i));
  }
  // The joins are done and the threads' records are gone, so the main thread again reads the
  // process record unchanged.
  EXPECT_FALSE(ThreadHasOwnLinkState());
  EXPECT_EQ(&LinkState(), processRecord);
  EXPECT_EQ(LinkState().WriteTimeoutMs, 1234u);
  EXPECT_EQ(LastSerialError(), "the window's reason");
  ResetLinkState();
}

// Each reported transfer becomes one line: "TX " or "RX ", then the bytes, then " failed" when
// written is false. A mutex guards the lines in case the data path reports from several threads.
class RecordingLog final : public TransferLog {
 public:
  void Transfer(TransferDirection direction, std::string_view bytes, bool written) override {
    std::lock_guard lock(mutex);
    lines.push_back((direction == TransferDirection::kSent ? "TX " : "RX ") + std::string(bytes) +
                    (written ? "" : " failed"));
  }
  std::mutex mutex;
  std::vector<std::string> lines;
};

TEST(TransferLog, TheDataPathReportsEveryWriteAndEveryReadThatBroughtBytes) {
  ResetLinkState();
  test::FakeLinkBackends fakes;
  fakes.InstallInto(Backends());
  LinkState().PortKind = kPortUsbPrinter;
  fakes.usbPrinter.printerCount = 1;
  ASSERT_NE(fakes.usbPrinter.OpenQzUSBPrinter(1), 0);
  RecordingLog log;
  SetTransferLog(&log);

  // The reply is queued before the write so that the first read returns it.
  fakes.usbPrinter.QueueReply(test::Reply("0400\r\n"));
  EXPECT_TRUE(WriteData("\x02Ke1E", 5));
  EXPECT_EQ(ReadData().text, "0400\r\n");
  ReadData();  // nothing came: no line
  // The queued result makes the next write take no bytes, so WriteData returns false and the log
  // shows " failed".
  fakes.usbPrinter.QueueWriteResult(0);
  EXPECT_FALSE(WriteData("A", 1));
  // With no log in force, the write of "B" leaves no line, so exactly three lines are expected.
  SetTransferLog(nullptr);
  WriteData("B", 1);

  EXPECT_EQ(log.lines, (std::vector<std::string>{"TX \x02Ke1E", "RX 0400\r\n", "TX A failed"}));
  ResetLinkState();
}

}  // namespace
}  // namespace kestra::link
