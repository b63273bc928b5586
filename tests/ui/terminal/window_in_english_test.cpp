// The main window built while the English translation is in force: its
// boxes, file dialogs and status texts speak English, each from the context
// its text is marked in (a text looked up in the wrong context would stay
// Chinese). The layout checks cover what the window shows at rest; these
// cover what it says when something happens.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTime>
#include <QToolButton>
#include <functional>
#include <optional>

#include "app/interface_language.h"
#include "terminal_fixture.h"
#include "ui/support/language_under_test.h"

namespace kestra::ui::terminal::testing {
namespace {

using ui::testing::HasChinese;
using ui::testing::PromptKind;

// English window title, the caption for boxes not tied to one action.
const QString kTitle = QStringLiteral("Kestra Barcode Printer Service Tool");
const QString kNotOpen = QStringLiteral("No port is open. Open a port first!");

class WindowInEnglishTest : public TerminalTest {
 protected:
  // The translation is loaded only when the run is not already English; otherwise english_ stays
  // empty and SetUp skips its check.
  WindowInEnglishTest() {
    // Already English when the whole program runs so.
    if (!ui::testing::InEnglish()) english_.emplace(app::InterfaceLanguage::kEnglish);
  }

  void SetUp() override {
    TerminalTest::SetUp();
    if (english_) {
      // Without the translation loaded, every comparison below would fail on Chinese text instead
      // of naming the real cause.
      ASSERT_TRUE(english_->Loaded());
    }
  }

  // Whatever a test made the window say, none of it is Chinese.
  void TearDown() override {
    // Runs before the base TearDown, while the prompter's call record still exists.
    ExpectNoChineseInTheCalls();
    TerminalTest::TearDown();
  }

  // Unlike the utility tests' helper, this does not make the form, so MakeForm must come first.
  void OpenSerialLink() {
    PrinterLink().SetKind(link::kPortSerial);
    PrinterLink().SetOpen(true);
    LetTheLinkRead();
  }

  bool SendFinished() {
    return WaitFor(
        [&] { return !form->Workers().SendRunning() && Controls(*form).sendTool->isEnabled(); });
  }

  // Checks all four texts a call can carry; the request fields are empty for plain boxes.
  void ExpectNoChineseInTheCalls() {
    for (const ui::testing::PromptCall& call : prompter.Calls()) {
      EXPECT_FALSE(HasChinese(call.caption)) << call;
      EXPECT_FALSE(HasChinese(call.text)) << call;
      EXPECT_FALSE(HasChinese(call.request.caption)) << call;
      EXPECT_FALSE(HasChinese(call.request.filter)) << call;
    }
  }

