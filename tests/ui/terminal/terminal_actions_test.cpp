// The window's actions on the link, against a recording link: Send with its
// messages and one write per byte, the receive pane fed by the receive worker
// in both views, clear and save, the steps around the dialogs, and exit.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "terminal_fixture.h"
#include "ui/terminal/terminal_texts.h"

namespace kestra::ui::terminal::testing {
namespace {

using ui::testing::PromptKind;

// Caption for messages not tied to one action, such as a failed send or a file error.
const QString kTitle = QString::fromUtf8(texts::kWindowTitle);
// Text given when an action needs an open link and none is open.
const QString kNotOpen = QString::fromUtf8(texts::kPortNotOpen);

class TerminalActionsTest : public TerminalTest {
 protected:
  // Marks the fixture's link as an open serial port and then enables the reading commands.
  // LetTheLinkRead works on the form, so MakeForm must come first.
  void OpenSerialLink() {
    PrinterLink().SetKind(link::kPortSerial);
    PrinterLink().SetOpen(true);
    LetTheLinkRead();
  }
  // A send is over when the worker has stopped and the Send tool is enabled again. The function
  // returns false if WaitFor's time limit runs out first.
  bool SendFinished() {
    return WaitFor(
        [&] { return !form->Workers().SendRunning() && Controls(*form).sendTool->isEnabled(); });
  }
};

// With no link open, Send, device configuration and download each give the not-open text under
// their own caption and write nothing.
TEST_F(TerminalActionsTest, LinkActionsRefuseWithoutALink) {
  TMainForm& f = MakeForm();
  Controls(f).sendTool->trigger();
  Controls(f).deviceConfigTool->trigger();
  Controls(f).downloadTool->trigger();
  ASSERT_EQ(prompter.Calls().size(), 3u);
  const char* captions[] = {texts::kSendCaption, texts::kDeviceSetCaption, texts::kDownloadCaption};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(prompter.Calls()[i].caption, QString::fromUtf8(captions[i]));
    EXPECT_EQ(prompter.Calls()[i].text, kNotOpen);
  }
  EXPECT_TRUE(fakeLink.Writes().empty());
}

// One send: the view, the page bytes and the exact writes expected, with one element per write
// call.
struct SendCase {
  const char* name;
  bool hexView;
  std::string page;
  std::vector<std::string> writes;
};

TEST_F(TerminalActionsTest, SendWritesOneBytePerWrite) {
  // In text view the escape <\x02> is sent as a single byte, and in hex view "01 02 03" gives
  // three bytes.
  const SendCase cases[] = {
      {"text with an escape", false, "<\\x02>v", {"\x02", "v"}},
      {"hex", true, "01 02 03", {"\x01", "\x02", "\x03"}},
  };
  TMainForm& f = MakeForm();
  OpenSerialLink();
  // Writes pile up in the recording link, so each case compares only the writes made after the
  // previous case.
  std::size_t before = 0;
  for (const SendCase& c : cases) {
    Controls(f).sendHexViewCheck->setChecked(c.hexView);
    SetSendText(c.page);
    Controls(f).sendAction->trigger();
    ASSERT_TRUE(SendFinished()) << c.name;
    const std::vector<std::string> writes = fakeLink.Writes();
    EXPECT_EQ(std::vector<std::string>(writes.begin() + static_cast<long>(before), writes.end()),
              c.writes)
        << c.name;
    before = writes.size();
  }
  EXPECT_TRUE(prompter.Calls().empty());
}

// FailFromWrite(3) fails the third write call and every later one. "A" and "B" are recorded, "C"
// fails, and the send stops with one message rather than one per remaining byte.
TEST_F(TerminalActionsTest, FailedByteEndsTheSendWithOneMessage) {
  TMainForm& f = MakeForm();
  OpenSerialLink();
  fakeLink.FailFromWrite(3);
  SetSendText("ABCDE");
  Controls(f).sendTool->trigger();
  ASSERT_TRUE(SendFinished());
  EXPECT_EQ(fakeLink.Writes(), (std::vector<std::string>{"A", "B"}));
  ASSERT_EQ(prompter.Calls().size(), 1u);
  // This failure uses the window title as caption, while the refusals below use the Send caption.
  EXPECT_EQ(prompter.Calls()[0].text, QStringLiteral("数据发送失败"));
  EXPECT_EQ(prompter.Calls()[0].caption, kTitle);
}

// Three refused sends, none of which writes: an empty page, a non-hex character and a three-digit
// group.
TEST_F(TerminalActionsTest, SendMessagesForAnEmptyPageAndBadHex) {
  TMainForm& f = MakeForm();
  OpenSerialLink();
  // A fresh window's page is empty, so this is the empty-page case.
  Controls(f).sendAction->trigger();
  ASSERT_TRUE(SendFinished());
  Controls(f).sendHexViewCheck->setChecked(true);
  SetSendText("4G");
  Controls(f).sendAction->trigger();
  ASSERT_TRUE(SendFinished());
  SetSendText("123");
  Controls(f).sendAction->trigger();
  ASSERT_TRUE(SendFinished());
  EXPECT_TRUE(fakeLink.Writes().empty());
  ASSERT_EQ(prompter.Calls().size(), 3u);
  EXPECT_EQ(prompter.Calls()[0].text, QString::fromUtf8(texts::kNothingToSend));
  EXPECT_EQ(prompter.Calls()[1].text, QStringLiteral("有非法字符,不能打印"));
  EXPECT_EQ(prompter.Calls()[2].text, QStringLiteral("输入语法错误,请连续输入1~2个字符"));
  for (const auto& call : prompter.Calls())
    EXPECT_EQ(call.caption, QString::fromUtf8(texts::kSendCaption));
  // Only the illegal-character refusal is checked for the error icon.
  EXPECT_EQ(prompter.Calls()[1].icon, ui::PromptIcon::Error);
}

// Received chunks are converted one at a time. A CR that ends one chunk and an LF that starts the
// next are not joined into a line break.
TEST_F(TerminalActionsTest, ReceivePaneShowsEachChunkByItself) {
  TMainForm& f = MakeForm();
  OpenSerialLink();
  Controls(f).showReceivePaneTool->trigger();
  EXPECT_TRUE(Controls(f).receivePanel->isVisible());
  EXPECT_TRUE(Controls(f).showReceivePaneAction->isChecked());
  // With a link open, the show button is hidden and the hide button stands in its place.
  EXPECT_FALSE(Controls(f).showReceivePaneTool->isVisible());  // a link is open
  EXPECT_TRUE(Controls(f).hideReceivePaneTool->isVisible());

  // A reply whose CR and LF arrive apart: each batch is converted alone.
  fakeLink.QueueReply("A\r");
  ASSERT_TRUE(WaitFor([&] { return PaneText() == "A<\\x0D>"; })) << PaneText();
  fakeLink.QueueReply("\nB");
  ASSERT_TRUE(WaitFor([&] { return PaneText() == "A<\\x0D><\\x0A>B"; })) << PaneText();

  Controls(f).clearReceivedButton->click();
  EXPECT_TRUE(Controls(f).receiveEditor->toPlainText().isEmpty());
  Controls(f).receiveHexViewCheck->setChecked(true);
  fakeLink.QueueReply("A\r");
  // In hex view each byte becomes a pair plus a space: "A\r" gives "41 0D ".
  ASSERT_TRUE(WaitFor([&] { return PaneText() == "41 0D "; })) << PaneText();
  fakeLink.QueueReply("\nB");
  ASSERT_TRUE(WaitFor([&] { return PaneText() == "41 0D 0A 42 "; })) << PaneText();

  // The view switch converts the pane both ways.
  Controls(f).receiveHexViewCheck->setChecked(false);
  // Switching to text view turns the pairs back into raw bytes, so CR and LF now stand side by
  // side.
  EXPECT_EQ(PaneText(), "A\r\nB");
  Controls(f).receiveHexViewCheck->setChecked(true);
  // Converting the whole pane at once keeps the CR LF pair as a line break, unlike the chunk path
  // above: "A\r\nB" gives "41 ", a break, then "42 ".
  EXPECT_EQ(PaneText(), "41 \r\n42 ");  // a CR LF pair stays a line break

  Controls(f).showReceivePaneAction->trigger();
  EXPECT_FALSE(Controls(f).receivePanel->isVisible());
  // Hiding the pane also stops the receive worker.
  EXPECT_FALSE(f.Workers().ReceiveRunning);
}

// Each save of the pane opens a file dialog. Escapes are written as their bytes and the editor's
// line break as CR LF.
TEST_F(TerminalActionsTest, SavingReceivedDataAsksEachTime) {
  TMainForm& f = MakeForm();
  LetTheLinkRead();
  Controls(f).showReceivePaneAction->trigger();
  Controls(f).receiveEditor->setPlainText(QStringLiteral("OK<\\x0D>\n"));
  // Filter 0 lowers the name and adds ".txt", so "Reply" becomes reply.txt. Filter 1 keeps
  // "reply.bin" as given.
  prompter.ChooseFile(Path("Reply"), 0);
  Controls(f).saveReceivedButton->click();
  prompter.ChooseFile(Path("reply.bin"), 1);
  Controls(f).saveReceivedButton->click();
  for (const char* name : {"reply.txt", "reply.bin"}) {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    // "OK<\x0D>\n" gives "OK", a CR from the escape, then CR LF for the line break.
    EXPECT_EQ(file.readAll().toStdString(), "OK\r\r\n") << name;
  }
  // In hex view the pane's pairs are saved as their bytes.
  Controls(f).receiveHexViewCheck->setChecked(true);
  prompter.ChooseFile(Path("hex.bin"), 1);
  Controls(f).saveReceivedButton->click();
  QFile hex(Path("hex.bin"));
  ASSERT_TRUE(hex.open(QIODevice::ReadOnly));
  // The hex view's pairs save to the same bytes that the text view saved.
  EXPECT_EQ(hex.readAll().toStdString(), "OK\r\r\n");
  // Three saves give three file dialogs and no messages.
  EXPECT_EQ(prompter.Calls().size(), 3u);

  // A file that cannot be created is named with the reason.
  prompter.ChooseFile(Path("missing/reply.bin"), 1);
  Controls(f).saveReceivedButton->click();
  // After four file dialogs and the failure there is a single text, so the dialogs add none.
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts()[0].contains(Path("missing/reply.bin")));
  EXPECT_EQ(prompter.Calls().back().caption, kTitle);
}

