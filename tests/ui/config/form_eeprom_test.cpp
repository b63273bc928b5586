// The configuration dialog driven as a technician drives it, against a
// scripted register printer: the window built from the register map, the
// buttons' states, the key filters, every message, the read and the update
// with their stops on failure, the refusal, the values that were not
// numbers, progress and the input dropped while a run is going, and the files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "config/full_register_map.h"
#include "protocol/commands.h"
#include "ui/common/typed_key_filter.h"
#include "ui/config/eeprom_fixture.h"
#include "ui/config/eeprom_texts.h"
#include "ui/config/key_filter.h"
#include "ui/support/help_catcher.h"

namespace kestra::ui::config::testing {
namespace {

using kestra::config::ControlKind;
using kestra::config::FullRegisterMap;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Pins the window's fixed 720×587 size, with equal minimum and maximum, and a title bar with only
// a close button. The three tabs are checked by object name and caption, and the first tab is
// current. The fixture helper then checks the buttons and status panels as they are when the
// window opens.
TEST_F(EepromTest, TheWindowHasItsCaptionSizeTabsButtonsAndStatusBar) {
  TFormEeprom& form = Show();
  EXPECT_EQ(form.objectName(), Q("FormEeprom"));
  EXPECT_EQ(form.windowTitle(), Q("设备配置"));
  EXPECT_EQ(form.size(), QSize(720, 587));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);

  ASSERT_EQ(form.settingTabs->count(), 3);
  EXPECT_EQ(form.settingTabs->currentIndex(), 0);
  const char* names[] = {"TabSheet3", "TabSheet11", "TabSheet12"};
  const char* captions[] = {"常用设置", "高级设置", "机器特性设置:"};
  for (int tab = 0; tab < 3; ++tab) {
    EXPECT_EQ(form.settingTabs->widget(tab)->objectName(), Q(names[tab]));
    EXPECT_EQ(form.settingTabs->tabText(tab), Q(captions[tab]));
  }
  ExpectButtonsAndPanelsAsOpened();
}

// On a parallel link only one of the four buttons in the Buttons() string is enabled, against two
// on a network link. The first status panel names the port from LinkState().LinkName rather than a
// serial port name.
TEST_F(EepromTest, OnAParallelLinkOnlyTheFilesAreOffered) {
  PrinterLink().SetKind(link::kPortParallel);
  LinkState().LinkName = "LPT1";
  TFormEeprom& form = Show();
  EXPECT_EQ(Buttons(), "0010");
  EXPECT_EQ(form.StatusPanelText(0), Q("端口名称 ： LPT1"));
}

// A network link gets the same button string as the serial default, "1010", so reading from the
// printer is offered. The port panel shows the address text exactly as LinkState holds it,
// brackets included.
TEST_F(EepromTest, ANetworkPrinterIsReadAsASerialOneAndNamedByItsAddress) {
  PrinterLink().SetKind(link::kPortNetwork);
  LinkState().LinkName = "[::1]:9100";
  TFormEeprom& form = Show();
  EXPECT_EQ(Buttons(), "1010");
  EXPECT_EQ(form.StatusPanelText(0), Q("端口名称 ： [::1]:9100"));
}

// Every row of the map is a control of its kind under its name, with its
// caption, tooltip, items and design state.
TEST_F(EepromTest, EveryControlComesFromTheRegisterMap) {
  // Each control is looked up twice, through SettingControl and by object name anywhere under the
  // form, and both must give the same widget. A missing control stops that row through ASSERT_NE,
  // while SCOPED_TRACE keeps the row's name in every failure.
  TFormEeprom& form = Show();
  for (const kestra::config::ControlRow& row : FullRegisterMap().controls) {
    const std::string name(row.name);
    SCOPED_TRACE(name);
    QWidget* control = form.SettingControl(name.c_str());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->objectName(), Q(row.name));
    EXPECT_EQ(form.findChild<QWidget*>(Q(row.name)), control);
    EXPECT_EQ(control->isEnabled(), row.initiallyEnabled);
    // Only controls on tab 0 can be visible, because the other tabs are not current when the
    // window opens, so a non-hidden control on tab 1 or 2 is still expected to be invisible.
    EXPECT_EQ(control->isVisibleTo(&form), !row.hidden && row.tab == 0) << "only tab 0 is shown";
    EXPECT_EQ(form.settingTabs->widget(row.tab)->isAncestorOf(control), true);
    switch (row.kind) {
      case ControlKind::kOptionGroup: {
        auto* group = qobject_cast<OptionGroup*>(control);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), Q(row.caption));
        EXPECT_EQ(group->toolTip(), Q(row.tooltip));
        EXPECT_EQ(group->Index(), row.initialIndex);
        QStringList items;
        for (std::string_view item : row.items) items << Q(item);
        EXPECT_EQ(group->Items(), items);
        break;
      }
      case ControlKind::kCheckBox: {
        auto* box = qobject_cast<QCheckBox*>(control);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), Q(row.caption));
        EXPECT_EQ(box->toolTip(), Q(row.tooltip));
        EXPECT_EQ(box->isChecked(), row.initiallyChecked);
        break;
      }
      default: {
        auto* edit = qobject_cast<QLineEdit*>(control);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->text().isEmpty());
        // A map row with maxLength 0 leaves the edit at QLineEdit's default limit of 32767
        // characters. Any positive value is used as the limit directly.
        EXPECT_EQ(edit->maxLength(), row.maxLength > 0 ? row.maxLength : 32767);
        EXPECT_EQ(edit->isReadOnly(), row.readOnly);
        // Edits carry their caption and tooltip on a separate label found by the same name, and
        // that label's hidden state follows the row. Option groups and check boxes carry their
        // caption and tooltip themselves.
        QLabel* label = form.SettingLabel(name.c_str());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), Q(row.caption));
        EXPECT_EQ(label->toolTip(), Q(row.tooltip));
        EXPECT_EQ(label->isHidden(), row.hidden);
        break;
      }
    }
  }
}

