// WriteData, ReadData and VerifyConnection on the serial kind, over a real
// pseudo-terminal with a test thread playing the printer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "link/link_state.h"
#include "link/serial_channel.h"
#include "link/serial_device.h"
#include "support/own_link.h"
#include "support/pty_peer.h"

namespace kestra::link {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using test::PtyPeer;

constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;
constexpr std::int32_t kFlowSoftware = 0;
constexpr std::int32_t kFlowNone = 2;
// Limits far above what any of these cases needs on a loaded machine, so
// that a call that never returns shows as a failure, not a hung test.
constexpr auto kReturnsWellInTime = std::chrono::seconds(15);

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

class SerialDataPathTest : public ::testing::Test, protected test::OwnLink {
 protected:
  void OpenPort(std::int32_t flow = kFlowNone) {
    ASSERT_TRUE(OpenSerial(PrinterLink(), peer.path(), 115200, 8, 1, flow, 0))
        << PrinterLink().LastSerialError();
  }
  // Waits until bytes the peer sent are queued on the program's side, so the
  // kernel has also acted on any flow-control character sent before them.
  void WaitUntilQueued() {
    for (int i = 0; i < 1000 && peer.SlaveInQueue() <= 0; ++i) usleep(2000);
    ASSERT_GT(peer.SlaveInQueue(), 0);
  }