// The menu action hides and shows the pane and keeps its text. The toolbar's show button clears
// the pane as it shows it.
TEST_F(TerminalActionsTest, HidingKeepsTheTextShowingFromTheToolBarClearsIt) {
  TMainForm& f = MakeForm();
  LetTheLinkRead();
  Controls(f).showReceivePaneAction->trigger();
  Controls(f).receiveEditor->setPlainText(QStringLiteral("kept"));
  Controls(f).showReceivePaneAction->trigger();
  Controls(f).showReceivePaneAction->trigger();
  EXPECT_EQ(Controls(f).receiveEditor->toPlainText(), QStringLiteral("kept"));
  Controls(f).showReceivePaneAction->trigger();
  Controls(f).showReceivePaneTool->trigger();
  EXPECT_TRUE(Controls(f).receiveEditor->toPlainText().isEmpty());
  // Without an open link the show button stays visible even while the pane is shown.
  EXPECT_TRUE(Controls(f).showReceivePaneTool->isVisible());  // no link open: it stays
}

// The version command "\x02v" is written only when VerifyOnOpen holds. Of the replies tried, only
// "VKTA 1.0" selects the legacy dialog. "VKTB" and lower-case "vkta" select the full one, as does
// a link that was not asked.
TEST_F(TerminalActionsTest, ConfigurationAsksTheVersionOnlyOfAVerifiedSerialLink) {
  struct Case {
    const char* name;
    bool verified;
    std::string reply;
    bool legacy;
  };
  const Case cases[] = {
      {"VKTA printer, verified", true, "VKTA 1.0\r\n", true},
      {"VKTA printer, not verified", false, "VKTA 1.0\r\n", false},
      {"other printer", true, "VKTB 1.0\r\n", false},
      {"lower case", true, "vkta", false},
  };
  TMainForm& f = MakeForm();
  OpenSerialLink();
  for (const Case& c : cases) {
    LinkState().VerifyOnOpen = c.verified;
    // The reply is queued only when "\x02v" is actually written, so in the unverified case nothing
    // is queued for it.
    fakeLink.AnswerWrite("\x02v", c.reply);
    fakeLink.QueueReply("pending");  // what the drain takes first
    std::string chosen;
    f.Dialogs.deviceConfiguration = [&] { chosen = "full"; };
    f.Dialogs.legacyDeviceConfiguration = [&] { chosen = "legacy"; };
    Controls(f).receiveEditor->setPlainText(QStringLiteral("old"));
    const std::size_t before = fakeLink.Writes().size();
    Controls(f).deviceConfigAction->trigger();
    EXPECT_EQ(chosen, c.legacy ? "legacy" : "full") << c.name;
    const std::vector<std::string> writes = fakeLink.Writes();
    if (c.verified) {
      ASSERT_EQ(writes.size(), before + 1) << c.name;
      EXPECT_EQ(writes.back(), "\x02v") << c.name;
    } else {
      EXPECT_EQ(writes.size(), before) << c.name;
    }
    // Every queued chunk, both the stale one and any reply, has been read by the end of the
    // action, even when no query was sent.
    EXPECT_TRUE(fakeLink.RepliesTaken()) << c.name;
    // The configuration action empties the pane, so "old" is gone.
    EXPECT_TRUE(Controls(f).receiveEditor->toPlainText().isEmpty()) << c.name;
  }
  // The receive worker is running again once all cases are done.
  EXPECT_TRUE(f.Workers().ReceiveRunning);
}

