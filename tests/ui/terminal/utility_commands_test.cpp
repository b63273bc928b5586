// The one-click printer commands, driven through their buttons and menu
// items: what reaches the printer (the virtual printer over a pseudo-terminal,
// or the fake USB library), what the boxes say and under which caption, and
// the receive worker running again after every query.
#include <QAction>
#include <QElapsedTimer>
#include <QToolButton>
#include <chrono>
#include <functional>

#include "link/serial_channel.h"
#include "link/usb_calls.h"
#include "sim/virtual_printer.h"
#include "support/fake_link_backends.h"
#include "terminal_fixture.h"

namespace kestra::ui::terminal::testing {
namespace {

using namespace std::chrono_literals;
using ui::testing::PromptCall;
using ui::testing::PromptKind;

// Exact refusal text for a command fired with no link open. NoLink and the loop after a USB reset
// both compare against it, so a change to the window's wording must be made here too.
const QString kPortNotOpen = QStringLiteral("端口没有打开,请先打开端口!");
// Expected bytes of the upgrade command. The fake-link test compares them as one whole write, and
// CommandBytesAtThePrinter compares them as the printer's entire received stream.
const std::string kUpgradeCmd = "\x02!\xAA\x55\xA5\x5A\r";

using Trigger = std::function<void(TMainForm&)>;

// One way to fire an action, plus the caption every box it raises must carry. name serves as the
// gtest parameter name through NameOf, so it may hold only letters and digits.
// CommandBytesAtThePrinter also compares it with "Upgrade" to decide whether a download dialog is
// expected.
struct Command {
  const char* name;
  Trigger trigger;
  QString caption;
};

// Every command by its menu item, and the three queries and the toolbar
// commands by their buttons as well.
const Command kReset{"Reset", [](TMainForm& f) { Controls(f).resetButton->click(); }, "复位"};
// A menu variant carries the same caption as its button, so the caption depends on the action and
// not on how it was fired.
const Command kResetMenu{"ResetMenu", [](TMainForm& f) { Controls(f).resetAction->trigger(); },
                         "复位"};
const Command kSelfTest{"SelfTest", [](TMainForm& f) { Controls(f).selfTestButton->click(); },
                        "打印自检页"};
const Command kSelfTestMenu{
    "SelfTestMenu", [](TMainForm& f) { Controls(f).selfTestAction->trigger(); }, "打印自检页"};
const Command kVersion{"Version", [](TMainForm& f) { Controls(f).versionButton->click(); },
                       "查询版本号"};
const Command kVersionMenu{
    "VersionMenu", [](TMainForm& f) { Controls(f).versionAction->trigger(); }, "查询版本号"};
const Command kFontList{"FontList", [](TMainForm& f) { Controls(f).fontListButton->click(); },
                        "查询字库"};
const Command kFontListMenu{
    "FontListMenu", [](TMainForm& f) { Controls(f).fontListAction->trigger(); }, "查询字库"};
const Command kGraphicsList{
    "GraphicsList", [](TMainForm& f) { Controls(f).graphicsListButton->click(); }, "查询位图"};
const Command kGraphicsListMenu{"GraphicsListMenu",
                                [](TMainForm& f) { Controls(f).graphicsListAction->trigger(); },
                                "查询位图"};
// Clear fonts and upgrade exist here only as menu actions; no button form is defined for them.
const Command kClearFonts{
    "ClearFonts", [](TMainForm& f) { Controls(f).clearFontsAction->trigger(); }, "清空字库"};
const Command kUpgrade{"Upgrade", [](TMainForm& f) { Controls(f).upgradeAction->trigger(); },
                       "升级程序"};

// The seven menu-fired commands, all refused in turn after a USB reset. Button variants are left
// out because each duplicates a menu action's caption.
const std::vector<Command> kEveryMenuItem = {kResetMenu,    kSelfTestMenu,     kVersionMenu,
                                             kFontListMenu, kGraphicsListMenu, kClearFonts,
                                             kUpgrade};

// gtest parameter-name generators must return std::string, hence the copy out of the const char*.
std::string NameOf(const Command& command) {
  return command.name;
}

// Forwards to the scripted prompter and, as each box comes up, runs a
// routine that notes what the test wants to know at that moment.
class ObservingPrompter final : public ui::Prompter {
 public:
  // Installs itself as the active prompter and keeps whatever was active before; the destructor
  // puts that one back. Instances must therefore be destroyed in reverse order of creation, and
  // the scripted prompter passed in must outlive this object.
  ObservingPrompter(ui::testing::ScriptedPrompter& script, std::function<void()> observe)
      : script_(script), observe_(std::move(observe)), previous_(ui::SetActivePrompter(this)) {}
  ~ObservingPrompter() override { ui::SetActivePrompter(previous_); }