  PtyPeer peer;
};

TEST_F(SerialDataPathTest, WriteBeforeAnyOpenFails) {
  EXPECT_FALSE(WriteData(PrinterLink(), "A", 1, 1000));
  EXPECT_FALSE(WriteData(PrinterLink(), "", 0, 1000));
}

TEST_F(SerialDataPathTest, EmptyWriteOnAnOpenPortSucceeds) {
  OpenPort();
  EXPECT_TRUE(WriteData(PrinterLink(), "", 0, 0));
  EXPECT_TRUE(WriteData(PrinterLink(), nullptr, 0, 0));
}

TEST_F(SerialDataPathTest, LargeWriteArrivesWholeWhileThePrinterReads) {
  OpenPort();
  const std::string block = Pattern(256 * 1024);
  std::string received;
  std::thread printer([&] { received = peer.ReceiveExactly(block.size()); });
  EXPECT_TRUE(
      WriteData(PrinterLink(), block.data(), static_cast<std::int32_t>(block.size()), 20000));
  EXPECT_EQ(LinkState().WrittenTotal.load(), static_cast<std::int32_t>(block.size()));
  printer.join();
  EXPECT_TRUE(received == block) << "received " << received.size() << " bytes";
}

TEST_F(SerialDataPathTest, WriteFailsInItsLimitWhileThePrinterHoldsXoff) {
  OpenPort(kFlowSoftware);
  ASSERT_TRUE(peer.Send(std::string{kXoff} + "M"));
  WaitUntilQueued();
  EXPECT_EQ(ReadData(PrinterLink()).text, "M");  // the XOFF itself is the kernel's, not data

  const auto start = Clock::now();
  EXPECT_FALSE(WriteData(PrinterLink(), "label", 5, 300));
  EXPECT_GE(Clock::now() - start, milliseconds(290));
  EXPECT_LT(Clock::now() - start, kReturnsWellInTime);
  EXPECT_EQ(peer.Receive(100), "");

  // After XON the line moves again, and nothing of the failed write follows.
  ASSERT_TRUE(peer.Send(std::string{kXon} + "N"));
  WaitUntilQueued();
  EXPECT_EQ(ReadData(PrinterLink()).text, "N");
  EXPECT_TRUE(WriteData(PrinterLink(), "next", 4, 300));
  EXPECT_EQ(peer.ReceiveExactly(4), "next");
}

TEST_F(SerialDataPathTest, CloseDoesNotHangWhileThePrinterHoldsXoff) {
  OpenPort(kFlowSoftware);
  ASSERT_TRUE(peer.Send(std::string{kXoff} + "M"));
  WaitUntilQueued();
  EXPECT_FALSE(WriteData(PrinterLink(), "stuck", 5, 100));
  const auto start = Clock::now();
  EXPECT_TRUE(CloseSerial(PrinterLink()));
  EXPECT_LT(Clock::now() - start, kReturnsWellInTime);
}

TEST_F(SerialDataPathTest, WriteFailsInItsLimitWhenThePrinterStopsReading) {
  OpenPort();
  const std::string block = Pattern(1024 * 1024);  // far more than the terminal buffers
  const auto start = Clock::now();
  EXPECT_FALSE(
      WriteData(PrinterLink(), block.data(), static_cast<std::int32_t>(block.size()), 500));
  EXPECT_GE(Clock::now() - start, milliseconds(490));
  EXPECT_LT(Clock::now() - start, kReturnsWellInTime);
  EXPECT_GT(LinkState().WrittenTotal.load(), 0);
  EXPECT_LT(LinkState().WrittenTotal.load(), static_cast<std::int32_t>(block.size()));
  // A printer that stops reading is still there.
  EXPECT_FALSE(PrinterLink().DeviceLost());
}

TEST_F(SerialDataPathTest, PrinterHangingUpMidWriteFailsTheWriteAtOnce) {
  OpenPort();
  const std::string block = Pattern(1024 * 1024);
  std::thread printer([&] {
    std::this_thread::sleep_for(milliseconds(200));
    peer.HangUp();
  });
  const auto start = Clock::now();
  EXPECT_FALSE(
      WriteData(PrinterLink(), block.data(), static_cast<std::int32_t>(block.size()), 60000));
  EXPECT_LT(Clock::now() - start, kReturnsWellInTime);
  printer.join();
  // The line is gone for good (EIO), as a pulled USB adapter's is.
  EXPECT_TRUE(PrinterLink().DeviceLost());
  EXPECT_EQ(ReadData(PrinterLink()).count, 0);
  EXPECT_TRUE(CloseSerial(PrinterLink()));
}

TEST_F(SerialDataPathTest, OpeningThePortAgainForgetsALostDevice) {
  PrinterLink().NoteDeviceLost();
  OpenPort();
  EXPECT_FALSE(PrinterLink().DeviceLost());
}

// The send worker may be inside a long write and the receive worker inside a
// read when the main thread closes the port (exit, or the port dialog).
TEST_F(SerialDataPathTest, ClosingWakesAWaitingWriteAndAReaderAtOnce) {
  OpenPort();
  const std::string block = Pattern(1024 * 1024);  // the printer reads none of it
  std::atomic<bool> writeResult{true};
  std::atomic<bool> reading{true};
  std::atomic<int> reads{0};
  std::thread sender([&] {
    writeResult =
        WriteData(PrinterLink(), block.data(), static_cast<std::int32_t>(block.size()), 60000);
  });
  std::thread receiver([&] {
    while (reading) {
      ReadData(PrinterLink());
      ++reads;
      std::this_thread::sleep_for(milliseconds(1));
    }
  });
  // Let the write fill the line and start waiting (it has 60 s).
  std::this_thread::sleep_for(milliseconds(300));

  const auto start = Clock::now();
  ASSERT_TRUE(CloseSerial(PrinterLink()));
  LinkState().ComHandle.store(nullptr);
  sender.join();
  EXPECT_LT(Clock::now() - start, kReturnsWellInTime);
  EXPECT_FALSE(writeResult);
  reading = false;
  receiver.join();
  EXPECT_GT(reads.load(), 0);
  OpenPort();  // the device is free again
}

TEST_F(SerialDataPathTest, ReadReturnsAtOnceWithNothingWhenNothingCame) {
  OpenPort();
  const auto start = Clock::now();
  const ReadResult result = ReadData(PrinterLink());
  EXPECT_EQ(result.count, 0);
  EXPECT_EQ(result.text, "");
  EXPECT_LT(Clock::now() - start, milliseconds(1000));
}

TEST_F(SerialDataPathTest, WaitForDataWakesWhenBytesArriveAndWaitsOutAHangUp) {
  OpenPort();
  EXPECT_FALSE(WaitForData(PrinterLink(), 50));  // nothing came
  std::thread printer([&] {
    std::this_thread::sleep_for(milliseconds(20));
    EXPECT_TRUE(peer.Send("OK"));
  });
  // A limit far above the moment the bytes come: the wait ends with them.
  const auto start = Clock::now();
  EXPECT_TRUE(WaitForData(PrinterLink(), 60000));
  EXPECT_LT(Clock::now() - start, kReturnsWellInTime);
  printer.join();
  EXPECT_EQ(ReadData(PrinterLink()).text, "OK");

  // A hung-up line is always "ready" to poll; the wait must not end early
  // with nothing, or a reader looping on it would spin.
  EXPECT_FALSE(PrinterLink().DeviceLost());
  peer.HangUp();
  const auto hungUp = Clock::now();
  EXPECT_FALSE(WaitForData(PrinterLink(), 100));
  // The link's tick counts whole milliseconds, so allow for one of them.
  EXPECT_GE(Clock::now() - hungUp, milliseconds(98));
  // A reader that only waits (the receive worker) learns it from the wait.
  EXPECT_TRUE(PrinterLink().DeviceLost());
}

TEST_F(SerialDataPathTest, MegabyteReplyArrivesWholeOverRepeatedReads) {
  OpenPort();
  const std::string reply = Pattern(1024 * 1024);
  std::thread printer([&] { EXPECT_TRUE(peer.Send(reply, 30000)); });
  std::string received;
  auto lastProgress = Clock::now();
  while (received.size() < reply.size() && Clock::now() - lastProgress < std::chrono::seconds(20)) {
    const ReadResult chunk = ReadData(PrinterLink());
    ASSERT_LE(chunk.count, 450);
    ASSERT_EQ(chunk.text.size(), static_cast<std::size_t>(chunk.count));
    if (chunk.count == 0) {
      std::this_thread::sleep_for(milliseconds(1));
      continue;
    }
    received += chunk.text;
    lastProgress = Clock::now();
  }
  printer.join();
  ASSERT_EQ(received.size(), reply.size());
  EXPECT_TRUE(received == reply) << "bytes lost or reordered";
}

class LinkTestTest : public SerialDataPathTest {
 protected:
  // The printer: waits for the link test command, then answers.
  void AnswerLinkTest(const std::string& answer) {
    printer_ = std::thread([this, answer] {
      const std::string command = peer.ReceiveExactly(2);
      commandSeen_ = command;
      if (!answer.empty()) peer.Send(answer);
    });
  }
  void TearDown() override {
    if (printer_.joinable()) printer_.join();
    SerialDataPathTest::TearDown();
  }
  std::string CommandSeen() {
    printer_.join();
    return commandSeen_;
  }