// The version query goes to a verified link whose printer can answer: a
// serial port, or a network printer, which speaks on its connection what it
// speaks on its serial port; never to a parallel or USB link.
TEST_F(TerminalActionsTest, ConfigurationAsksTheVersionOfAVerifiedNetworkPrinterToo) {
  struct Case {
    std::int32_t kind;
    bool asked;
  };
  // Network comes both first and last, so the query must be sent again after the kinds that are
  // not asked.
  const Case cases[] = {
      {link::kPortNetwork, true}, {link::kPortSerial, true},      {link::kPortParallel, false},
      {link::kPortUsbApi, false}, {link::kPortUsbPrinter, false}, {link::kPortNetwork, true},
  };
  TMainForm& f = MakeForm();
  OpenSerialLink();
  // The reply answers every "\x02v" write, so each case that is asked finds its reply queued.
  fakeLink.AnswerWrite("\x02v", "VKTA 1.0\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    PrinterLink().SetKind(c.kind);
    LinkState().VerifyOnOpen = true;
    std::string chosen;
    f.Dialogs.deviceConfiguration = [&] { chosen = "full"; };
    f.Dialogs.legacyDeviceConfiguration = [&] { chosen = "legacy"; };
    const std::size_t before = fakeLink.Writes().size();
    Controls(f).deviceConfigAction->trigger();
    EXPECT_EQ(chosen, c.asked ? "legacy" : "full");
    // A kind that is asked gives exactly one write, and any other kind gives none.
    EXPECT_EQ(fakeLink.Writes().size(), before + (c.asked ? 1 : 0));
    EXPECT_TRUE(fakeLink.RepliesTaken());
  }
}

