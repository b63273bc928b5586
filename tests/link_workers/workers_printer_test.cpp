// The workers against the virtual printer: a typed command goes out byte by
// byte, the printer's answer comes back into the receive pane, a printer
// streaming megabytes shows whole, and a printer that hangs up in the middle
// of a send ends it with one message.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "codec/escape_hex.h"
#include "fake_window.h"
#include "link/link_state.h"
#include "link/serial_channel.h"
#include "link/workers.h"
#include "main_thread.h"
#include "sim/virtual_printer.h"
#include "support/own_link.h"

namespace kestra::link {
namespace {

using namespace std::chrono_literals;

constexpr std::int32_t kFlowNone = 2;

class WorkersPrinterTest : public ::testing::Test, protected test::OwnLink {
 protected:
  void SetUp() override {
    ASSERT_TRUE(printer.Running()) << printer.Error();
    ASSERT_TRUE(OpenSerial(PrinterLink(), printer.DevicePath(), 19200, 8, 1, kFlowNone, 0))
        << PrinterLink().LastSerialError();
    LinkState().PortOpen = true;
  }
  void TearDown() override {
    workers.ReceiveRunning = false;
    workers.SendActive = false;
    workers.WaitForAll(main.processEvents());
    EXPECT_EQ(window.offMainThread, 0);
  }

  // The test thread is the main thread: it keeps serving the send worker's
  // hand-overs while it waits for the printer.
  bool ReceivedAtLeast(std::size_t count) {
    return main.ServeUntil([&] { return printer.Received().size() >= count; });
  }

  sim::VirtualPrinter printer;
  MainThread main;
  FakeWindow window{main};
  TerminalWorkers workers{RealIo(), main.handOver(), window.Pane(), window.Page()};
};

TEST_F(WorkersPrinterTest, AVersionQueryTypedOnThePageIsAnsweredIntoThePane) {
  workers.ReceiveRunning = true;
  workers.StartReceiveWorker();
  window.pageText = "<\\x02>v";
  ASSERT_TRUE(workers.StartSend());
  ASSERT_TRUE(ReceivedAtLeast(2));
  EXPECT_EQ(printer.Received(), "\x02v");
  EXPECT_TRUE(main.ServeUntil(
      [&] { return window.paneText.find(printer.Profile().versionText) != std::string::npos; }));
  EXPECT_TRUE(window.reports.empty());
}

TEST_F(WorkersPrinterTest, HexPageArrivesWhole) {
  window.pageText = "01 02 03";
  window.pageHex = true;
  ASSERT_TRUE(workers.StartSend());
  ASSERT_TRUE(main.ServeUntil([&] { return !workers.SendRunning(); }));
  ASSERT_TRUE(ReceivedAtLeast(3));
  EXPECT_EQ(printer.Received(), std::string("\x01\x02\x03"));
}

TEST_F(WorkersPrinterTest, ACrAndItsLfInTwoChunksShowAsTwoEscapes) {
  workers.ReceiveRunning = true;
  workers.StartReceiveWorker();
  ASSERT_TRUE(printer.SendNow("\r"));
  ASSERT_TRUE(main.ServeUntil([&] { return window.paneText == "<\\x0D>"; }));
  ASSERT_TRUE(printer.SendNow("\n"));
  EXPECT_TRUE(main.ServeUntil([&] { return window.paneText == "<\\x0D><\\x0A>"; }));
}

// A printer dumping a long listing as fast as the line goes: every byte
// shows, in order, and the worker takes what the line holds in one batch
// instead of one read's worth per look.
TEST_F(WorkersPrinterTest, AStreamOfMegabytesShowsWholeAndInOrder) {
  struct Case {
    bool hex;
    std::size_t bytes;
  };
  for (const Case c : {Case{false, std::size_t{4} << 20}, Case{true, std::size_t{256} << 10}}) {
    SCOPED_TRACE(c.hex ? "hex view" : "text view");
    window.paneHex = c.hex;
    window.paneText.clear();
    window.inserts.clear();
    workers.ReceiveRunning = true;
    workers.StartReceiveWorker();
    printer.StartStream(0, c.bytes);
    const auto shown = [&] {
      return c.hex ? codec::HexToBytes(codec::NormalizeHex(window.paneText).text)
                   : codec::EscapesToBytes(window.paneText);
    };
    // The pane's text is never shorter than the bytes it shows; decode it
    // only once it is long enough.
    ASSERT_TRUE(main.ServeUntil([&] { return window.paneText.size() >= c.bytes; }, 120s));
    ASSERT_TRUE(main.ServeUntil([&] { return shown().size() >= c.bytes; }, 120s));
    EXPECT_TRUE(shown() == sim::VirtualPrinter::StreamText(0, c.bytes)) << "lost or reordered";
    EXPECT_TRUE(std::any_of(window.inserts.begin(), window.inserts.end(),
                            [](const std::string& insert) { return insert.size() > 450; }));
    workers.ReceiveRunning = false;
    ASSERT_TRUE(main.ServeUntil([&] { return !workers.ReceiveWorkerAlive(); }));
  }
}

TEST_F(WorkersPrinterTest, APrinterHangingUpMidSendEndsItWithOneMessage) {
  window.pageText = std::string(20000, 'L');
  ASSERT_TRUE(workers.StartSend());
  ASSERT_TRUE(ReceivedAtLeast(10));
  printer.HangUp();
  ASSERT_TRUE(main.ServeUntil([&] { return !workers.SendRunning(); }));
  EXPECT_EQ(window.reports, std::vector<SendProblem>{SendProblem::WriteFailed});
  EXPECT_LT(printer.Received().size(), 20000u);
  EXPECT_EQ(window.sendButton, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace kestra::link
