// The device test dialog under the offscreen platform, on a link that records
// every write and answers from a script: its window, what each button sends,
// how it words every outcome and under which caption, the copy count's
// up-down control and the key filter of its two number edits.
#include "ui/devicetest/service_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/link_state.h"
#include "support/own_link.h"
#include "support/test_label.h"
#include "ui/common/gui_exchange.h"
#include "ui/common/text_boundary.h"
#include "ui/common/translate.h"
#include "ui/devicetest/up_down_control.h"
#include "ui/support/layout_checks.h"
#include "ui/support/scripted_prompter.h"
#include "ui/terminal/terminal_fixture.h"

namespace kestra::ui::devicetest {
namespace {

using ui::testing::PromptCall;
using ui::testing::PromptKind;

// Caption the query and clearing outcomes appear under; a failed send instead uses its operation's
// own caption, as FailedWrite shows.
const QString kProgramTitle = QStringLiteral("Kestra条码打印机调测软件");
// Text every button gives when a write fails, whatever the operation.
const QString kSendFailed = QStringLiteral("发送数据失败");
// The explicit count fixes the string at exactly eight bytes, the number the authentication
// compares.
const std::string kAnswer("\x4B\x53\xA5\x5A\x32\x30\xC3\x3C", 8);
// A distinctive limit put in force before each dialog is built; TearDown expects it still in force
// and on every recorded write, so any test where the dialog sets its own limit fails there.
constexpr std::uint32_t kLimitLeftByTheLastCaller = 4321;

// Each test gets a fresh shown dialog over a link that records writes and answers from a script,
// plus a prompter that records every box instead of showing it.
class TestDeviceTest : public ::testing::Test, protected test::OwnLink {
 protected:
  void SetUp() override {
    // Put in force before construction so even writes the dialog might make while being built are
    // checked against it.
    PrinterLink().PutLimitInForce(kLimitLeftByTheLastCaller);
    protocol::DeviceAuthSettings auth;
    // Appended to "\x02#S" to form the authentication command, giving the "\x02#SABCDEF123456" the
    // Authentication cases expect.
    auth.challenge = "ABCDEF123456";
    auth.expectedAnswer = kAnswer;
    // A top-level window owned by the unique_ptr; the channel is built on the recording link's Io
    // for the printer link.
    dialog = std::make_unique<TTestDevice>(
        ui::GuiExchangeChannel(fakeLink.Io(PrinterLink()), nullptr), nullptr, auth);
    // Shown so that visibility checks and key clicks such as Esc reach a live window.
    dialog->show();
  }
  void TearDown() override {
    // The dialog never sets the write time limit: it writes with the one in force.
    EXPECT_EQ(PrinterLink().LimitInForce(), kLimitLeftByTheLastCaller);
    // Checks each write's limit; a test that writes nothing passes this loop trivially.
    for (const std::uint32_t limit : fakeLink.Limits()) EXPECT_EQ(limit, kLimitLeftByTheLastCaller);
    dialog.reset();
  }

  // The test label goes out one byte per write, so comparing it with a whole job needs the writes
  // concatenated in order.
  std::string Joined() {
    std::string joined;
    for (const std::string& write : fakeLink.Writes()) joined += write;
    return joined;
  }

  std::vector<PromptCall> Messages() const { return prompter.Calls(); }

  void ExpectOneMessage(const QString& caption, const QString& text) {
    // ASSERT stops the test on any other count; the last call, or an empty one, is streamed so a
    // failure shows what came instead.
    ASSERT_EQ(prompter.Calls().size(), 1u)
        << (prompter.Calls().empty() ? PromptCall{} : prompter.Calls().back());
    EXPECT_EQ(prompter.Calls()[0].kind, PromptKind::Message);
    EXPECT_EQ(prompter.Calls()[0].caption, caption);
    EXPECT_EQ(prompter.Calls()[0].text, text);
  }