// Every dialog hook runs while the receive worker is paused. Once the dialogs are done the worker
// is set running again and its thread is alive.
TEST_F(TerminalActionsTest, DialogsRunWithTheReceiveWorkerPaused) {
  TMainForm& f = MakeForm();
  OpenSerialLink();
  Controls(f).showReceivePaneTool->trigger();
  ASSERT_TRUE(f.Workers().ReceiveRunning);
  std::vector<std::string> seen;
  // record builds a hook that notes, at the moment the dialog runs, whether the receive flag is
  // set.
  auto record = [&](const char* name) {
    return [&f, &seen, name] {
      seen.push_back(std::string(name) + (f.Workers().ReceiveRunning ? " running" : " paused"));
    };
  };
  f.Dialogs.portSettings = record("port");
  f.Dialogs.fileDownload = record("download");
  f.Dialogs.deviceTest = record("test");
  f.Dialogs.deviceConfiguration = record("config");
  Controls(f).portSettingsAction->trigger();
  Controls(f).downloadAction->trigger();
  Controls(f).deviceTestAction->trigger();
  Controls(f).deviceConfigAction->trigger();
  EXPECT_EQ(seen, (std::vector<std::string>{"port paused", "download paused", "test paused",
                                            "config paused"}));
  EXPECT_TRUE(f.Workers().ReceiveRunning);
  EXPECT_TRUE(WaitFor([&] { return f.Workers().ReceiveWorkerAlive(); }));
}

