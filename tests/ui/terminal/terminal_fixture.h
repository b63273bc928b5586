// A main window under test: the scripted prompter in force, a link of the
// test's own whose writes are recorded and whose reads are answered from a
// queue, and helpers to read
// the editors as bytes and to wait for the workers.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThread>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "link/clock.h"
#include "link/link_state.h"
#include "link/serial_channel.h"
#include "sim/virtual_printer.h"
#include "support/own_link.h"
#include "ui/common/gui_wait.h"
#include "ui/common/text_boundary.h"
#include "ui/support/main_form_controls.h"
#include "ui/support/scripted_prompter.h"
#include "ui/terminal/main_form.h"

namespace kestra::ui::terminal::testing {

using ui::testing::Controls;

// A link that keeps every write and serves reads from a queue of chunks. Its
// members are touched by the workers' threads, hence the lock.
class RecordingLink {
 public:
  link::LinkIo Io(link::Link& printerLink) {
    link::LinkIo io;
    io.link = &printerLink;
    io.write = [this](const char* data, std::int32_t count, std::uint32_t timeoutMs) {
      std::lock_guard lock(mutex_);
      ++writeCalls_;
      limits_.push_back(timeoutMs);
      if (failAtWrite_ > 0 && writeCalls_ >= failAtWrite_) return false;
      writes_.emplace_back(data, static_cast<std::size_t>(count));
      if (!answer_.empty() && writes_.back() == answerTo_) replies_.push_back(answer_);
      return true;
    };
    io.read = [this] {
      std::lock_guard lock(mutex_);
      link::ReadResult result;
      if (!replies_.empty()) {
        result.text = replies_.front();
        result.count = static_cast<std::int32_t>(result.text.size());
        replies_.pop_front();
      }
      return result;
    };
    io.clock = &link::SystemClock();
    return io;
  }

  void QueueReply(const std::string& chunk) {
    std::lock_guard lock(mutex_);
    replies_.push_back(chunk);
  }
  // The printer's answer to one command, queued each time it is written.
  void AnswerWrite(const std::string& command, const std::string& reply) {
    std::lock_guard lock(mutex_);
    answerTo_ = command;
    answer_ = reply;
  }
  bool RepliesTaken() {
    std::lock_guard lock(mutex_);
    return replies_.empty();
  }
  void FailFromWrite(int call) {
    std::lock_guard lock(mutex_);
    failAtWrite_ = call;
  }
  std::vector<std::string> Writes() {
    std::lock_guard lock(mutex_);
    return writes_;
  }
  // The time limit of every write tried, failed ones included.
  std::vector<std::uint32_t> Limits() {
    std::lock_guard lock(mutex_);
    return limits_;
  }

 private:
  std::mutex mutex_;
  std::deque<std::string> replies_;
  std::vector<std::string> writes_;
  std::vector<std::uint32_t> limits_;
  std::string answerTo_;
  std::string answer_;
  int writeCalls_ = 0;
  int failAtWrite_ = 0;
};

class TerminalTest : public ::testing::Test, protected test::OwnLink {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }

  void TearDown() override {
    if (form) {
      // A window the test did not close: leave no worker behind.
      form.reset();
    }
  }

  TMainForm& MakeForm() {
    form = std::make_unique<TMainForm>(fakeLink.Io(PrinterLink()));
    form->show();
    return *form;
  }

  // What the port dialog's opening of a serial or USB link does to the
  // window: the receive pane's switches and the reading commands work. The
  // window starts with the pane's switches off.
  void LetTheLinkRead() {
    form->ApplyPortOutcome(form->StatusPanelText(0), TMainForm::LinkReach::kReadsReplies);
  }

  std::string SendText() const { return form->SendEditorBytes(); }
  std::string PaneText() const { return form->ReceivePaneBytesText(); }
  void SetSendText(const std::string& bytes) {
    Controls(*form).sendEditor->SetText(ui::BytesToEditorText(bytes));
  }

  QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

  // Serves events until done() holds or a generous time has passed.
  static bool WaitFor(const std::function<bool()>& done, int timeoutMs = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
      if (timer.elapsed() > timeoutMs) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
    }
    return true;
  }

  ui::testing::ScriptedPrompter prompter;
  RecordingLink fakeLink;
  QTemporaryDir folder;
  std::unique_ptr<TMainForm> form;
};

// The window on a real serial link to the virtual printer over a
// pseudo-terminal, opened through the serial channel as the port dialog would.
class PrinterTerminalTest : public TerminalTest {
 protected:
  static constexpr std::int32_t kFlowNone = 2;

  void SetUp() override {
    TerminalTest::SetUp();
    ASSERT_TRUE(printer.Running()) << printer.Error();
    ASSERT_TRUE(link::OpenSerial(PrinterLink(), printer.DevicePath(), 9600, 8, 1, kFlowNone, 0))
        << PrinterLink().LastSerialError();
    form = std::make_unique<TMainForm>(RealIo());
    form->show();
    // After the window: its creation marks the link closed, as at start-up.
    PrinterLink().SetKind(link::kPortSerial);
    PrinterLink().SetOpen(true);
    LetTheLinkRead();
  }

  sim::VirtualPrinter printer;
};

}  // namespace kestra::ui::terminal::testing
