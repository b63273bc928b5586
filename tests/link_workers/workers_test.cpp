// The send and receive workers and the input drain, over a real
// pseudo-terminal (the test plays the printer on its far end) and, for the
// other link kinds, over the USB fake. The test thread plays the GUI thread.
#include "link/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "fake_window.h"
#include "link/link_state.h"
#include "link/serial_channel.h"
#include "main_thread.h"
#include "support/fake_usb_libraries.h"
#include "support/own_link.h"
#include "support/pty_peer.h"

namespace kestra::link {
namespace {

using std::chrono::milliseconds;
constexpr std::int32_t kFlowNone = 2;

// The real data path, counting the calls the workers make through it.
struct CountingLink {
  LinkIo Io(Link& link) {
    LinkIo io = RealLinkIo(link);
    io.write = [this, write = io.write](const char* data, std::int32_t count,
                                        std::uint32_t timeoutMs) {
      ++writes;
      if (count != 1) ++multiByteWrites;
      if (writes == failOnWrite) return false;
      if (writes == clearSendActiveOnWrite) *sendActive = false;
      return write(data, count, timeoutMs);
    };
    io.read = [this, read = io.read] {
      ++reads;
      return read();
    };
    return io;
  }
  std::atomic<int> writes{0};
  std::atomic<int> multiByteWrites{0};
  std::atomic<int> reads{0};
  int failOnWrite = -1;
  int clearSendActiveOnWrite = -1;
  // The SendActive of the workers writing through this link, as an exit
  // would clear it.
  std::atomic<bool>* sendActive = nullptr;
};

// The link runs on the installed backends, with a fake API-mode USB library
// for the cases that switch the link to that kind.
LinkBackends WithUsbApi(UsbApiLibrary* usbApi) {
  LinkBackends backends = InstalledLinkBackends();
  backends.usbApi = usbApi;
  return backends;
}

class WorkersTest : public ::testing::Test, protected test::OwnLink {
 protected:
  WorkersTest() : OwnLink(WithUsbApi(&usb)) { counting.sendActive = &workers.SendActive; }

  void SetUp() override {
    ASSERT_TRUE(OpenSerial(PrinterLink(), peer.path(), 115200, 8, 1, kFlowNone, 0))
        << PrinterLink().LastSerialError();
    LinkState().PortKind = kPortSerial;
    LinkState().PortOpen = true;
  }
  void TearDown() override {
    workers.ReceiveRunning = false;
    workers.SendActive = false;
    workers.WaitForAll(main.processEvents());
    EXPECT_EQ(window.offMainThread, 0) << "a worker touched the window off the main thread";
  }

  void SendAndWait() {
    ASSERT_TRUE(workers.StartSend());
    ASSERT_TRUE(main.ServeUntil([&] { return !workers.SendRunning(); }));
  }
  bool PaneShows(const std::string& text) {
    return main.ServeUntil([&] { return window.paneText == text; });
  }