TEST_F(EepromTest, SomeTooltipsAndLabelsAreWrittenTheirOwnWay) {
  TFormEeprom& form = Show();
  // These strings differ in punctuation from the usual pattern (full-width colons, a trailing
  // space, lower-case hex, a comment after the address), so they are compared exactly. A change in
  // how the map writes them shows up here.
  EXPECT_EQ(Group("RgPrnMode")->toolTip(), Q("地址:0x1D "));
  EXPECT_EQ(Group("communication")->toolTip(), Q("地址：0x33"));
  EXPECT_EQ(form.SettingLabel("Edhengxiangdayin")->toolTip(), Q("地址:0x2e"));
  EXPECT_EQ(form.SettingLabel("LABEL_COMMAND_PREFIX")->toolTip(), Q("地址:0x46，斑马指令"));
  EXPECT_EQ(form.SettingLabel("PrintTicketNumber")->toolTip(), Q("地址:0x0A,0x0B"));
  EXPECT_EQ(form.SettingLabel("TPHDISTANCERECORD")->toolTip(), Q("地址：0x4A,0x4B"));
  EXPECT_EQ(form.SettingLabel("TPHDISTANCERECORD")->text(), Q("打印头磨损\n距离历史记录:"));
  EXPECT_EQ(form.SettingLabel("CUTNORECORD")->text(), Q("切刀切纸\n次数历史记录:"));
  EXPECT_EQ(form.SettingLabel("FLAG3")->text(), Q("识别标记3:"));
  EXPECT_TRUE(form.SettingLabel("TphToScan")->isHidden());
  EXPECT_EQ(form.SettingLabel("TphToScan")->text(), Q("TPH<-->SCAN:"));
}

TEST_F(EepromTest, WordEditsTakeHexDigitsAndCountersDecimalOnes) {
  // BeepCount counts every beep from here until the end of the test, across all three edits.
  const BeepCount beeps;
  TFormEeprom& form = Show();
  // Typing needs the edit on a shown tab, and LabelLen is on tab 1.
  form.settingTabs->setCurrentIndex(1);
  QLineEdit* word = Edit("LabelLen");
  word->setFocus();
  // Of "g0z0e/4:", the hex filter keeps 0, 0, e and 4 and drops g, z, / and :, which gives "00e4"
  // and four beeps.
  QTest::keyClicks(word, "g0z0e/4:");
  EXPECT_EQ(word->text(), Q("00e4"));
  EXPECT_EQ(beeps.count, 4) << "one beep per dropped key";
  QTest::keyClick(word, Qt::Key_Backspace);
  EXPECT_EQ(word->text(), Q("00e"));
  // After the backspace the text is "00e", so F fills the fourth place. The 9 is stopped by the
  // length limit, not by the filter, and gives no beep: the total after this is still 4.
  QTest::keyClicks(word, "F9");
  EXPECT_EQ(word->text(), Q("00eF")) << "four characters at most";

  QLineEdit* record = Edit("TPHDISTANCERECORD");
  // This edit is enabled by hand here so that it accepts keys; the decimal filter then drops a and
  // b from "12a3b4".
  record->setEnabled(true);
  QTest::keyClicks(record, "12a3b4");
  EXPECT_EQ(record->text(), Q("1234"));

  // EditUserID has no filter, so every character goes through, the space and hyphen included. The
  // total of 6 beeps is the earlier 4 plus the 2 letters dropped from the record edit.
  QLineEdit* free = Edit("EditUserID");
  QTest::keyClicks(free, "Kestra-01 xyz");
  EXPECT_EQ(free->text(), Q("Kestra-01 xyz"));
  EXPECT_EQ(beeps.count, 6);
}