  // observe_ runs before the call is forwarded, so the observer sees the program's state at the
  // moment the box comes up, before the scripted answer is returned. The clear-fonts test counts
  // writes at each box this way, and UsbReset times the first box the same way.
  void ShowMessage(const QString& caption, const QString& text, ui::PromptIcon icon) override {
    observe_();
    script_.ShowMessage(caption, text, icon);
  }
  bool AskOkCancel(const QString& caption, const QString& text, ui::PromptIcon icon) override {
    observe_();
    return script_.AskOkCancel(caption, text, icon);
  }
  // The file choosers are forwarded without calling observe_; only message and OK/Cancel boxes are
  // observed.
  std::optional<ui::FileChoice> ChooseFileToOpen(const ui::FileChoiceRequest& r) override {
    return script_.ChooseFileToOpen(r);
  }
  std::optional<ui::FileChoice> ChooseFileToSave(const ui::FileChoiceRequest& r) override {
    return script_.ChooseFileToSave(r);
  }

 private:
  // Held by reference: the scripted prompter keeps the queued answers and the call record, so
  // prompter.Calls() in a test still lists every box seen through this wrapper.
  ui::testing::ScriptedPrompter& script_;
  std::function<void()> observe_;
  ui::Prompter* previous_;
};

// ---- Against a link that records writes and answers from a script ----

class UtilityCommandsTest : public TerminalTest {
 protected:
  // Marks the link as an open serial port without opening a device, so a command's writes are
  // recorded by fakeLink. The form is made first.
  void OpenFakeLink() {
    MakeForm();
    PrinterLink().SetKind(link::kPortSerial);
    PrinterLink().SetOpen(true);
    LetTheLinkRead();
  }
  // Asserts that the receive worker is alive before any command runs. Without that, a later
  // Receiving() check could not tell "restarted" from "never started".
  void ShowReceivePane() {
    Controls(*form).showReceivePaneTool->trigger();
    ASSERT_TRUE(form->Workers().ReceiveWorkerAlive());
  }
  // Both the flag and a live worker are required: a query pauses receiving to read its own reply,
  // and this checks that it was truly started again.
  bool Receiving() {
    return form->Workers().ReceiveRunning && form->Workers().ReceiveWorkerAlive();
  }
};

struct NoLinkCase {
  Command command;
  std::uint32_t limitAfter;  // WriteTimeoutMs afterwards; 777 is what was there
};

class NoLink : public UtilityCommandsTest, public ::testing::WithParamInterface<NoLinkCase> {};

// The limit is set to 777 first so the test can tell which commands change it before their link
// check. Reset leaves 777; every other command leaves its own value even though it is refused.
TEST_P(NoLink, ReportsThePortClosedUnderTheActionsCaptionAndSendsNothing) {
  MakeForm();
  PrinterLink().PutLimitInForce(777);
  GetParam().command.trigger(*form);
  // A refusal is exactly one plain message, never a question.
  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(prompter.Calls()[0].kind, PromptKind::Message);
  EXPECT_EQ(prompter.Calls()[0].caption, GetParam().command.caption);
  EXPECT_EQ(prompter.Calls()[0].text, kPortNotOpen);
  EXPECT_TRUE(fakeLink.Writes().empty());
  // The limit set before the link check stays set; reset sets it only after.
  EXPECT_EQ(PrinterLink().LimitInForce(), GetParam().limitAfter);
}

// kReset expects 777 unchanged, kClearFonts expects 3000 and kUpgrade 8000, all with no write
// made.
INSTANTIATE_TEST_SUITE_P(Commands, NoLink,
                         ::testing::Values(NoLinkCase{kReset, 777}, NoLinkCase{kSelfTest, 2000},
                                           NoLinkCase{kVersion, 2000}, NoLinkCase{kFontList, 2000},
                                           NoLinkCase{kGraphicsList, 2000},
                                           NoLinkCase{kClearFonts, 3000},
                                           NoLinkCase{kUpgrade, 8000}),
                         [](const auto& info) { return NameOf(info.param.command); });

struct WriteFailureCase {
  Command command;
  int okAnswers;      // questions answered OK before the write
  QStringList texts;  // every box, in order
};

class WriteFails : public UtilityCommandsTest,
                   public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(WriteFails, ShowsTheActionsOwnWordingAndReceivingGoesOn) {
  const WriteFailureCase& c = GetParam();
  OpenFakeLink();
  ShowReceivePane();
  bool downloadOpened = false;
  // The download dialog is replaced by a flag, so an upgrade whose write failed can be shown not
  // to open it.
  form->Dialogs.fileDownload = [&] { downloadOpened = true; };
  // Writes fail from the first one on. The test then expects Writes() to be empty, so a failed
  // write is not recorded.
  fakeLink.FailFromWrite(1);
  // Clear fonts and upgrade each ask one question before writing; it is answered OK so the command
  // reaches its write.
  for (int i = 0; i < c.okAnswers; ++i) prompter.AnswerOk();

  c.command.trigger(*form);

  EXPECT_EQ(prompter.Texts(), c.texts);
  for (const PromptCall& call : prompter.Calls()) EXPECT_EQ(call.caption, c.command.caption);
  EXPECT_TRUE(Receiving());
  EXPECT_TRUE(PrinterLink().IsOpen());
  // After a failed write the reset button is still enabled, so the command does not leave the
  // controls locked.
  EXPECT_TRUE(Controls(*form).resetButton->isEnabled());
  EXPECT_FALSE(downloadOpened);
  EXPECT_TRUE(fakeLink.Writes().empty());
}

// Two failure wordings exist: font list and reset use one, and version, graphics list, self-test,
// clear fonts and upgrade the other. Clear fonts shows its question, its warning and then the
// failure, so the warning comes before the write.
INSTANTIATE_TEST_SUITE_P(
    Commands, WriteFails,
    ::testing::Values(
        WriteFailureCase{kVersion, 0, {"发送数据失败"}},
        WriteFailureCase{kFontList, 0, {"数据发送失败!"}},
        WriteFailureCase{kGraphicsList, 0, {"发送数据失败"}},
        WriteFailureCase{kSelfTest, 0, {"发送数据失败"}},
        WriteFailureCase{kReset, 0, {"数据发送失败!"}},
        WriteFailureCase{
            kClearFonts,
            1,
            {"你确定清空所有字库吗?如果清空,打印机将不能工作,除非重新下载打印机内部字体!",
             "清空字库大约需要10分钟的时间,在这段时间中,请不要进行任何操作!", "发送数据失败"}},
        WriteFailureCase{
            kUpgrade, 1, {"你将升级打印机监控程序,并且请检查打印机型号是否正确!", "发送数据失败"}}),
    [](const auto& info) { return NameOf(info.param.command); });

// sent is the single write expected, reply is what the fake link answers to it, and shown is the
// resulting box text.
struct ReplyCase {
  Command command;
  std::string sent;
  std::string reply;
  QString shown;
};

class Replies : public UtilityCommandsTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(Replies, ShowTheTextUpToItsFirstNulAndLeaveThePaneAlone) {
  const ReplyCase& c = GetParam();
  OpenFakeLink();
  ShowReceivePane();
  // The reply is tied to that exact write; RepliesTaken() later checks that the command itself
  // read it.
  fakeLink.AnswerWrite(c.sent, c.reply);