 private:
  std::thread printer_;
  std::string commandSeen_;
};

TEST_F(LinkTestTest, SucceedsOnAChunkEndingInY) {
  for (const std::string answer : {"Y", "READY"}) {
    OpenPort();
    AnswerLinkTest(answer);
    EXPECT_TRUE(VerifyConnection(PrinterLink())) << answer;
    EXPECT_EQ(CommandSeen(), "\x02k");
    ASSERT_TRUE(LinkState().ComHandle.load());
    EXPECT_EQ(LinkState().ComHandle.load()->InQueue(), 0);
    EXPECT_TRUE(WriteData(PrinterLink(), "A", 1, 2000));
    EXPECT_EQ(peer.ReceiveExactly(1), "A");
  }
}

TEST_F(LinkTestTest, FailsAndClosesThePortWhenTheAnswerIsNotLastOrMissing) {
  // "Y" followed by CR LF does not end in 'Y'; stale input from before the
  // test is thrown away first and never counts.
  struct Case {
    const char* name;
    std::string before;
    std::string answer;
  };
  const Case cases[] = {
      {"Y then CR LF", "", "Y\r\n"},
      {"silent printer", "", ""},
      {"stale Y", "Y", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenPort();
    if (!c.before.empty()) {
      ASSERT_TRUE(peer.Send(c.before));
      WaitUntilQueued();
    }
    AnswerLinkTest(c.answer);
    const auto start = Clock::now();
    EXPECT_FALSE(VerifyConnection(PrinterLink()));
    EXPECT_GE(Clock::now() - start, milliseconds(1090));
    EXPECT_LT(Clock::now() - start, kReturnsWellInTime);
    EXPECT_EQ(CommandSeen(), "\x02k");
    EXPECT_FALSE(LinkState().ComHandle.load());
    EXPECT_FALSE(WriteData(PrinterLink(), "A", 1, 2000));
  }
}

}  // namespace
}  // namespace kestra::link