TEST_F(EepromTest, EscAndEnterKeepTheWindowAndWhatItRead) {
  ExpectEscAndEnterKeepTheWindow("LabelLen");
}

TEST_F(EepromTest, F1OpensTheHelpFileFromAnyTab) {
  ui::testing::HelpCatcher catcher;
  TFormEeprom& form = Show();
  form.settingTabs->setCurrentIndex(2);
  // F1 is sent to an edit on tab 2, so help opens no matter which tab has focus. Exactly one help
  // file is opened.
  QTest::keyClick(Edit("TphWidth"), Qt::Key_F1);
  ASSERT_EQ(catcher.opened.size(), 1);
  EXPECT_TRUE(catcher.opened.front().toLocalFile().endsWith("/Lumora.chm"));
  // Shift+F1 is another key, as in every window with help.
  QTest::keyClick(Edit("TphWidth"), Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_EQ(catcher.opened.size(), 1);
}

TEST_F(EepromTest, WithoutAnOpenPortNeitherTheReadNorTheFileLoadRuns) {
  Show();
  // The port is closed after Show(), so the buttons reflect an open port, yet each click is
  // stopped with the same message. Both refusals use the dialog's caption, send no command to the
  // printer and leave the buttons at "1010".
  PrinterLink().SetOpen(false);
  dialog->btnReadPrintClick();
  dialog->btnReadFileClick();
  EXPECT_THAT(prompter.Texts(),
              ElementsAre(Q("端口没有打开,请先打开端口!"), Q("端口没有打开,请先打开端口!")));
  EXPECT_EQ(prompter.Calls().at(0).caption, Q("设备配置"));
  EXPECT_TRUE(printer.commands.empty());
  EXPECT_EQ(Buttons(), "1010");
}

TEST_F(EepromTest, AFullReadShowsEveryWordAndOffersTheUpdate) {
  // 0x0A and 0x0B together make one counter: 0x0001 × 65536 + 0x0001 = 65537, which is the decimal
  // text the PrintTicketNumber edit is expected to show.
  printer.words[0x00] = 0x0400;
  printer.words[0x40] = 0x0212;
  printer.words[0x21] = 0x000C;  // 56000 on a printer that lists it
  printer.words[0x0A] = 0x0001;
  printer.words[0x0B] = 0x0001;
  Show();
  dialog->btnReadPrintClick();
  EXPECT_THAT(prompter.Texts(), ElementsAre(Q("打印机配置信息读取完毕!")));
  EXPECT_EQ(prompter.Calls().at(0).caption, Q("设备配置"));
  EXPECT_EQ(Buttons(), "1111");
  // A full read sends 94 register reads, while a full update writes only 87 words.
  EXPECT_EQ(printer.AddressesOf(kReadKind).size(), 94u);
  EXPECT_EQ(Edit("LabelLen")->text(), Q("0400"));
  EXPECT_EQ(Edit("USB_DEVICE_ID")->text(), Q("0212"));
  EXPECT_EQ(Edit("PrintTicketNumber")->text(), Q("65537"));
  EXPECT_EQ(Group("RgBaudeRate")->Items().size(), 8);
  // Baud code 0x000C maps to index 5 of the eight listed rates, and index 5 is 56000.
  EXPECT_EQ(Group("RgBaudeRate")->Index(), 5);
  EXPECT_EQ(Group("RgBaudeRate")->Items().at(5), Q("56000"));
  // The progress panel is empty again once the read has ended.
  EXPECT_EQ(dialog->StatusPanelText(1), QString());
}

TEST_F(EepromTest, AReadShowsItsProgressAndDropsInputUntilItEnds) {
  Show();
  std::vector<QString> panelAtRead;
  // onCommand runs inside each exchange, before the printer replies, so panelAtRead records the
  // panel text in the middle of the read.
  printer.onCommand = [&](const std::string& command) {
    if (std::string_view(command).substr(0, 3) != kReadKind) return;
    panelAtRead.push_back(dialog->StatusPanelText(1));
    // At the twentieth read a click, an Escape and two handler calls arrive while the read is
    // still running. The expectations below show that all four were dropped.
    if (panelAtRead.size() == 20) {
      // A click and a key between two exchanges, and a handler called again.
      QTest::mouseClick(dialog->readFileButton, Qt::LeftButton);
      QTest::keyClick(dialog.get(), Qt::Key_Escape);
      dialog->btnWrintFileClick();
      dialog->btnSetPrintClick();
    }
  };
  dialog->btnReadPrintClick();
  ASSERT_EQ(panelAtRead.size(), 94u);
  // The panel at each read shows how many words are already done: empty before the first read,
  // "37/94" at the 38th, and "93/94" at the last.
  EXPECT_EQ(panelAtRead[0], QString());
  EXPECT_EQ(panelAtRead[37], Q("读取 37/94"));
  EXPECT_EQ(panelAtRead[93], Q("读取 93/94"));
  EXPECT_EQ(dialog->StatusPanelText(1), QString());
  // No file dialog, no second run, and the window stayed open.
  EXPECT_THAT(prompter.Texts(), ElementsAre(Q("打印机配置信息读取完毕!")));
  EXPECT_EQ(printer.AddressesOf(kWriteKind).size(), 0u);
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(EepromTest, AReadFailingAtWord33StopsThereAndOffersNoUpdate) {
  printer.words[0x00] = 0x0400;
  // The printer stays silent for the read of 0x33. The read stops at that word: 53 read commands,
  // the last of them 33. No write buttons are enabled afterwards, and the words read before the
  // failure stay in their edits.
  printer.silentFor = "33";
  Show();
  dialog->btnReadPrintClick();
  EXPECT_THAT(prompter.Texts(), ElementsAre(Q("读打印机信息失败!")));
  EXPECT_EQ(printer.AddressesOf(kReadKind).back(), "33");
  EXPECT_EQ(printer.AddressesOf(kReadKind).size(), 53u);
  EXPECT_EQ(Buttons(), "1010");
  // What was read before the failure stays shown.
  EXPECT_EQ(Edit("LabelLen")->text(), Q("0400"));
  EXPECT_EQ(dialog->StatusPanelText(1), QString());
}

TEST_F(EepromTest, RepliesThatAreNotNumbersAreListedInOneBox) {
  // 0x1D and 0x1E do not parse, and 0x0A does not parse as "1x00". 0x0B replies "0000", which does
  // parse. The read still completes, and a second box with the dialog's caption lists the bad
  // replies, with three line breaks in its text.
  printer.replyOverrides["1D"] = "zz\r\n";
  printer.replyOverrides["0A"] = "1x00\r\n";
  printer.replyOverrides["0B"] = "0000\r\n";
  printer.replyOverrides["1E"] = std::string("a\0bc\r\n", 6);
  Show();
  dialog->btnReadPrintClick();
  ASSERT_EQ(prompter.Calls().size(), 2u);
  EXPECT_EQ(prompter.Calls()[0].text, Q("打印机配置信息读取完毕!"));
  const ui::testing::PromptCall& report = prompter.Calls()[1];
  EXPECT_EQ(report.caption, Q("设备配置"));
  EXPECT_THAT(report.text.toStdString(), HasSubstr("SystemSet1 (0x1D): \"zz\""));
  EXPECT_THAT(report.text.toStdString(), HasSubstr("张数记录(张): (0x0A): \"1x00\""));
  // The reply to 0x1E holds a NUL, and the listed text stops at that NUL, giving "a".
  EXPECT_THAT(report.text.toStdString(), HasSubstr("(0x1E): \"a\"")) << "up to the NUL";
  EXPECT_EQ(report.text.count(QLatin1Char('\n')), 3);
  // Bad replies do not block the update: all four buttons end up enabled.
  EXPECT_EQ(Buttons(), "1111");
}

class EepromAfterRead : public EepromTest {
 protected:
  // Every test in this fixture starts after a completed read with all four buttons enabled. The
  // prompts and commands from that read are cleared, so each test sees only its own exchanges.
  void SetUp() override {
    EepromTest::SetUp();
    printer.words[0x40] = 0x0212;
    Show();
    dialog->btnReadPrintClick();
    ASSERT_EQ(Buttons(), "1111");
    prompter.ClearCalls();
    printer.commands.clear();
  }
};

TEST_F(EepromAfterRead, AnUpdateWritesEveryWordInsideTheCommandCheck) {
  Edit("LabelLen")->setText(QStringLiteral("00e4"));
  // FLAG3 is left empty. The update writes 55AA to its address 0x7e and then shows 55AA in the
  // edit.
  Edit("FLAG3")->clear();
  std::vector<QString> panelAtWrite;
  printer.onCommand = [&](const std::string& command) {
    if (std::string_view(command).substr(0, 3) == kWriteKind) {
      panelAtWrite.push_back(dialog->StatusPanelText(1));
      // The update button stays disabled during every write, so the update cannot be started a
      // second time while one is running.
      EXPECT_FALSE(dialog->updateButton->isEnabled());
    }
  };
  dialog->btnSetPrintClick();
  EXPECT_THAT(prompter.Texts(),
              ElementsAre(Q("更新完毕,请在打印机进退纸动作后复位打印机使配置生效!")));
  const std::vector<std::string> writes = printer.AddressesOf(kWriteKind);
  // 87 writes run from address 00 to 42, so the order is not plain address order. They are wrapped
  // in the check commands: the check prefix, then CommandCheckCmd(1) first, CommandCheckCmd(0)
  // last, and the end-of-update command in between.
  ASSERT_EQ(writes.size(), 87u);
  EXPECT_EQ(writes.front(), "00");
  EXPECT_EQ(writes.back(), "42");
  EXPECT_TRUE(printer.Sent(protocol::RegisterWriteCmd("00", "00e4")));
  EXPECT_TRUE(printer.Sent(protocol::RegisterWriteCmd("7e", "55AA")));
  EXPECT_EQ(Edit("FLAG3")->text(), Q("55AA"));
  EXPECT_EQ(printer.commands.front(), protocol::CommandCheckPrefixCmd());
  EXPECT_EQ(printer.commands[1], protocol::CommandCheckCmd(1));
  EXPECT_EQ(printer.commands.back(), protocol::CommandCheckCmd(0));
  EXPECT_TRUE(printer.Sent(protocol::ConfigUpdateEndCmd()));
  ASSERT_EQ(panelAtWrite.size(), 87u);
  EXPECT_EQ(panelAtWrite[12], Q("写入 12/87"));
  EXPECT_EQ(dialog->StatusPanelText(1), QString());
  EXPECT_EQ(Buttons(), "1111");
}

TEST_F(EepromAfterRead, AnUpdateFailingAt21SendsNothingMore) {
  // The printer fails the write to 0x21. Nothing is sent after that write: no end-of-update
  // command and no closing check. The buttons stay as they were after the read.
  printer.refuseWriteOf = "21";
  dialog->btnSetPrintClick();
  EXPECT_THAT(prompter.Texts(), ElementsAre(Q("更新打印机配置失败!")));
  EXPECT_EQ(printer.AddressesOf(kWriteKind).back(), "21");
  EXPECT_EQ(printer.commands.back().substr(0, 5), "\x02KE21") << "the failed write went last";
  EXPECT_FALSE(printer.Sent(protocol::ConfigUpdateEndCmd()));
  EXPECT_FALSE(printer.Sent(protocol::CommandCheckCmd(0)));
  EXPECT_EQ(Buttons(), "1111");
}

TEST_F(EepromAfterRead, ARefusedUpdateListsTheSettingsAndSendsNothing) {
  Edit("LabelLen")->clear();
  Edit("HeatTime")->setText(QStringLiteral("1"));
  // Setting the text directly bypasses the key filter, so "12 4" reaches the update's own check.
  // It is refused there and listed with its value. LabelLen is empty, so it is listed by name and
  // address only.
  Edit("PrintSpeed")->setText(QStringLiteral("12 4"));  // pasted text is not filtered
  dialog->btnSetPrintClick();
  ASSERT_EQ(prompter.Calls().size(), 1u);
  const QString text = prompter.Calls()[0].text;
  EXPECT_EQ(prompter.Calls()[0].caption, Q("设备配置"));
  EXPECT_TRUE(text.startsWith(Q(texts::kRefusedHeading))) << text.toStdString();
  EXPECT_THAT(text.toStdString(), HasSubstr("标签长度: (0x00)"));
  EXPECT_THAT(text.toStdString(), HasSubstr("打印速度: (0x0F): \"12 4\""));
  // A refused update sends nothing at all, not even the command-check prefix.
  EXPECT_TRUE(printer.commands.empty()) << "not even the command check";
  EXPECT_EQ(Buttons(), "1111");
}

TEST_F(EepromTest, AFileWithoutTheExtendedBlockKeepsItsWordsOutOfTheUpdate) {
  const QString path = Path("plain.ini");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file holds only the LabelLen section. After loading it, the MEDIA_SENSITIVE_SET edit and
    // the communication group are disabled.
    file.write("[Label Len]\r\nLabelLen=0321\r\n");
  }
  Show();
  prompter.ChooseFile(path);
  dialog->btnReadFileClick();
  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(prompter.Calls()[0].kind, ui::testing::PromptKind::OpenFile);
  EXPECT_EQ(prompter.Calls()[0].request.filter, Q("Ini Files(*.ini)|*.ini|All Files(*.*)|*.*"));
  EXPECT_EQ(Buttons(), "1111");
  EXPECT_EQ(Edit("LabelLen")->text(), Q("0321"));
  EXPECT_FALSE(Edit("MEDIA_SENSITIVE_SET")->isEnabled());
  EXPECT_FALSE(Group("communication")->isEnabled());

  // A read from the printer does not enable those controls again.
  dialog->btnReadPrintClick();
  EXPECT_FALSE(Edit("MEDIA_SENSITIVE_SET")->isEnabled()) << "a read leaves the group as it was";
  printer.commands.clear();
  prompter.ClearCalls();
  dialog->btnSetPrintClick();
  EXPECT_THAT(prompter.Texts(),
              ElementsAre(Q("更新完毕,请在打印机进退纸动作后复位打印机使配置生效!")));
  const std::vector<std::string> writes = printer.AddressesOf(kWriteKind);
  // The 16 addresses listed below are left out of the update: 87 − 16 = 71 writes.
  EXPECT_EQ(writes.size(), 71u);
  for (const char* skipped : {"2A", "2B", "2C", "34", "35", "36", "37", "38", "39", "3A", "3B",
                              "3E", "3F", "40", "41", "42"}) {
    EXPECT_EQ(std::count(writes.begin(), writes.end(), skipped), 0) << skipped;
  }
}

TEST_F(EepromTest, AFileValueThatIsNotANumberIsListed) {
  const QString path = Path("odd.ini");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // "qq" is not a number. Loading the file adds a second box that quotes the value and names its
    // section and key.
    file.write("[System Set 1]\r\nSystemSet1=qq\r\n");
  }
  Show();
  prompter.ChooseFile(path);
  dialog->btnReadFileClick();
  ASSERT_EQ(prompter.Calls().size(), 2u);
  EXPECT_EQ(prompter.Calls()[1].caption, Q("设备配置"));
  EXPECT_THAT(prompter.Calls()[1].text.toStdString(), HasSubstr("\"qq\""));
  EXPECT_THAT(prompter.Calls()[1].text.toStdString(), HasSubstr("[System Set 1] SystemSet1"));
}

