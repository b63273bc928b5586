// The GUI-thread waits: time passes, timers and hand-overs are served, and
// user input is dropped, not deferred, except in a box opened during the wait.
#include "ui/common/gui_wait.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <stdexcept>
#include <thread>

#include "ui/common/gui_hand_over.h"

namespace kestra::ui {
namespace {

TEST(WaitMs, LastsAtLeastItsTimeAndKeepsTimersRunning) {
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(10);
  QElapsedTimer elapsed;
  elapsed.start();
  WaitMs(200);
  EXPECT_GE(elapsed.elapsed(), 200);
  EXPECT_GT(ticks, 0);
}

TEST(WaitMs, ZeroReturnsAtOnce) {
  QElapsedTimer elapsed;
  elapsed.start();
  WaitMs(0);
  WaitMs(-5);
  EXPECT_LT(elapsed.elapsed(), 1000);
}

// Clicks and keys sent while a wait runs never reach the widgets, neither
// during the wait nor afterwards; after the wait input works again.
TEST(WaitMs, DropsUserInputForItsDuration) {
  QWidget window;
  auto* button = new QPushButton(QStringLiteral("x"), &window);
  auto* edit = new QLineEdit(&window);
  edit->move(0, 40);
  window.show();
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

  QTimer::singleShot(20, &window, [&] {
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClicks(edit, QStringLiteral("abc"));
  });
  WaitMs(150);
  QApplication::processEvents();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(edit->text(), QString());

  QTest::mouseClick(button, Qt::LeftButton);
  QTest::keyClicks(edit, QStringLiteral("abc"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(edit->text(), QStringLiteral("abc"));
}

// The window's close button during an exchange must not start the exit
// while the exchange is still on the stack.
TEST(WaitMs, IgnoresTheCloseButtonMeanwhile) {
  QWidget window;
  window.show();
  QTimer::singleShot(20, &window, [&] { window.windowHandle()->close(); });
  WaitMs(150);
  EXPECT_TRUE(window.isVisible());
  window.windowHandle()->close();
  EXPECT_FALSE(window.isVisible());
}

// A box that a hand-over opens during the wait must be answerable, or the
// worker and the wait would hang together.
TEST(WaitMs, ABoxOpenedDuringTheWaitTakesInput) {
  QWidget window;
  window.show();
  bool accepted = false;
  QTimer::singleShot(20, &window, [&] {
    QDialog box(&window);
    auto* ok = new QPushButton(QStringLiteral("确定"), &box);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    QTimer::singleShot(20, &box, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
    accepted = box.exec() == QDialog::Accepted;
  });
  WaitMs(300);
  EXPECT_TRUE(accepted);
}

TEST(WaitMs, ServesAWorkersHandOver) {
  const link::HandOver handOver = GuiHandOver();
  bool ranOnGuiThread = false;
  std::thread worker(
      [&] { handOver([&] { ranOnGuiThread = QThread::currentThread() == qApp->thread(); }); });
  WaitMs(300);
  worker.join();
  EXPECT_TRUE(ranOnGuiThread);
}

TEST(RunWhileWaiting, RunsTheCallOffTheGuiThreadAndReturnsItsResult) {
  std::thread::id callThread;
  const int result = RunWhileWaitingFor([&] {
    callThread = std::this_thread::get_id();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 42;
  });
  EXPECT_EQ(result, 42);
  EXPECT_NE(callThread, std::this_thread::get_id());
}

TEST(RunWhileWaiting, ServesHandOversAndDropsInputMeanwhile) {
  QWidget window;
  auto* button = new QPushButton(QStringLiteral("x"), &window);
  window.show();
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  const link::HandOver handOver = GuiHandOver();

  const bool handedOver = RunWhileWaitingFor([&] {
    bool ran = false;
    handOver([&] {
      ran = true;
      QTest::mouseClick(button, Qt::LeftButton);
    });
    return ran;
  });
  QApplication::processEvents();
  EXPECT_TRUE(handedOver);
  EXPECT_EQ(clicks, 0);
}

TEST(RunWhileWaiting, PassesAnExceptionBackToTheCaller) {
  EXPECT_THROW(RunWhileWaitingFor([]() -> int { throw std::runtime_error("gone"); }),
               std::runtime_error);
}

TEST(RunWhileWaiting, ACallThatReturnsAtOnceDoesNotHang) {
  for (int i = 0; i < 50; ++i) RunWhileWaiting([] {});
}

}  // namespace
}  // namespace kestra::ui