 private:
  // Kept for the fixture's lifetime so the translation stays in force throughout each test.
  std::optional<app::InterfaceTranslation> english_;
};

struct RefusalCase {
  const char* name;
  std::function<void(TMainForm&)> trigger;
  const char* caption;
};

// The calls are cleared per case, so each action must raise exactly one box with its own English
// caption. No case may write to the link.
TEST_F(WindowInEnglishTest, EveryActionWithoutALinkSaysSoInEnglish) {
  const RefusalCase cases[] = {
      {"send", [](TMainForm& f) { Controls(f).sendTool->trigger(); }, "Send"},
      {"device configuration", [](TMainForm& f) { Controls(f).deviceConfigTool->trigger(); },
       "Device Configuration"},
      {"download", [](TMainForm& f) { Controls(f).downloadTool->trigger(); }, "Download File"},
      {"reset", [](TMainForm& f) { Controls(f).resetButton->click(); }, "Reset"},
      {"self-test", [](TMainForm& f) { Controls(f).selfTestButton->click(); }, "Print Self-Test"},
      {"clear fonts", [](TMainForm& f) { Controls(f).clearFontsAction->trigger(); }, "Clear Fonts"},
      {"upgrade", [](TMainForm& f) { Controls(f).upgradeAction->trigger(); }, "Update Firmware"},
  };
  TMainForm& f = MakeForm();
  for (const RefusalCase& c : cases) {
    prompter.ClearCalls();
    c.trigger(f);
    ASSERT_EQ(prompter.Calls().size(), 1u) << c.name;
    EXPECT_EQ(prompter.Calls()[0].caption, QString::fromUtf8(c.caption)) << c.name;
    EXPECT_EQ(prompter.Calls()[0].text, kNotOpen) << c.name;
  }
  EXPECT_TRUE(fakeLink.Writes().empty());
}

TEST_F(WindowInEnglishTest, PagesNameThemselvesAndRefuseBadHexInEnglish) {
  TMainForm& f = MakeForm();
  EXPECT_EQ(Controls(f).pageNumberLabel->text(), QStringLiteral("Page 1 of 20"));
  Controls(f).nextPageAction->trigger();
  EXPECT_EQ(Controls(f).pageNumberLabel->text(), QStringLiteral("Page 2 of 20"));

  // "123" breaks the one-or-two-digit rule and "4G" holds a non-hex character. Both refuse the
  // page change, so the label stays at page 2, and both use the window title as caption.
  Controls(f).sendHexViewCheck->setChecked(true);
  SetSendText("123");
  Controls(f).nextPageAction->trigger();
  SetSendText("4G");
  Controls(f).nextPageAction->trigger();
  ASSERT_EQ(prompter.Calls().size(), 2u);
  EXPECT_EQ(prompter.Calls()[0].text,
            QStringLiteral("Syntax error: type 1 or 2 hex digits per byte"));
  EXPECT_EQ(prompter.Calls()[1].text,
            QStringLiteral("Illegal character, cannot convert: characters must be within "
                           "\"0~F\"!"));
  for (const ui::testing::PromptCall& call : prompter.Calls()) EXPECT_EQ(call.caption, kTitle);
  EXPECT_EQ(Controls(f).pageNumberLabel->text(), QStringLiteral("Page 2 of 20"));
}

TEST_F(WindowInEnglishTest, FileDialogsOfferEnglishFilters) {
  TMainForm& f = MakeForm();
  // Each dialog is cancelled, and only the request it was opened with is checked: one open request
  // with the text filter, one save request for the log.
  prompter.CancelFileDialog();
  Controls(f).openPageAction->trigger();
  prompter.CancelFileDialog();
  Controls(f).sessionLogAction->trigger();
  ASSERT_EQ(prompter.Calls().size(), 2u);
  EXPECT_EQ(prompter.Calls()[0].kind, PromptKind::OpenFile);
  EXPECT_EQ(prompter.Calls()[0].request.filter,
            QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"));
  EXPECT_EQ(prompter.Calls()[1].kind, PromptKind::SaveFile);
  EXPECT_EQ(prompter.Calls()[1].request.caption, QStringLiteral("Communication Log"));
  EXPECT_EQ(prompter.Calls()[1].request.filter,
            QStringLiteral("Log files (*.log)|*.log|All files (*.*)|*.*"));
}

// The send worker words its problems in Chinese (marked in "Link"); the
// window shows them in the interface's language.
TEST_F(WindowInEnglishTest, SendProblemsAreShownInEnglish) {
  // Four sends: an empty page, "4G", "123", and "41 42" with a failing link. Only the
  // illegal-character box is captioned "Send"; the link failure uses the window title.
  TMainForm& f = MakeForm();
  OpenSerialLink();
  Controls(f).sendAction->trigger();
  ASSERT_TRUE(SendFinished());
  Controls(f).sendHexViewCheck->setChecked(true);
  SetSendText("4G");
  Controls(f).sendAction->trigger();
  ASSERT_TRUE(SendFinished());
  SetSendText("123");
  Controls(f).sendAction->trigger();
  ASSERT_TRUE(SendFinished());
  fakeLink.FailFromWrite(2);
  SetSendText("41 42");
  Controls(f).sendAction->trigger();
  ASSERT_TRUE(SendFinished());
  ASSERT_EQ(prompter.Calls().size(), 4u);
  EXPECT_EQ(prompter.Texts(),
            (QStringList{"No data to send", "Illegal character, cannot print",
                         "Syntax error: type 1 or 2 hex digits per byte", "Data send failed"}));
  EXPECT_EQ(prompter.Calls()[1].caption, QStringLiteral("Send"));
  EXPECT_EQ(prompter.Calls()[3].caption, kTitle);
}

TEST_F(WindowInEnglishTest, TheExitQuestionAndTheClockSpeakEnglish) {
  TMainForm& f = MakeForm();
  // The clock reads the injected time, so the status text is fixed. Exit is cancelled so the form
  // stays up after its question.
  f.CurrentTime = [] { return QTime(9, 5, 3); };
  Controls(f).TickClock();
  EXPECT_EQ(f.StatusPanelText(0), QStringLiteral("Port:"));
  EXPECT_EQ(f.StatusPanelText(2), QStringLiteral("  Time: 09:05:03"));
  prompter.AnswerCancel();
  Controls(f).exitAction->trigger();
  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(prompter.Calls()[0].caption, QStringLiteral("Confirm Exit"));
  EXPECT_EQ(prompter.Calls()[0].text,
            QStringLiteral("Exit the Kestra Barcode Printer Service Tool?"));
}

}  // namespace
}  // namespace kestra::ui::terminal::testing