TEST_F(EepromTest, ACancelledFileDialogChangesNothing) {
  Show();
  // Cancelling the file dialog loads nothing and leaves the buttons at "1010", so the update and
  // save stay unavailable.
  prompter.CancelFileDialog();
  dialog->btnReadFileClick();
  EXPECT_EQ(Buttons(), "1010");
}

TEST_F(EepromAfterRead, SavingCompletesTheNameWithTheFirstFilterAndLoadsBackTheSame) {
  Edit("LabelLen")->setText(QStringLiteral("0123"));
  Group("RgPrnMode")->SetIndex(0);
  // "conf" saved with filter 0 gets ".ini" added. "conf.INI" saved with filter 1 is written under
  // that name as it stands.
  prompter.ChooseFile(Path("conf"), 0);
  dialog->btnWrintFileClick();
  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(prompter.Calls()[0].kind, ui::testing::PromptKind::SaveFile);
  EXPECT_EQ(prompter.Calls()[0].request.filter, Q("Ini Files(*.ini)|*.ini|All Files(*.*)|*.*"));
  ASSERT_TRUE(QFile::exists(Path("conf.ini")));
  EXPECT_EQ(Buttons(), "1111");

  prompter.ChooseFile(Path("conf.INI"), 1);
  dialog->btnWrintFileClick();
  EXPECT_TRUE(QFile::exists(Path("conf.INI")));

  // The dialog is destroyed and made again, so LabelLen starts empty. The file must carry both the
  // typed word and the option index back.
  dialog.reset();
  Show();
  EXPECT_TRUE(Edit("LabelLen")->text().isEmpty()) << "a new opening starts from the design";
  prompter.ChooseFile(Path("conf.ini"));
  dialog->btnReadFileClick();
  EXPECT_EQ(Edit("LabelLen")->text(), Q("0123"));
  EXPECT_EQ(Group("RgPrnMode")->Index(), 0);
}