  ui::testing::ScriptedPrompter prompter;
  ui::terminal::testing::RecordingLink fakeLink;
  std::unique_ptr<TTestDevice> dialog;
};

// ---- The window ----

TEST_F(TestDeviceTest, HasItsCaptionSizeAndFourFramesTopToBottom) {
  // Both the caption and the exact size are fixed; the frame checks below rely on the height 313.
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("设备测试"));
  EXPECT_EQ(dialog->size(), QSize(333, 313));
  const std::vector<QGroupBox*> frames = {dialog->authFrame, dialog->amountFrame,
                                          dialog->printFrame, dialog->queryFrame};
  const QStringList titles = {"设备认证", "金额", "打印", "查询"};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i]->title(), titles[static_cast<qsizetype>(i)]);
    // Each frame must end inside the dialog's height.
    EXPECT_LE(frames[i]->geometry().bottom(), 313);
    if (i > 0) {
      // Each frame starts below the previous frame's bottom, so they are in order top to bottom
      // and do not overlap.
      EXPECT_GT(frames[i]->y(), frames[i - 1]->geometry().bottom());
    }
  }
}

struct ControlCase {
  const char* objectName;
  const char* text;
  // A pointer to member, so one table can name the frame each button must sit in; it is applied to
  // the dialog at the parent check.
  QGroupBox* TTestDevice::*frame;
};

TEST_F(TestDeviceTest, ShowsEveryTextWhole) {
  ui::testing::ExpectEveryTextWhole(*dialog);
}

TEST_F(TestDeviceTest, ButtonsCarryTheirNamesAndTextsInTheirFrames) {
  const ControlCase buttons[] = {
      {"DeviceOK", "设备认证", &TTestDevice::authFrame},
      {"QueryMoney", "查询金额", &TTestDevice::amountFrame},
      {"ClearMoney", "清除金额", &TTestDevice::amountFrame},
      {"PrintDevice", "打印", &TTestDevice::printFrame},
      {"ReadDevice", "读设备号", &TTestDevice::queryFrame},
      {"WriteDevice", "写设备号", &TTestDevice::queryFrame},
      {"QueryFirmVerison", "查询固件版本号", &TTestDevice::queryFrame},
  };
  for (const ControlCase& c : buttons) {
    // Found by object name rather than through the member, so the names themselves stay checked.
    auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(c.objectName));
    ASSERT_NE(button, nullptr) << c.objectName;
    EXPECT_EQ(button->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(button->parentWidget(), (*dialog).*(c.frame)) << c.objectName;
    EXPECT_TRUE(button->isEnabled());
  }
}

TEST_F(TestDeviceTest, EditsStartAsTheDialogDefinesThem) {
  EXPECT_EQ(dialog->authResultEdit->objectName(), "DeviceEdit");
  // The three result fields are disabled: they only display what a button got.
  EXPECT_FALSE(dialog->authResultEdit->isEnabled());
  EXPECT_EQ(dialog->amountMemo->objectName(), "MemoMoney");
  EXPECT_FALSE(dialog->amountMemo->isEnabled());
  EXPECT_EQ(dialog->firmwareEdit->objectName(), "FirmEdit");
  EXPECT_FALSE(dialog->firmwareEdit->isEnabled());

  EXPECT_EQ(dialog->copiesEdit->objectName(), "PrintpageEdit");
  EXPECT_EQ(dialog->copiesEdit->text(), "1");
  // Four characters, matching the up-down's maximum of 9999.
  EXPECT_EQ(dialog->copiesEdit->maxLength(), 4);
  EXPECT_EQ(dialog->copiesUpDown->objectName(), "printupdown");
  EXPECT_EQ(dialog->copiesUpDown->Minimum(), 1);
  EXPECT_EQ(dialog->copiesUpDown->Maximum(), 9999);
  EXPECT_EQ(dialog->copiesUpDown->Position(), 1);
  auto* label = dialog->printFrame->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("打印份数："));

  EXPECT_EQ(dialog->deviceNumberEdit->objectName(), "ReadDeviceEdit");
  EXPECT_TRUE(dialog->deviceNumberEdit->isEnabled());
  // Twelve, the number of digits a device number write accepts.
  EXPECT_EQ(dialog->deviceNumberEdit->maxLength(), 12);
}

// ---- A failed write, per button ----

