// Two main windows, each on its own link: hiding one's receive pane, one's
// pause around a dialog and one's exit leave the other window receiving and
// sending, since each window's workers obey only that window's flags.
#include <QAction>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "terminal_fixture.h"

namespace kestra::ui::terminal::testing {
namespace {

// A second window beside the test's, on a link and a recording of its own,
// with its receive pane shown.
struct OtherWindow {
  OtherWindow() : form(recording.Io(line.PrinterLink())) {
    form.show();
    // After the window: its creation marks the link closed, as at start-up.
    line.PrinterLink().SetKind(link::kPortSerial);
    line.PrinterLink().SetOpen(true);
    form.ApplyPortOutcome(form.StatusPanelText(0), TMainForm::LinkReach::kReadsReplies);
    Controls(form).showReceivePaneAction->trigger();
  }

  test::OwnLink line;
  RecordingLink recording;
  TMainForm form;
};

class TwoWindowsTest : public TerminalTest {
 protected:
  // The test's window: a serial link and its receive pane shown.
  TMainForm& MakeReceivingForm() {
    TMainForm& f = MakeForm();
    PrinterLink().SetKind(link::kPortSerial);
    PrinterLink().SetOpen(true);
    LetTheLinkRead();
    Controls(f).showReceivePaneAction->trigger();
    return f;
  }

  // The test's window still shows what its printer says and sends its page.
  void ExpectReceivingAndSending(const std::string& reply) {
    EXPECT_TRUE(form->Workers().ReceiveRunning);
    Controls(*form).clearReceivedButton->click();
    fakeLink.QueueReply(reply);
    EXPECT_TRUE(WaitFor([&] { return PaneText() == reply; })) << PaneText();

    const std::size_t before = fakeLink.Writes().size();
    SetSendText("xy");
    Controls(*form).sendTool->trigger();
    ASSERT_TRUE(WaitFor([&] { return !form->Workers().SendRunning(); }));
    const std::vector<std::string> writes = fakeLink.Writes();
    EXPECT_EQ(std::vector<std::string>(writes.begin() + static_cast<long>(before), writes.end()),
              (std::vector<std::string>{"x", "y"}));
  }
};

TEST_F(TwoWindowsTest, WhatOneWindowDoesLeavesTheOtherReceivingAndSending) {
  struct Case {
    const char* name;
    std::function<void(TMainForm&)> act;
  };
  const Case cases[] = {
      {"hides its receive pane",
       [](TMainForm& other) { Controls(other).showReceivePaneAction->trigger(); }},
      // The device test's dialog hook is empty: the pause and resume around it remain.
      {"pauses around a dialog",
       [](TMainForm& other) { Controls(other).deviceTestAction->trigger(); }},
      {"exits",
       [this](TMainForm& other) {
         prompter.AnswerOk();
         Controls(other).exitAction->trigger();
         EXPECT_FALSE(other.isVisible());
       }},
  };
  MakeReceivingForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      OtherWindow other;
      ASSERT_TRUE(WaitFor([&] { return other.form.Workers().ReceiveWorkerAlive(); }));
      c.act(other.form);
      ExpectReceivingAndSending(c.name);
    }
    // Closing the other window stops only its own workers as well.
    ExpectReceivingAndSending(std::string(c.name) + ", closed");
  }
}

}  // namespace
}  // namespace kestra::ui::terminal::testing