TEST_F(EepromAfterRead, ASaveTheFileSystemRefusesIsReported) {
  // The folder does not exist, so the save fails, and a second box with the dialog's caption names
  // the path.
  prompter.ChooseFile(Path("missing-folder/conf.ini"), 0);
  dialog->btnWrintFileClick();
  ASSERT_EQ(prompter.Calls().size(), 2u);
  EXPECT_EQ(prompter.Calls()[1].caption, Q("设备配置"));
  EXPECT_THAT(prompter.Calls()[1].text.toStdString(), HasSubstr("missing-folder/conf.ini"));
}

TEST_F(EepromTest, ShowFailWordsEachKindAndEnablesItsButton) {
  Show();
  dialog->readPrinterButton->setEnabled(false);
  // Kinds 1 and 2 each show a failure message and kind 3 shows none. Together the three calls
  // enable the read button again, giving "1110".
  dialog->ShowFail(1);
  dialog->ShowFail(2);
  dialog->ShowFail(3);
  EXPECT_THAT(prompter.Texts(), ElementsAre(Q("读打印机信息失败!"), Q("更新打印机配置失败!")));
  EXPECT_EQ(Buttons(), "1110");
}

TEST_F(EepromTest, CloseCommedCheckSendsThePrefixOnlyWhenSwitchingOn) {
  ExpectCommandCheckSwitching();
}

}  // namespace
}  // namespace kestra::ui::config::testing