  c.command.trigger(*form);

  EXPECT_EQ(fakeLink.Writes(), std::vector<std::string>{c.sent});
  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(prompter.Calls()[0].caption, c.command.caption);
  EXPECT_EQ(prompter.Calls()[0].text, c.shown);
  EXPECT_TRUE(fakeLink.RepliesTaken());
  EXPECT_TRUE(Receiving());
  // An empty pane shows that the reply went to the query and not to the receive worker, which was
  // paused while the query read.
  EXPECT_EQ(PaneText(), "");  // the worker did not take the reply
}

// std::string(ptr, len) is needed because the plain literal constructor would stop at the first
// NUL. For example, the 12-byte version reply is cut at its first NUL, leaving the prefix plus
// "VKTA 1.07". "LOGO\0LOGO2", 10 bytes long, shows only "LOGO".
INSTANTIATE_TEST_SUITE_P(
    Queries, Replies,
    ::testing::Values(
        ReplyCase{kVersion, "\x02v", std::string("VKTA 1.07\0\0\xff", 12), "版本号是:VKTA 1.07"},
        ReplyCase{kVersionMenu, "\x02v", "V3", "版本号是:V3"},
        // GBK text, CR LF as a line break.
        ReplyCase{kFontList, "\x02WF", "\xd7\xd6\xbf\xe2 000\r\n001", "字库 000\n001"},
        ReplyCase{kGraphicsListMenu, "\x02WG", std::string("LOGO\0LOGO2", 10), "LOGO"}),
    [](const auto& info) { return NameOf(info.param.command); });

// With no reply there is no box, yet each query still makes its one write, in order, and receiving
// resumes after each.
TEST_F(UtilityCommandsTest, AQueryWithoutReplyShowsNothingAndReceivingGoesOn) {
  OpenFakeLink();
  ShowReceivePane();
  for (const Command& query : {kVersion, kFontList, kGraphicsList}) {
    query.trigger(*form);
    EXPECT_TRUE(prompter.Calls().empty()) << query.name;
    EXPECT_TRUE(Receiving()) << query.name;
  }
  // The extra parentheses keep the braced list's commas from splitting the macro arguments.
  EXPECT_EQ(fakeLink.Writes(), (std::vector<std::string>{"\x02v", "\x02WF", "\x02WG"}));
}

TEST_F(UtilityCommandsTest, ClearFontsCancelledSendsNothing) {
  OpenFakeLink();
  prompter.AnswerCancel();
  Controls(*form).clearFontsAction->trigger();
  ASSERT_EQ(prompter.Calls().size(), 1u);
  // Cancelling is possible only because the first box is an OK/Cancel question.
  EXPECT_EQ(prompter.Calls()[0].kind, PromptKind::OkCancel);
  EXPECT_EQ(prompter.Calls()[0].caption, QStringLiteral("清空字库"));
  EXPECT_TRUE(fakeLink.Writes().empty());
}

TEST_F(UtilityCommandsTest, ClearFontsConfirmedWarnsBeforeSending) {
  OpenFakeLink();
  std::vector<std::size_t> writesAtBox;
  // Records how many writes existed when each box appeared. The result {0, 0} proves that both the
  // question and the warning come before the single write.
  ObservingPrompter observing(prompter, [&] { writesAtBox.push_back(fakeLink.Writes().size()); });
  prompter.AnswerOk();
  Controls(*form).clearFontsAction->trigger();
  EXPECT_EQ(
      prompter.Texts(),
      (QStringList{"你确定清空所有字库吗?如果清空,打印机将不能工作,除非重新下载打印机内部字体!",
                   "清空字库大约需要10分钟的时间,在这段时间中,请不要进行任何操作!"}));
  // The warning is a plain message, so it cannot be cancelled once the question was confirmed.
  EXPECT_EQ(prompter.Calls()[1].kind, PromptKind::Message);
  EXPECT_EQ(writesAtBox, (std::vector<std::size_t>{0, 0}));
  EXPECT_EQ(fakeLink.Writes(), std::vector<std::string>{"\x02Q"});
  // 3000 is the same limit that NoLink shows clear fonts setting.
  EXPECT_EQ(PrinterLink().LimitInForce(), 3000u);
}

TEST_F(UtilityCommandsTest, UpgradeCancelledSendsNothingAndOpensNoDialog) {
  OpenFakeLink();
  bool downloadOpened = false;
  form->Dialogs.fileDownload = [&] { downloadOpened = true; };
  prompter.AnswerCancel();
  Controls(*form).upgradeAction->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{"你将升级打印机监控程序,并且请检查打印机型号是否正确!"});
  EXPECT_TRUE(fakeLink.Writes().empty());
  EXPECT_FALSE(downloadOpened);
}

TEST_F(UtilityCommandsTest, UpgradeSendsItsCommandThenOpensTheDownloadWithReceivingPaused) {
  OpenFakeLink();
  ShowReceivePane();
  std::vector<std::string> writtenBeforeDialog;
  // Starts true so that the EXPECT_FALSE below fails if the dialog never opens. Likewise
  // writtenBeforeDialog stays empty in that case and fails its own check.
  bool receivingDuringDialog = true;
  form->Dialogs.fileDownload = [&] {
    writtenBeforeDialog = fakeLink.Writes();
    receivingDuringDialog = form->Workers().ReceiveRunning;
  };
  prompter.AnswerOk();
  Controls(*form).upgradeAction->trigger();
  EXPECT_EQ(writtenBeforeDialog, std::vector<std::string>{kUpgradeCmd});
  EXPECT_FALSE(receivingDuringDialog);
  EXPECT_EQ(PrinterLink().LimitInForce(), 8000u);
  EXPECT_TRUE(Receiving());
  // Only the confirmation question is shown: a successful upgrade raises no box of its own.
  EXPECT_EQ(prompter.Calls().size(), 1u);
}

// ---- Against the virtual printer over a pseudo-terminal ----

class UtilityPrinterTest : public PrinterTerminalTest {
 protected:
  // A query's answer must come within its fixed 100 ms wait; on a loaded
  // machine it may miss that now and then, and then shows in the next
  // query's drain instead. Asks until a box comes, a few times at most.
  void AskUntilAnswered(const Command& query) {
    // The loop condition is tested before each try, so after the first box no further query is
    // sent. If five tries bring no box, the caller's size assertion fails.
    for (int attempt = 0; attempt < 5 && prompter.Calls().empty(); ++attempt) {
      query.trigger(*form);
    }
  }

