// Each link keeps its own port, kind, limit in force and failure texts, so
// the command line's printer threads, each on a link of its own, never see
// one another's; and the data path's report of every transfer to the log in
// force.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "link/access_refusal.h"
#include "link/link.h"
#include "link/port_open.h"
#include "link/serial_channel.h"
#include "link/serial_device.h"
#include "link/transfer_log.h"
#include "support/fake_link_backends.h"

namespace kestra::link {
namespace {

TEST(OwnLinks, LinksOnSeveralThreadsKeepTheirLimitsAndErrorsApart) {
  Link window;
  window.PutLimitInForce(1234);
  window.NoteSerialError("the window's reason");

  std::vector<std::thread> threads;
  std::vector<std::pair<std::uint32_t, std::string>> seen(3);
  for (std::uint32_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&, i] {
      Link own;
      EXPECT_EQ(own.LimitInForce(), 0u) << "a fresh link starts with no limit";
      EXPECT_EQ(own.LastSerialError(), "");
      EXPECT_EQ(own.Backends().clock, InstalledLinkBackends().clock)
          << "a link built without backends runs on the installed ones";
      own.PutLimitInForce(100 * (i + 1));
      own.NoteSerialError("port " + std::to_string(i));
      // Another thread's values never show here.
      std::this_thread::yield();
      seen[i] = {own.LimitInForce(), own.LastSerialError()};
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (std::uint32_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].first, 100 * (i + 1));
    EXPECT_EQ(seen[i].second, "port " + std::to_string(i));
  }
  EXPECT_EQ(window.LimitInForce(), 1234u);
  EXPECT_EQ(window.LastSerialError(), "the window's reason");
}

// A serial backend that refuses every open for lack of permission and notes
// the hint, as the Linux backend does for a port of the group dialout.
class RefusingOpener final : public SerialDeviceOpener {
 public:
  std::unique_ptr<SerialDevice> Open(const std::string& path, std::string& error) override {
    NoteAccessRefusal(path + " belongs to the group dialout");
    error = "Permission denied";
    return nullptr;
  }
};

TEST(OwnLinks, ARefusedOpenLeavesItsHintInTheLinkThatTriedAndNowhereElse) {
  test::FakeLinkBackends fakes;
  RefusingOpener refusing;
  LinkBackends backends;
  fakes.InstallInto(backends);
  backends.serial = &refusing;
  Link refused(backends);
  Link other(backends);

  // A note left over on this thread from an earlier call is not this open's.
  NoteAccessRefusal("stale");
  const OpenResult opened = OpenSerialLink(refused, "/dev/ttyS7", SerialListPositions{}, false);
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().kind, OpenFailureKind::kSerialNotOpened);
  EXPECT_EQ(opened.error().reason, "Permission denied");
  EXPECT_EQ(refused.AccessRefusal(), "/dev/ttyS7 belongs to the group dialout");
  EXPECT_EQ(refused.LastSerialError(), "Permission denied");
  EXPECT_EQ(other.AccessRefusal(), "");
  EXPECT_EQ(TakeAccessRefusal(), "") << "the open took its note";

  // Every open begins by closing, which forgets the refusal.
  CloseCurrentLink(refused);
  EXPECT_EQ(refused.AccessRefusal(), "");
}

class RecordingLog final : public TransferLog {
 public:
  const std::string* KeepPortName(const std::string& name) override {
    std::lock_guard lock(mutex);
    return &names.emplace_back(name);
  }
  void Transfer(const std::string* port, std::int32_t portKind, TransferDirection direction,
                std::string_view bytes, bool written) override {
    std::lock_guard lock(mutex);
    lines.push_back(*port + " " + std::to_string(portKind) +
                    (direction == TransferDirection::kSent ? " TX " : " RX ") + std::string(bytes) +
                    (written ? "" : " failed"));
  }
  std::mutex mutex;
  std::deque<std::string> names;  // pointers into it stay valid as it grows
  std::vector<std::string> lines;
};

TEST(TransferLog, TheDataPathReportsEveryWriteAndEveryReadThatBroughtBytes) {
  test::FakeLinkBackends fakes;
  LinkBackends backends;
  fakes.InstallInto(backends);
  Link printer(backends);
  printer.SetKind(kPortUsbPrinter);
  fakes.usbPrinter.printerCount = 1;
  ASSERT_NE(fakes.usbPrinter.OpenQzUSBPrinter(1), 0);
  RecordingLog log;
  printer.AttachTransferLog(&log, "printer");

  fakes.usbPrinter.QueueReply(test::Reply("0400\r\n"));
  EXPECT_TRUE(WriteData(printer, "\x02Ke1E", 5, 2000));
  EXPECT_EQ(ReadData(printer).text, "0400\r\n");
  ReadData(printer);  // nothing came: no line
  fakes.usbPrinter.QueueWriteResult(0);
  EXPECT_FALSE(WriteData(printer, "A", 1, 2000));
  printer.AttachTransferLog(nullptr);
  WriteData(printer, "B", 1, 2000);

  EXPECT_EQ(log.lines, (std::vector<std::string>{"printer 3 TX \x02Ke1E", "printer 3 RX 0400\r\n",
                                                 "printer 3 TX A failed"}));
}

TEST(TransferLog, LinesFollowTheLinksPortUnlessTheLogNamedThemItself) {
  Link window;
  Link named;
  RecordingLog log;
  window.AttachTransferLog(&log);
  named.AttachTransferLog(&log, "printer");
  window.SetKind(kPortUsbApi);
  window.NoteTransfer(TransferDirection::kSent, "a");  // no port named yet: an empty name
  window.NameTransfers("/dev/ttyUSB0");
  named.NameTransfers("/dev/ttyUSB1");
  window.NoteTransfer(TransferDirection::kSent, "b");
  named.NoteTransfer(TransferDirection::kSent, "c");
  window.NameTransfers("192.0.2.20:9100");
  window.NoteTransfer(TransferDirection::kReceived, "d");
  EXPECT_EQ(window.PortName(), "192.0.2.20:9100");
  // A log attached after the open names the port already open.
  RecordingLog later;
  window.AttachTransferLog(&later);
  window.NoteTransfer(TransferDirection::kSent, "e");

  EXPECT_EQ(log.lines, (std::vector<std::string>{" 2 TX a", "/dev/ttyUSB0 2 TX b", "printer 0 TX c",
                                                 "192.0.2.20:9100 2 RX d"}));
  EXPECT_EQ(later.lines, (std::vector<std::string>{"192.0.2.20:9100 2 TX e"}));
}

// The window starts and stops its session log while the receive worker
// reads: a log replaced under a transferring thread is never written to once
// the attachment returned, so it may be closed right away.
TEST(TransferLog, ALogReplacedWhileAThreadTransfersIsFreeOnceTheCallReturns) {
  Link printer;
  printer.NameTransfers("COM1");
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    while (!stop.load()) printer.NoteTransfer(TransferDirection::kReceived, "Y");
  });
  for (int round = 0; round < 200; ++round) {
    auto log = std::make_unique<RecordingLog>();
    printer.AttachTransferLog(log.get());
    std::this_thread::yield();
    printer.AttachTransferLog(nullptr);
    // Freed here: a transfer still inside it would be a use after free.
    log.reset();
  }
  stop = true;
  worker.join();
}

}  // namespace
}  // namespace kestra::link