namespace kestra::ui::config::testing {
namespace {

TEST_F(EepromAfterRead, WithNoBaudRateSelectedTheUpdateGoesOnWithoutIt) {
  // With no rate selected, word 0x21 is skipped and the update still completes: 86 writes, with 22
  // following 20 directly.
  Group("RgBaudeRate")->SetIndex(-1);
  dialog->btnSetPrintClick();
  EXPECT_THAT(prompter.Texts(),
              ElementsAre(Q("更新完毕,请在打印机进退纸动作后复位打印机使配置生效!")));
  const std::vector<std::string> writes = printer.AddressesOf(kWriteKind);
  EXPECT_EQ(writes.size(), 86u);
  const auto at20 = std::find(writes.begin(), writes.end(), "20");
  ASSERT_NE(at20, writes.end());
  EXPECT_EQ(*(at20 + 1), "22");
}

// A file edited by hand may give a word more digits than can be typed: the
// edit shows them all, and the update sends the number or refuses it, never
// the first four characters.
TEST_F(EepromTest, AWordLongerThanFourDigitsFromAFileIsSentByItsNumberOrRefused) {
  const QString path = Path("long.ini");
  const auto writeFile = [&](const char* labelLen) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("[Label Len]\r\nLabelLen=") + labelLen + "\r\n");
  };
  // "00400" has five characters but its value fits in one word, so it is sent as 0400.
  writeFile("00400");
  Show();
  prompter.ChooseFile(path);
  dialog->btnReadFileClick();
  EXPECT_EQ(Edit("LabelLen")->text(), Q("00400"));
  dialog->btnSetPrintClick();
  EXPECT_TRUE(printer.Sent(protocol::RegisterWriteCmd("00", "0400")));
  EXPECT_EQ(printer.words[0x00], 0x0400);

