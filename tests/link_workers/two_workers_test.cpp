// Two windows' workers side by side, each on its own printer over its own
// pseudo-terminal: what one window does to its flags (pause, exit) stops only
// its own workers, a new one starts with every flag clear, and one window's
// running receive worker does not keep the other window's drain from reading.
// The test thread is the main thread of both.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "fake_window.h"
#include "link/serial_channel.h"
#include "link/workers.h"
#include "main_thread.h"
#include "support/own_link.h"
#include "support/pty_peer.h"

namespace kestra::link {
namespace {

constexpr std::int32_t kFlowNone = 2;

// One window's side: its printer, its link, its controls and its workers.
struct Window {
  explicit Window(MainThread& main)
      : controls(main), workers(line.RealIo(), main.handOver(), controls.Pane(), controls.Page()) {}

  bool Open() {
    if (!OpenSerial(line.PrinterLink(), printer.path(), 115200, 8, 1, kFlowNone, 0)) return false;
    line.PrinterLink().SetKind(kPortSerial);
    line.PrinterLink().SetOpen(true);
    return true;
  }

  test::PtyPeer printer;
  test::OwnLink line;
  FakeWindow controls;
  TerminalWorkers workers;
};

using Flag = std::atomic<bool> TerminalWorkers::*;
const std::pair<const char*, Flag> kFlags[] = {
    {"ReceivePaneShown", &TerminalWorkers::ReceivePaneShown},
    {"ReceiveRunning", &TerminalWorkers::ReceiveRunning},
    {"SendActive", &TerminalWorkers::SendActive},
};

class TwoWorkersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(first.Open()) << first.line.PrinterLink().LastSerialError();
    ASSERT_TRUE(second.Open()) << second.line.PrinterLink().LastSerialError();
  }
  void TearDown() override {
    for (Window* window : {&first, &second}) {
      Exit(*window);
      EXPECT_EQ(window->controls.offMainThread, 0);
    }
  }

  // A window's exit, as far as its workers go.
  void Exit(Window& window) {
    window.workers.ReceiveRunning = false;
    window.workers.SendActive = false;
    window.workers.WaitForAll(main.processEvents());
  }

  MainThread main;
  Window first{main};
  Window second{main};
};

TEST_F(TwoWorkersTest, NewWorkersStartWithEveryFlagClearWhateverOthersHold) {
  for (const auto& [name, flag] : kFlags) first.workers.*flag = true;
  const TerminalWorkers later{second.line.RealIo(), main.handOver(), second.controls.Pane(),
                              second.controls.Page()};
  for (const auto& [name, flag] : kFlags) {
    EXPECT_FALSE(later.*flag) << name;
    EXPECT_FALSE(second.workers.*flag) << name;
  }
}

TEST_F(TwoWorkersTest, PausingOneReceiverLeavesTheOtherReceiving) {
  for (Window* window : {&first, &second}) {
    window->workers.ReceiveRunning = true;
    window->workers.StartReceiveWorker();
  }
  first.workers.ReceiveRunning = false;
  ASSERT_TRUE(main.ServeUntil([&] { return !first.workers.ReceiveWorkerAlive(); }));

  ASSERT_TRUE(second.printer.Send("still here"));
  EXPECT_TRUE(main.ServeUntil([&] { return second.controls.paneText == "still here"; }))
      << second.controls.paneText;
  EXPECT_TRUE(second.workers.ReceiveWorkerAlive());
}

// The first window exits before either send has been handed its page, so its
// send writes nothing; the second's goes out whole.
TEST_F(TwoWorkersTest, ExitOfOneWindowLeavesTheOthersSendAndReceiveRunning) {
  first.controls.pageText = std::string(20000, 'a');
  const std::string secondPage(300, 'b');
  second.controls.pageText = secondPage;
  second.workers.ReceiveRunning = true;
  second.workers.StartReceiveWorker();
  ASSERT_TRUE(first.workers.StartSend());
  ASSERT_TRUE(second.workers.StartSend());

  Exit(first);
  EXPECT_EQ(first.printer.Receive(200), "");

  ASSERT_TRUE(main.ServeUntil([&] { return !second.workers.SendRunning(); }));
  EXPECT_EQ(second.printer.ReceiveExactly(secondPage.size()), secondPage);
  EXPECT_TRUE(second.controls.reports.empty());
  ASSERT_TRUE(second.printer.Send("reply"));
  EXPECT_TRUE(main.ServeUntil([&] { return second.controls.paneText == "reply"; }))
      << second.controls.paneText;
}

// The second window has resumed receiving with its pane hidden: ReceiveRunning
// is set but no worker of its own reads its line, so its drain must.
TEST_F(TwoWorkersTest, OneWindowsReceiverDoesNotKeepTheOthersDrainFromReading) {
  first.workers.ReceiveRunning = true;
  first.workers.StartReceiveWorker();
  second.workers.ReceiveRunning = true;
  ASSERT_TRUE(second.printer.Send("queued"));
  ASSERT_TRUE(main.ServeUntil([&] { return second.printer.SlaveInQueue() >= 6; }));

  second.workers.FlushReceived();
  EXPECT_EQ(second.controls.inserts, std::vector<std::string>{"queued"});
  EXPECT_EQ(second.printer.SlaveInQueue(), 0);
}

}  // namespace
}  // namespace kestra::link