// When the port dialog leaves an open API-mode USB link, the pane is hidden and unticked and the
// show button comes back.
TEST_F(TerminalActionsTest, PortDialogLeavingAnApiModeUsbLinkHidesThePane) {
  TMainForm& f = MakeForm();
  LetTheLinkRead();
  Controls(f).showReceivePaneAction->trigger();
  f.Dialogs.portSettings = [this] {
    PrinterLink().SetKind(link::kPortUsbApi);
    PrinterLink().SetOpen(true);
  };
  Controls(f).portSettingsTool->trigger();
  EXPECT_FALSE(Controls(f).receivePanel->isVisible());
  EXPECT_FALSE(Controls(f).showReceivePaneAction->isChecked());
  EXPECT_TRUE(Controls(f).showReceivePaneTool->isVisible());
  // Puts the link back to a closed serial port after the checks.
  PrinterLink().SetKind(link::kPortSerial);
  PrinterLink().SetOpen(false);
}

// Cancelling the exit question leaves the window shown, the clock running and the receive worker
// on.
TEST_F(TerminalActionsTest, ExitCancelledChangesNothing) {
  TMainForm& f = MakeForm();
  LetTheLinkRead();
  Controls(f).showReceivePaneAction->trigger();
  prompter.AnswerCancel();
  Controls(f).exitAction->trigger();
  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(prompter.Calls()[0].kind, PromptKind::OkCancel);
  EXPECT_EQ(prompter.Calls()[0].caption, QString::fromUtf8(texts::kExitCaption));
  EXPECT_EQ(prompter.Calls()[0].text, QString::fromUtf8(texts::kExitQuestion));
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(Controls(f).clockTimer->isActive());
  EXPECT_TRUE(f.Workers().ReceiveRunning);
  // Hides the pane again, which stops the receive worker before teardown.
  Controls(f).showReceivePaneAction->trigger();
}

// A confirmed exit hides the window and stops the clock and both workers. The 200-byte send that
// was started just before is stopped with nothing written.
TEST_F(TerminalActionsTest, ExitConfirmedStopsEverythingAndCloses) {
  TMainForm& f = MakeForm();
  OpenSerialLink();
  Controls(f).showReceivePaneAction->trigger();
  SetSendText(std::string(200, 'x'));
  Controls(f).sendTool->trigger();  // a long send still running at exit skips its rest
  prompter.AnswerOk();
  Controls(f).exitAction->trigger();
  EXPECT_FALSE(f.isVisible());
  EXPECT_FALSE(Controls(f).clockTimer->isActive());
  EXPECT_FALSE(f.Workers().ReceiveRunning);
  EXPECT_FALSE(f.Workers().SendActive);
  EXPECT_FALSE(f.Workers().SendRunning());
  EXPECT_FALSE(f.Workers().ReceiveWorkerAlive());
  EXPECT_TRUE(fakeLink.Writes().empty());
}

}  // namespace
}  // namespace kestra::ui::terminal::testing