  // Same check as UtilityCommandsTest::Receiving, repeated because this fixture derives from a
  // different base.
  bool Receiving() {
    return form->Workers().ReceiveRunning && form->Workers().ReceiveWorkerAlive();
  }
};

// bytes is everything the printer must have received in total; boxes is how many prompts the
// command raises.
struct BytesCase {
  Command command;
  int okAnswers;
  std::string bytes;
  int boxes;
};

class CommandBytesAtThePrinter : public UtilityPrinterTest,
                                 public ::testing::WithParamInterface<BytesCase> {};

TEST_P(CommandBytesAtThePrinter, AreTheCataloguesOnly) {
  const BytesCase& c = GetParam();
  printer.SetSilent(true);  // the queries' answers are checked below
  bool downloadOpened = false;
  form->Dialogs.fileDownload = [&] { downloadOpened = true; };
  for (int i = 0; i < c.okAnswers; ++i) prompter.AnswerOk();

  c.command.trigger(*form);

  // The wait ends once at least bytes.size() bytes have arrived, and the equality then rules out
  // extra bytes that came with them.
  ASSERT_TRUE(printer.WaitForReceived(c.bytes.size(), 10s));
  EXPECT_EQ(printer.Received(), c.bytes);
  EXPECT_EQ(static_cast<int>(prompter.Calls().size()), c.boxes);
  for (const PromptCall& call : prompter.Calls()) EXPECT_EQ(call.caption, c.command.caption);
  // Only the upgrade opens the download dialog; the case is picked by its name.
  EXPECT_EQ(downloadOpened, c.command.name == std::string("Upgrade"));
  EXPECT_TRUE(PrinterLink().IsOpen());
}

// Clear fonts raises its question and warning (2 boxes) and upgrade its question (1). Reset and
// the silent-printer queries raise none.
INSTANTIATE_TEST_SUITE_P(Commands, CommandBytesAtThePrinter,
                         ::testing::Values(BytesCase{kReset, 0, "\x01#", 0},
                                           BytesCase{kSelfTest, 0, "\x02Z", 0},
                                           BytesCase{kVersion, 0, "\x02v", 0},
                                           BytesCase{kFontList, 0, "\x02WF", 0},
                                           BytesCase{kGraphicsList, 0, "\x02WG", 0},
                                           BytesCase{kClearFonts, 1, "\x02Q", 2},
                                           BytesCase{kUpgrade, 1, kUpgradeCmd, 1}),
                         [](const auto& info) { return NameOf(info.param.command); });

struct AnswerCase {
  Command command;
  QString shown;
};

class PrinterAnswers : public UtilityPrinterTest,
                       public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PrinterAnswers, AreShownUnderTheQuerysCaption) {
  // The version box prefixes the version text, while the lists are shown with CR LF turned into
  // LF, as the expected texts below show.
  printer.SetVersionText("VKTA KP-200 1.07");
  printer.UpdateProfile([](model::PrinterProfile& profile) {
    profile.fontListText = "Resident fonts: 000 001\r\n";
    profile.graphicsListText = "LOGO\r\n";
  });
  // The receive pane is shown so that the worker is running and the query must pause it and start
  // it again.
  Controls(*form).showReceivePaneTool->trigger();

  AskUntilAnswered(GetParam().command);

  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(prompter.Calls()[0].caption, GetParam().command.caption);
  EXPECT_EQ(prompter.Calls()[0].text, GetParam().shown);
  EXPECT_TRUE(Receiving());
}

