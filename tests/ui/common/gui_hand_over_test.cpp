// The workers' hand-over: the routine runs on the GUI thread and the worker
// waits for it; handed over from the GUI thread itself it runs at once
// instead of deadlocking.
#include "ui/common/gui_hand_over.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

#include "ui/common/gui_wait.h"

namespace kestra::ui {
namespace {

TEST(GuiHandOver, FromTheGuiThreadRunsDirectly) {
  bool ran = false;
  GuiHandOver()([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(GuiHandOver, FromAWorkerRunsOnTheGuiThreadAndBlocksTheWorker) {
  const link::HandOver handOver = GuiHandOver();
  std::atomic<bool> workerPassed{false};
  bool onGuiThread = false;
  int routineValue = 0;
  int seenByWorker = -1;
  std::thread worker([&] {
    handOver([&] {
      onGuiThread = QThread::currentThread() == qApp->thread();
      // The worker is still inside the hand-over while this runs.
      routineValue = workerPassed.load() ? 1 : 2;
    });
    seenByWorker = routineValue;  // written by the routine before the worker resumed
    workerPassed.store(true);
  });
  while (!workerPassed.load()) WaitMs(10);
  worker.join();
  EXPECT_TRUE(onGuiThread);
  EXPECT_EQ(seenByWorker, 2);
}

// Several workers at once, each waiting for its own routine; the counter is a
// plain int because every routine runs on the GUI thread, one after another.
TEST(GuiHandOver, ServesSeveralWorkersInTurn) {
  const link::HandOver handOver = GuiHandOver();
  int counter = 0;
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&] {
      for (int i = 0; i < 50; ++i) handOver([&] { ++counter; });
      ++finished;
    });
  }
  for (int i = 0; i < 2000 && finished.load() < 4; ++i) WaitMs(10);
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(counter, 200);
}

}  // namespace
}  // namespace kestra::ui