struct FailCase {
  const char* name;
  // Optional setup; only WriteNumber needs it, because a number of other than twelve digits is
  // refused before anything is sent.
  std::function<void(TTestDevice&)> prepare;
  QPushButton* TTestDevice::*button;
  const char* caption;
};

class FailedWrite : public TestDeviceTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailedWrite, IsReportedUnderTheOperationsTitleAndNothingIsRead) {
  if (GetParam().prepare) GetParam().prepare(*dialog);
  // Failing from the very first write leaves nothing recorded, which the empty Writes check relies
  // on.
  fakeLink.FailFromWrite(1);
  // A reply is queued so that RepliesTaken shows the dialog reads nothing after a failed send.
  fakeLink.QueueReply("left unread");
  ((*dialog).*(GetParam().button))->click();
  ExpectOneMessage(QString::fromUtf8(GetParam().caption), kSendFailed);
  EXPECT_FALSE(fakeLink.RepliesTaken());
  EXPECT_TRUE(fakeLink.Writes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, FailedWrite,
    ::testing::Values(
        FailCase{"Authenticate", nullptr, &TTestDevice::authenticateButton, "设备认证"},
        FailCase{"QueryAmount", nullptr, &TTestDevice::queryAmountButton, "查询金额"},
        FailCase{"ClearAmount", nullptr, &TTestDevice::clearAmountButton, "清空金额"},
        FailCase{"Print", nullptr, &TTestDevice::printButton, "打印"},
        FailCase{"ReadNumber", nullptr, &TTestDevice::readNumberButton, "读设备号"},
        FailCase{"WriteNumber", [](TTestDevice& d) { d.deviceNumberEdit->setText("123456789012"); },
                 &TTestDevice::writeNumberButton, "写设备号"},
        FailCase{"QueryFirmware", nullptr, &TTestDevice::queryFirmwareButton, "查询版本号"}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

// ---- The three queries ----

struct QueryCase {
  const char* name;
  QPushButton* TTestDevice::*button;
  std::string command;
  // Reads the control that displays this button's reply.
  std::function<QString(TTestDevice&)> shown;
};

class Query : public TestDeviceTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(Query, ShowsTheReplyAsReceived) {
  // A reply with a space and CRLF, to show it reaches the field exactly as BytesToEditorText
  // renders the received bytes.
  const std::string reply = "00000100 00000200\r\n";
  fakeLink.AnswerWrite(GetParam().command, reply);
  ((*dialog).*(GetParam().button))->click();
  EXPECT_EQ(fakeLink.Writes(), std::vector<std::string>{GetParam().command});
  EXPECT_TRUE(prompter.Calls().empty());
  EXPECT_EQ(GetParam().shown(*dialog), ui::BytesToEditorText(reply));
}

TEST_P(Query, SaysPlainlyWhenNothingCameAndKeepsWhatItShowed) {
  // No reply is scripted, so the link answers nothing; the field must keep this earlier text.
  const QString before = GetParam().shown(*dialog);
  ((*dialog).*(GetParam().button))->click();
  // Unlike the authentication case, the query boxes use the program title and end in "!".
  ExpectOneMessage(kProgramTitle, QStringLiteral("没有收到数据!"));
  EXPECT_EQ(GetParam().shown(*dialog), before);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Query,
    ::testing::Values(QueryCase{"Amount", &TTestDevice::queryAmountButton, "\x02#Z",
                                [](TTestDevice& d) { return d.amountMemo->toPlainText(); }},
                      QueryCase{"DeviceNumber", &TTestDevice::readNumberButton, "\x02#N",
                                [](TTestDevice& d) { return d.deviceNumberEdit->text(); }},
                      QueryCase{"Firmware", &TTestDevice::queryFirmwareButton, "\x02#V",
                                [](TTestDevice& d) { return d.firmwareEdit->text(); }}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

// ---- Authentication ----

struct AuthCase {
  const char* name;
  std::string reply;
  QString shown;    // DeviceEdit afterwards; empty when a box says why not
  QString message;  // the box under "设备认证", if any
};

class Authentication : public TestDeviceTest, public ::testing::WithParamInterface<AuthCase> {};

// Seven bytes count as no data and leave the field empty; with eight or more only the first eight
// are compared against kAnswer, yet every received byte is listed in hex.
TEST_P(Authentication, ComparesTheFirstEightBytesAndListsThemAll) {
  fakeLink.AnswerWrite("\x02#SABCDEF123456", GetParam().reply);
  dialog->authenticateButton->click();
  EXPECT_EQ(fakeLink.Writes(), std::vector<std::string>{"\x02#SABCDEF123456"});
  EXPECT_EQ(dialog->authResultEdit->text(), GetParam().shown);
  if (GetParam().message.isEmpty()) {
    EXPECT_TRUE(prompter.Calls().empty());
  } else {
    ExpectOneMessage(QStringLiteral("设备认证"), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, Authentication,
    ::testing::Values(AuthCase{"SevenBytes", kAnswer.substr(0, 7), "", "没有收到数据"},
                      AuthCase{"EightMatching", kAnswer,
                               "认证成功,返回值为:  4B 53 A5 5A 32 30 C3 3C", ""},
                      AuthCase{"EightDiffering",
                               "KS\xA5Z20\xC3=", "认证失败,返回值为:  4B 53 A5 5A 32 30 C3 3D", ""},
                      AuthCase{"TenMatching", kAnswer + "OK",
                               "认证成功,返回值为:  4B 53 A5 5A 32 30 C3 3C 4F 4B", ""},
                      AuthCase{"TenDiffering", "1234567890",
                               "认证失败,返回值为:  31 32 33 34 35 36 37 38 39 30", ""}),
    [](const ::testing::TestParamInfo<AuthCase>& info) { return std::string(info.param.name); });

// ---- Clearing the amounts ----

TEST_F(TestDeviceTest, ClearingSendsTwentyFourSlotsAndSaysSoPlainly) {
  dialog->clearAmountButton->click();
  const std::vector<std::string> writes = fakeLink.Writes();
  // One write per slot, 24 in all, numbered 0 to 23.
  ASSERT_EQ(writes.size(), 24u);
  EXPECT_EQ(writes.front(), "\x02#T00000000");
  // The slot goes in four hex digits after "\x02#T", then four zeros: slot 12 gives "000C", slot
  // 23 gives "0017".
  EXPECT_EQ(writes[12], "\x02#T000C0000");
  EXPECT_EQ(writes.back(), "\x02#T00170000");
  ExpectOneMessage(kProgramTitle, QStringLiteral("清空金额成功!"));
}

// Esc while the amounts are being cleared is dropped with the rest of the
// input; once the exchange is over it closes the dialog.
TEST_F(TestDeviceTest, EscClosesTheDialogOnlyWhenNothingIsRunning) {
  int escapes = 0;
  QTimer timer;
  // The timer fires only if events are processed while the clearing runs, so a nonzero count shows
  // the loop ran and the Esc presses reached the dialog then.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++escapes;
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
  });
  timer.start(1);
  dialog->clearAmountButton->click();
  timer.stop();
  EXPECT_GT(escapes, 0) << "no Esc came while the clearing ran";
  // Still visible although Esc was pressed: the presses during the exchange were dropped, not
  // queued for later.
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(fakeLink.Writes().size(), 24u);
  ExpectOneMessage(kProgramTitle, QStringLiteral("清空金额成功!"));

  // With the exchange over, the same key now closes the dialog.
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(TestDeviceTest, ClearingStopsAtTheFirstFailedSlot) {
  // Writes 1 to 5 succeed and the sixth fails, so five slots are recorded and no later slot is
  // attempted.
  fakeLink.FailFromWrite(6);
  dialog->clearAmountButton->click();
  EXPECT_EQ(fakeLink.Writes().size(), 5u);
  ExpectOneMessage(QStringLiteral("清空金额"), kSendFailed);
}

// ---- The test label ----

struct LabelCase {
  const char* name;
  QString copies;
  // The copies record inside the job: the count zero-padded to four digits after "Q", e.g. 25
  // gives "Q0025"; an empty edit gives a bare "Q".
  std::string record;
};

class TestLabel : public TestDeviceTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(TestLabel, GoesOutOneBytePerWriteWithItsCopyRecord) {
  dialog->copiesEdit->setText(GetParam().copies);
  dialog->printButton->click();
  const std::vector<std::string> writes = fakeLink.Writes();
  // ASSERT inside the loop stops at the first write longer than one byte.
  for (const std::string& write : writes) ASSERT_EQ(write.size(), 1u);
  EXPECT_EQ(Joined(), model::testing::TestLabelJob(GetParam().record));
  EXPECT_TRUE(prompter.Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Copies, TestLabel,
    ::testing::Values(LabelCase{"One", "1", "Q0001"}, LabelCase{"TwentyFive", "25", "Q0025"},
                      LabelCase{"Most", "9999", "Q9999"}, LabelCase{"EmptyEdit", "", "Q"}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

TEST_F(TestDeviceTest, TheLabelForOneCopyIs232Bytes) {
  dialog->printButton->click();
  // 232 single-byte writes for one copy, the same size the printer-side test waits for.
  EXPECT_EQ(fakeLink.Writes().size(), 232u);
}

TEST_F(TestDeviceTest, TheLabelStopsAtTheFirstByteThatFails) {
  // Bytes 1 to 40 go out and the 41st fails, so exactly 40 are recorded.
  fakeLink.FailFromWrite(41);
  dialog->printButton->click();
  EXPECT_EQ(fakeLink.Writes().size(), 40u);
  ExpectOneMessage(QStringLiteral("打印"), kSendFailed);
}

// ---- The device number ----

TEST_F(TestDeviceTest, ElevenDigitsAreRefusedWithoutSending) {
  // Typed through the key filter, so it shows that eleven digits are accepted in the edit yet
  // refused on writing.
  QTest::keyClicks(dialog->deviceNumberEdit, "20240000000");
  dialog->writeNumberButton->click();
  EXPECT_TRUE(fakeLink.Writes().empty());
  ExpectOneMessage(QStringLiteral("写设备号"), QStringLiteral("输入的设备号格式不正确"));
}

TEST_F(TestDeviceTest, TwelveDigitsAreSentInEighteenBytes) {
  QTest::keyClicks(dialog->deviceNumberEdit, "202400000077");
  dialog->writeNumberButton->click();
  // Six command bytes "\x02#MNQZ" plus the twelve digits make the eighteen.
  EXPECT_EQ(fakeLink.Writes(), std::vector<std::string>{"\x02#MNQZ202400000077"});
  ExpectOneMessage(QStringLiteral("写设备号"), QStringLiteral("写设备号成功"));
}

TEST_F(TestDeviceTest, ALongerNumberLeftByAReadIsShownWholeAndRefused) {
  // Thirteen digits come back, one more than typing allows.
  fakeLink.AnswerWrite("\x02#N", "2024000000012");
  dialog->readNumberButton->click();
  EXPECT_EQ(dialog->deviceNumberEdit->text(), "2024000000012");
  dialog->writeNumberButton->click();
  // Only the read went out; the write was refused before sending.
  EXPECT_EQ(fakeLink.Writes(), std::vector<std::string>{"\x02#N"});
  // Its name has "Whole" in it, so the test runs in English too: the box is
  // expected in the language of the run.
  ExpectOneMessage(ui::Tr("DeviceTest", "写设备号"),
                   ui::Tr("DeviceTest", "输入的设备号格式不正确"));
}

TEST_F(TestDeviceTest, ANumberReadBackCanBeWrittenAgain) {
  fakeLink.AnswerWrite("\x02#N", "202400000001");
  dialog->readNumberButton->click();
  dialog->writeNumberButton->click();
  EXPECT_EQ(fakeLink.Writes(), (std::vector<std::string>{"\x02#N", "\x02#MNQZ202400000001"}));
  ExpectOneMessage(QStringLiteral("写设备号"), QStringLiteral("写设备号成功"));
}

// ---- Key filter and up-down control ----

TEST_F(TestDeviceTest, NumberEditsTakeOnlyDigitsUpToTheirLimit) {
  // Letters, '-' and space are dropped and digits stop at twelve, leaving "123456789012".
  QTest::keyClicks(dialog->deviceNumberEdit, "12a3-4 56789012345");
  EXPECT_EQ(dialog->deviceNumberEdit->text(), "123456789012");
  // Editing keys still pass the filter: Backspace removes the last digit.
  QTest::keyClick(dialog->deviceNumberEdit, Qt::Key_Backspace);
  EXPECT_EQ(dialog->deviceNumberEdit->text(), "12345678901");

  dialog->copiesEdit->clear();
  QTest::keyClicks(dialog->copiesEdit, "x12345");
  // The 'x' is dropped and the fifth digit exceeds the four-character limit, leaving "1234".
  EXPECT_EQ(dialog->copiesEdit->text(), "1234");
}

TEST_F(TestDeviceTest, EnterInAnEditPressesNoButton) {
  dialog->deviceNumberEdit->setFocus();
  QTest::keyClick(dialog->deviceNumberEdit, Qt::Key_Return);
  QTest::keyClick(dialog->copiesEdit, Qt::Key_Enter);
  // Neither Return nor Enter triggers a button: nothing is sent, no box appears and the dialog
  // stays open.
  EXPECT_TRUE(fakeLink.Writes().empty());
  EXPECT_TRUE(prompter.Calls().empty());
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(TestDeviceTest, TheUpDownStepsTheCopyCountWithinItsRange) {
  UpDownControl& upDown = *dialog->copiesUpDown;
  upDown.UpButton()->click();
  EXPECT_EQ(dialog->copiesEdit->text(), "2");
  upDown.DownButton()->click();
  // From 2 the first Down gives 1 and the second is held at the minimum.
  upDown.DownButton()->click();
  EXPECT_EQ(dialog->copiesEdit->text(), "1");

  dialog->copiesEdit->setText("9998");
  // 9998 steps to 9999, and the second Up is held at the maximum.
  upDown.UpButton()->click();
  upDown.UpButton()->click();
  EXPECT_EQ(dialog->copiesEdit->text(), "9999");

  // An emptied edit starts again from where the control stood.
  dialog->copiesEdit->clear();
  // The control still stands at 9999, so Down on an empty edit gives 9998.
  upDown.DownButton()->click();
  EXPECT_EQ(dialog->copiesEdit->text(), "9998");

  // The Up key in the edit steps the count as the up button does.
  QTest::keyClick(dialog->copiesEdit, Qt::Key_Up);
  EXPECT_EQ(dialog->copiesEdit->text(), "9999");
}

// Renders the dialog, fresh and after a few answers, for scripts/screenshots.
TEST_F(TestDeviceTest, Screenshots) {
  QTemporaryDir scratch;
  const QByteArray wanted = qgetenv("KESTRA_SCREENSHOT_DIR");
  // Without the variable the pictures go to a scratch folder removed with it, so only the saving
  // is checked.
  const QString dir = wanted.isEmpty() ? scratch.path() : QString::fromLocal8Bit(wanted);
  ASSERT_TRUE(QDir().mkpath(dir));
  const auto save = [&](const char* name) {
    // Pending events run first so the grab shows the latest layout and texts.
    QCoreApplication::processEvents();
    const QString path = dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    EXPECT_TRUE(dialog->grab().save(path)) << path.toStdString();
  };
  save("device_test");
  // Each reply is scripted just before its click, since every answer is tied to the command it
  // follows.
  fakeLink.AnswerWrite("\x02#SABCDEF123456", kAnswer);
  dialog->authenticateButton->click();
  fakeLink.AnswerWrite("\x02#Z", "00000100 00000200 00000300 00000400 00000500 00000600\r\n");
  dialog->queryAmountButton->click();
  fakeLink.AnswerWrite("\x02#N", "202400000001");
  dialog->readNumberButton->click();
  fakeLink.AnswerWrite("\x02#V", "KFW-3.27.0");
  dialog->queryFirmwareButton->click();
  save("device_test_answered");
}

}  // namespace
}  // namespace kestra::ui::devicetest