INSTANTIATE_TEST_SUITE_P(Queries, PrinterAnswers,
                         ::testing::Values(AnswerCase{kVersion, "版本号是:VKTA KP-200 1.07"},
                                           AnswerCase{kFontList, "Resident fonts: 000 001\n"},
                                           AnswerCase{kGraphicsList, "LOGO\n"}),
                         [](const auto& info) { return NameOf(info.param.command); });

TEST_F(UtilityPrinterTest, ASilentPrinterShowsNothingAndReceivingGoesOn) {
  printer.SetSilent(true);
  Controls(*form).showReceivePaneTool->trigger();
  Controls(*form).versionButton->click();
  // The two bytes are the version query itself, seen at the printer before anything is checked.
  ASSERT_TRUE(printer.WaitForReceived(2, 10s));
  EXPECT_TRUE(prompter.Calls().empty());
  EXPECT_TRUE(Receiving());
  // The worker shows what the printer says next.
  ASSERT_TRUE(printer.SendNow("late"));
  EXPECT_TRUE(WaitFor([&] { return PaneText() == "late"; })) << PaneText();
}

// Over serial, reset shows no box, keeps the link open and sets the limit to 2000, unlike reset
// over USB.
TEST_F(UtilityPrinterTest, ResetOverSerialShowsNothingAndTheLinkStaysUsable) {
  Controls(*form).resetButton->click();
  ASSERT_TRUE(printer.WaitForReceived(2, 10s));
  EXPECT_TRUE(prompter.Calls().empty());
  EXPECT_TRUE(PrinterLink().IsOpen());
  EXPECT_TRUE(Controls(*form).resetButton->isEnabled());
  EXPECT_EQ(PrinterLink().LimitInForce(), 2000u);

  // A version query after the reset proves the link still works. Only the prefix of the virtual
  // printer's own version text is checked.
  AskUntilAnswered(kVersion);
  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_TRUE(prompter.Calls()[0].text.startsWith(QStringLiteral("版本号是:KESTRA")))
      << prompter.Calls()[0];
}