  test::FakeUsbApiLibrary usb;
  test::PtyPeer peer;
  MainThread main;
  FakeWindow window{main};
  CountingLink counting;
  TerminalWorkers workers{counting.Io(PrinterLink()), main.handOver(), window.Pane(),
                          window.Page()};
};

TEST_F(WorkersTest, SendWritesThePageOneBytePerWrite) {
  struct Case {
    const char* page;
    bool hex;
    std::string bytes;
  };
  const Case cases[] = {
      {"01 02 03", true, std::string("\x01\x02\x03")},
      {"<\\x02>v", false, std::string("\x02v")},
      {"0d 0A\r\n41", true, std::string("\x0D\x0A\r\nA")},
      {"A\r\nB", false, std::string("A\r\nB")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    window.pageText = c.page;
    window.pageHex = c.hex;
    counting.writes = 0;
    window.sendButton.clear();
    SendAndWait();
    EXPECT_EQ(peer.ReceiveExactly(c.bytes.size()), c.bytes);
    EXPECT_EQ(counting.writes, static_cast<int>(c.bytes.size()));
    EXPECT_EQ(counting.multiByteWrites, 0);
    EXPECT_EQ(window.sendButton, (std::vector<bool>{false, true}));
    EXPECT_TRUE(window.reports.empty());
    EXPECT_EQ(LinkState().WriteTimeoutMs, 1000u);
  }
}

TEST_F(WorkersTest, SendOfAnEmptyPageWritesNothingAndEnablesSendAgain) {
  SendAndWait();
  EXPECT_EQ(counting.writes, 0);
  EXPECT_EQ(window.sendButton, (std::vector<bool>{false, true}));
  EXPECT_TRUE(window.reports.empty());
  EXPECT_EQ(peer.Receive(200), "");
}

TEST_F(WorkersTest, HexErrorsStopTheSendBeforeAnyWrite) {
  const std::pair<const char*, SendProblem> cases[] = {
      {"01 0G", SendProblem::IllegalHexCharacter},
      {"01 123", SendProblem::HexGroupTooLong},
  };
  window.pageHex = true;
  for (const auto& [page, problem] : cases) {
    window.pageText = page;
    window.reports.clear();
    SendAndWait();
    EXPECT_EQ(window.reports, std::vector<SendProblem>{problem}) << page;
  }
  EXPECT_EQ(counting.writes, 0);
  EXPECT_EQ(peer.Receive(200), "");
}

TEST_F(WorkersTest, AWriteFailingOnTheThirdByteIsReportedOnceAndEndsTheSend) {
  window.pageText = "ABCDEF";
  counting.failOnWrite = 3;
  SendAndWait();
  EXPECT_EQ(peer.ReceiveExactly(2), "AB");
  EXPECT_EQ(peer.Receive(200), "");
  EXPECT_EQ(counting.writes, 3);
  EXPECT_EQ(window.reports, std::vector<SendProblem>{SendProblem::WriteFailed});
  EXPECT_EQ(window.sendButton, (std::vector<bool>{false, true}));
}

// The same over the USB kind, where the library itself refuses the third byte.
TEST_F(WorkersTest, AUsbLinkRefusingTheThirdByteEndsTheSend) {
  usb.AddDevice(0).writeResults = {1, 1, 0};
  LinkState().UsbHandle = usb.OpenDeviceX(0);
  LinkState().PortKind = kPortUsbApi;
  window.pageText = "<\\x02>v12";
  SendAndWait();
  EXPECT_EQ(usb.Written(0).size(), 2u);
  EXPECT_EQ(window.reports, std::vector<SendProblem>{SendProblem::WriteFailed});
  LinkState().PortKind = kPortSerial;
}

TEST_F(WorkersTest, ExitDuringASendSkipsTheRest) {
  window.pageText = std::string(500, 'x');
  counting.clearSendActiveOnWrite = 5;  // exit arrives while the fifth byte goes out
  SendAndWait();
  EXPECT_EQ(counting.writes, 5);
  EXPECT_EQ(peer.ReceiveExactly(5), "xxxxx");
  EXPECT_TRUE(window.reports.empty());
}

// Exit from the main thread while the worker writes: it stops between two
// bytes and the wait for it serves its last hand-over.
TEST_F(WorkersTest, ExitWhileSendingStopsTheWorker) {
  window.pageText = std::string(20000, 'y');
  ASSERT_TRUE(workers.StartSend());
  ASSERT_TRUE(main.ServeUntil([&] { return counting.writes > 10; }));
  workers.SendActive = false;
  workers.WaitForAll(main.processEvents());
  EXPECT_LT(counting.writes, 20000);
  EXPECT_EQ(window.sendButton.back(), true);
}

TEST_F(WorkersTest, ASecondSendWhileOneRunsIsRefused) {
  window.pageText = std::string(2000, 'z');
  ASSERT_TRUE(workers.StartSend());
  EXPECT_FALSE(workers.StartSend());
  workers.SendActive = false;
  ASSERT_TRUE(main.ServeUntil([&] { return !workers.SendRunning(); }));
  window.pageText = "q";
  counting.writes = 0;
  SendAndWait();  // the next Send after it ended runs again
  EXPECT_EQ(counting.writes, 1);
}

TEST_F(WorkersTest, ReceiveWorkerShowsEachChunkByItself) {
  struct Case {
    bool hex;
    std::string first, second;
  };
  const Case cases[] = {
      {false, "<\\x0D>", "<\\x0D><\\x0A>"},
      {true, "0D ", "0D 0A "},
  };
  for (const Case& c : cases) {
    window.paneHex = c.hex;
    window.paneText.clear();
    workers.ReceiveRunning = true;
    workers.StartReceiveWorker();
    ASSERT_TRUE(peer.Send("\r"));
    ASSERT_TRUE(PaneShows(c.first));
    ASSERT_TRUE(peer.Send("\n"));
    ASSERT_TRUE(PaneShows(c.second));
    workers.ReceiveRunning = false;
    ASSERT_TRUE(main.ServeUntil([&] { return !workers.ReceiveWorkerAlive(); }));
  }
}

TEST_F(WorkersTest, ReceiveWorkerShowsAReplyInEscapesAndHex) {
  const std::string reply = std::string("\x02VER 1.0\r\n\xB0\xA1", 12);
  window.paneHex = false;
  workers.ReceiveRunning = true;
  workers.StartReceiveWorker();
  ASSERT_TRUE(peer.Send(reply));
  EXPECT_TRUE(PaneShows(std::string("<\\x02>VER 1.0\r\n\xB0\xA1")));
  window.paneHex = true;
  window.paneText.clear();
  ASSERT_TRUE(peer.Send("A\x01"));
  EXPECT_TRUE(PaneShows("41 01 "));
}

TEST_F(WorkersTest, AReceiveWorkerStartedWhileReceiveRunningIsFalseEndsAtOnce) {
  workers.StartReceiveWorker();
  EXPECT_TRUE(main.ServeUntil([&] { return !workers.ReceiveWorkerAlive(); }));
  EXPECT_EQ(counting.reads, 0);
}

TEST_F(WorkersTest, PausingTheReceiverEndsItAfterItsCurrentPoll) {
  workers.ReceiveRunning = true;
  workers.StartReceiveWorker();
  ASSERT_TRUE(main.ServeUntil([&] { return counting.reads > 0; }));
  workers.ReceiveRunning = false;
  ASSERT_TRUE(main.ServeUntil([&] { return !workers.ReceiveWorkerAlive(); }));
  const int readsAtEnd = counting.reads;
  ASSERT_TRUE(peer.Send("late"));
  main.ServeFor(milliseconds(300));
  EXPECT_EQ(counting.reads, readsAtEnd);
  EXPECT_EQ(window.paneText, "");
}

TEST_F(WorkersTest, FlushReceivedShowsEverythingQueuedAsItIsOrInHex) {
  std::string pending;
  for (int i = 0; i < 1000; ++i) pending += static_cast<char>(i % 7 == 0 ? '\r' : 'a' + i % 26);
  ASSERT_TRUE(peer.Send(pending));
  ASSERT_TRUE(main.ServeUntil([&] { return peer.SlaveInQueue() >= 1000; }));
  workers.FlushReceived();
  ASSERT_EQ(window.inserts.size(), 1u);
  EXPECT_EQ(window.inserts[0], pending);  // over 450 bytes: several reads, none lost
  EXPECT_EQ(peer.SlaveInQueue(), 0);

  window.paneHex = true;
  ASSERT_TRUE(peer.Send("\x02k"));
  ASSERT_TRUE(main.ServeUntil([&] { return peer.SlaveInQueue() >= 2; }));
  workers.FlushReceived();
  EXPECT_EQ(window.inserts.back(), "02 6B ");
}

TEST_F(WorkersTest, FlushReceivedOnUsbOrParallelReadsNothingAndOnlyClearsTheSelection) {
  for (const std::int32_t kind : {kPortParallel, kPortUsbApi, kPortUsbPrinter}) {
    LinkState().PortKind = kind;
    window.inserts.clear();
    workers.FlushReceived();
    EXPECT_EQ(window.inserts, std::vector<std::string>{""}) << kind;
  }
  EXPECT_EQ(counting.reads, 0);
}

// Reset and self-test drain without pausing the receiver; the worker that
// runs then shows the bytes, and the drain leaves them to it.
TEST_F(WorkersTest, FlushReceivedLeavesTheInputToARunningReceiver) {
  workers.ReceiveRunning = true;
  workers.StartReceiveWorker();
  ASSERT_TRUE(peer.Send("OK"));
  workers.FlushReceived();
  EXPECT_EQ(window.inserts.front(), "");
  EXPECT_TRUE(PaneShows("OK"));
}

// A window that shows received text at the screen's pace keeps a backlog;
// while it is over its limit the worker leaves the bytes in the line.
TEST_F(WorkersTest, AReceiverHoldsOffReadingWhileTheWindowsBacklogIsFull) {
  workers.ReceiveBacklog.SetLimit(100);
  workers.ReceiveBacklog.Update(100);
  workers.ReceiveRunning = true;
  workers.StartReceiveWorker();
  ASSERT_TRUE(peer.Send("held"));
  main.ServeFor(milliseconds(300));
  EXPECT_EQ(counting.reads, 0);
  EXPECT_EQ(window.paneText, "");

  workers.ReceiveBacklog.Update(99);
  EXPECT_TRUE(PaneShows("held"));
}

TEST_F(WorkersTest, AReceiverWaitingForTheBacklogStillEndsWithinAPoll) {
  workers.ReceiveBacklog.SetLimit(1);
  workers.ReceiveBacklog.Update(1);
  workers.ReceiveRunning = true;
  workers.StartReceiveWorker();
  main.ServeFor(milliseconds(50));
  workers.ReceiveRunning = false;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(main.ServeUntil([&] { return !workers.ReceiveWorkerAlive(); }));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(counting.reads, 0);
}

// The worker hands its batches to the pane's receive step when the window
// has one, converted as for insert; the drain keeps using insert.
TEST_F(WorkersTest, BatchesGoToTheReceiveStepAndTheDrainToInsert) {
  std::vector<std::string> received;
  ReceivePane pane = window.Pane();
  pane.receive = [&](const std::string& text) {
    window.Note();
    received.push_back(text);
  };
  TerminalWorkers paced{counting.Io(PrinterLink()), main.handOver(), pane, window.Page()};
  window.paneHex = true;
  paced.ReceiveRunning = true;
  paced.StartReceiveWorker();
  ASSERT_TRUE(peer.Send("\x1B@"));
  ASSERT_TRUE(main.ServeUntil([&] { return !received.empty(); }));
  EXPECT_EQ(received, std::vector<std::string>{"1B 40 "});
  EXPECT_TRUE(window.inserts.empty());
  paced.ReceiveRunning = false;
  paced.WaitForAll(main.processEvents());

  ASSERT_TRUE(peer.Send("OK"));
  ASSERT_TRUE(main.ServeUntil([&] { return peer.SlaveInQueue() >= 2; }));
  paced.FlushReceived();
  EXPECT_EQ(window.inserts, std::vector<std::string>{"4F 4B "});
}

}  // namespace
}  // namespace kestra::link