  // 0x10400 is 66560, more than 0xFFFF, so the update refuses it and sends no command. The file
  // dialog's prompt comes first and the refusal second.
  writeFile("10400");
  printer.commands.clear();
  prompter.ClearCalls();
  prompter.ChooseFile(path);
  dialog->btnReadFileClick();
  dialog->btnSetPrintClick();
  ASSERT_EQ(prompter.Calls().size(), 2u);
  EXPECT_EQ(prompter.Calls()[1].caption, Q("设备配置"));
  EXPECT_THAT(prompter.Calls()[1].text.toStdString(),
              HasSubstr("以下设置的值无法写入打印机,未发送任何数据:\n标签长度: (0x00): \"10400\""));
  EXPECT_TRUE(printer.AddressesOf(kWriteKind).empty());
  EXPECT_TRUE(printer.commands.empty());

  // Typing is limited to four characters again once the text fits.
  dialog->settingTabs->setCurrentIndex(1);
  Edit("LabelLen")->setFocus();
  // The cursor goes to the end, and the backspace leaves "1040", four characters long. Four is the
  // limit again, so both typed 7s are dropped.
  Edit("LabelLen")->end(false);
  QTest::keyClick(Edit("LabelLen"), Qt::Key_Backspace);
  QTest::keyClicks(Edit("LabelLen"), QStringLiteral("77"));
  EXPECT_EQ(Edit("LabelLen")->text(), Q("1040"));
}