// ---- Reset over USB (the fake libraries) ----

class UsbReset : public UtilityCommandsTest, public ::testing::WithParamInterface<int> {
 protected:
  // Installs the fake USB libraries into the link's backends but keeps the system clock, so the
  // wait before the reset box takes real time that msAtBox can measure.
  void SetUp() override {
    UtilityCommandsTest::SetUp();
    link::LinkBackends backends = PrinterLink().Backends();
    fakes.InstallInto(backends);
    backends.clock = &link::SystemClock();
    UseLinkBackends(backends);
  }

  // The fake USB libraries, whose calls, writes and open handles the test reads back.
  test::FakeLinkBackends fakes;
};

TEST_P(UsbReset, ClosesTheLinkTellsTheUserAndLeavesEveryCommandRefused) {
  const int kind = GetParam();
  // API mode opens a device by name and printer-class mode by index; both must end the same way
  // after a reset.
  if (kind == link::kPortUsbApi) {
    fakes.usbApi.AddDevice(0);
    ASSERT_TRUE(link::OpenApiModeEntry(PrinterLink(), "QZUSB-1"));
  } else {
    fakes.usbPrinter.printerCount = 1;
    ASSERT_TRUE(link::OpenPrinterClassEntry(PrinterLink(), 0));
  }
  // The form is built after the USB entry was opened, and the link is then marked open with the
  // chosen kind.
  form = std::make_unique<TMainForm>(RealIo());
  form->show();
  PrinterLink().SetKind(kind);
  PrinterLink().SetOpen(true);
  // The opening calls are cleared so that calls.back() and the write checks cover the reset alone.
  fakes.usbApi.ClearCalls();
  fakes.usbPrinter.ClearCalls();
  // The printer is told only after the link was closed and 2 s have passed
  // (a lower bound only: a loaded machine may take longer).
  QElapsedTimer sinceClick;
  // Starts at -1 so that the observer records only the first box.
  qint64 msAtBox = -1;
  bool closedAtBox = false;
  ObservingPrompter observing(prompter, [&] {
    if (msAtBox >= 0) return;
    msAtBox = sinceClick.elapsed();
    // At the first box, both the API-mode handles and the printer-class handle must already be
    // closed.
    closedAtBox = fakes.usbApi.OpenHandleCount() == 0 && fakes.usbPrinter.OpenPrinter() == 0;
  });

  sinceClick.start();
  Controls(*form).resetButton->click();

  const auto written = [&] {
    return kind == link::kPortUsbApi ? fakes.usbApi.Written(0) : fakes.usbPrinter.Written();
  };
  EXPECT_EQ(written(), "\x01#");
  if (kind == link::kPortUsbApi) {
    const std::vector<std::string> calls = fakes.usbApi.Calls();
    ASSERT_FALSE(calls.empty());
    // The last USB call closes the device, so it is closed after the reset bytes were written.
    EXPECT_EQ(calls.back(), "CloseDevice 1");
    EXPECT_EQ(fakes.usbApi.OpenHandleCount(), 0u);
  } else {
    EXPECT_EQ(fakes.usbPrinter.OpenPrinter(), 0);
  }
  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(prompter.Calls()[0].caption, QStringLiteral("复位"));
  EXPECT_EQ(prompter.Calls()[0].text, QStringLiteral("打印机复位成功,请关闭打印机重新进行连接!"));
  EXPECT_GE(msAtBox, 2000);
  EXPECT_TRUE(closedAtBox);
  // The status panel, kind and handle all return to their no-link values: the kind reverts to
  // serial and the handle to -1.
  EXPECT_EQ(form->StatusPanelText(0), QStringLiteral("端口名称:"));
  EXPECT_FALSE(PrinterLink().IsOpen());
  EXPECT_EQ(PrinterLink().Kind(), link::kPortSerial);
  EXPECT_EQ(LinkState().UsbHandle, -1);
  EXPECT_TRUE(Controls(*form).resetButton->isEnabled());

  for (const Command& command : kEveryMenuItem) {
    prompter.ClearCalls();
    command.trigger(*form);
    ASSERT_EQ(prompter.Calls().size(), 1u) << command.name;
    EXPECT_EQ(prompter.Calls()[0].caption, command.caption) << command.name;
    EXPECT_EQ(prompter.Calls()[0].text, kPortNotOpen) << command.name;
  }
  EXPECT_EQ(written(), "\x01#");
}

INSTANTIATE_TEST_SUITE_P(Modes, UsbReset,
                         ::testing::Values(int{link::kPortUsbApi}, int{link::kPortUsbPrinter}),
                         [](const auto& info) {
                           return std::string(info.param == link::kPortUsbApi ? "ApiMode"
                                                                              : "PrinterClass");
                         });

}  // namespace
}  // namespace kestra::ui::terminal::testing