// A printer rate the dialog does not offer cannot be saved: the save says so
// and names the rate writing the file back will set.
TEST_F(EepromTest, SavingARateTheDialogDoesNotOfferSaysWhatTheFileWillSet) {
  // Code 0003 matches none of the listed rates, so after the read the rate group has no selection
  // (index -1).
  printer.words[0x21] = 0x0003;
  Show();
  dialog->btnReadPrintClick();
  EXPECT_EQ(Group("RgBaudeRate")->Index(), -1);
  prompter.ClearCalls();
  prompter.ChooseFile(Path("new.ini"), 0);
  dialog->btnWrintFileClick();
  ASSERT_EQ(prompter.Calls().size(), 2u);
  EXPECT_EQ(prompter.Calls()[1].caption, Q("设备配置"));
  EXPECT_EQ(prompter.Calls()[1].icon, PromptIcon::Warning);
  EXPECT_EQ(prompter.Calls()[1].text,
            Q("打印机的波特率代码0003不在可选的每秒位数中:文件中不保存波特率,"
              "写回打印机时将设置为9600"));

  {
    // This file already holds BundSet=0008, and the warning names that entry and the rate it sets.
    // The file written before this one did not hold it, so its warning named 9600.
    QFile file(Path("older.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Bund Set]\r\nBundSet=0008\r\n");
  }
  prompter.ClearCalls();
  prompter.ChooseFile(Path("older.ini"), 0);
  dialog->btnWrintFileClick();
  ASSERT_EQ(prompter.Calls().size(), 2u);
  EXPECT_EQ(prompter.Calls()[1].text,
            Q("打印机的波特率代码0003不在可选的每秒位数中:文件中不保存波特率,"
              "写回打印机时将按文件中原有的BundSet=0008设置为19200"));

  // With a rate chosen the save says nothing more.
  Group("RgBaudeRate")->SetIndex(2);
  prompter.ClearCalls();
  prompter.ChooseFile(Path("new.ini"), 0);
  dialog->btnWrintFileClick();
  EXPECT_EQ(prompter.Calls().size(), 1u);
}

// A backup that would not give back what it was saved from says so right
// after the save, in one box: every word its load turns into another, then
// the rate it cannot hold.
TEST_F(EepromTest, SavingAFileThatRestoresOtherWordsNamesThemAllInOneBox) {
  printer.words[0x06] = 0x0000;  // the file's load takes 0000 for its fallback entry
  printer.words[0x21] = 0x0003;
  Show();
  dialog->btnReadPrintClick();
  prompter.ClearCalls();
  prompter.ChooseFile(Path("backup.ini"), 0);
  dialog->btnWrintFileClick();
  ASSERT_EQ(prompter.Calls().size(), 2u);
  EXPECT_EQ(prompter.Calls()[1].caption, Q("设备配置"));
  EXPECT_EQ(prompter.Calls()[1].icon, PromptIcon::Warning);
  EXPECT_EQ(prompter.Calls()[1].text,
            Q("此文件写回打印机时,以下设置将与保存时不同:\n"
              "TPH_Sensor_F: 保存时为0000,此文件恢复为00E4\n"
              "打印机的波特率代码0003不在可选的每秒位数中:文件中不保存波特率,"
              "写回打印机时将设置为9600"));

  // Settings the file can carry: the save says nothing more.
  Edit("TPH_Sensor_F")->setText(Q("00E4"));
  // With TPH_Sensor_F at the value the file's load gives back, and a listed rate chosen, the save
  // shows only its file dialog.
  Group("RgBaudeRate")->SetIndex(2);
  prompter.ClearCalls();
  prompter.ChooseFile(Path("backup.ini"), 0);
  dialog->btnWrintFileClick();
  EXPECT_EQ(prompter.Calls().size(), 1u);
}

TEST_F(EepromTest, OnAParallelLinkAFileCanBeLoadedAndWrittenToThePrinter) {
  const QString path = Path("parallel.ini");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Label Len]\r\nLabelLen=0321\r\n");
  }
  PrinterLink().SetKind(link::kPortParallel);
  Show();
  prompter.ChooseFile(path);
  dialog->btnReadFileClick();
  // After the file is loaded on a parallel link, the update runs without any register read: it
  // writes 0321 to 00 and the printer receives no read command.
  EXPECT_EQ(Buttons(), "0111");
  dialog->btnSetPrintClick();
  EXPECT_THAT(prompter.Texts(),
              ElementsAre(Q("更新完毕,请在打印机进退纸动作后复位打印机使配置生效!")));
  EXPECT_TRUE(printer.Sent(protocol::RegisterWriteCmd("00", "0321")));
  EXPECT_TRUE(printer.AddressesOf(kReadKind).empty());
}

}  // namespace
}  // namespace kestra::ui::config::testing
