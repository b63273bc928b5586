// The legacy configuration dialog driven as a technician drives it, against a
// scripted register printer holding the legacy file defaults: the window built
// from the legacy map, the buttons by link kind, the key filters, every
// message, the read and the update with their stops on failure and the
// command check switched on before and after, and both file dialogs.
#include "ui/config/eep_rom_type3.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/legacy_register_map.h"
#include "config/map_default_words.h"
#include "link/link_state.h"
#include "protocol/commands.h"
#include "ui/config/eeprom_fixture.h"
#include "ui/config/option_group.h"
#include "ui/config/register_printer_script.h"
#include "ui/support/help_catcher.h"
#include "ui/support/scripted_prompter.h"

namespace kestra::ui::config::testing {
namespace {

using kestra::config::ControlKind;
using kestra::config::LegacyRegisterMap;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Every test here starts from the base fixture's open serial link named /dev/ttyS0, with the
// scripted printer holding the legacy map's default words; a test that needs other values assigns
// single addresses before the read that fetches them.
class LegacyDialogTest : public ConfigDialogTest<TEepRomType3> {
 protected:
  void SetUp() override {
    ConfigDialogTest::SetUp();
    // Assigning the whole table replaces any words left by the base fixture, so every read returns
    // the legacy defaults except where a test overrides an address.
    printer.words = kestra::config::MapDefaultWords(kestra::config::LegacyRegisterMap());
  }

  // Returns the file's bytes, or an empty string when it cannot be opened, so a missing file shows
  // up as failed substring matches.
  std::string FileText(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
  }
};

TEST_F(LegacyDialogTest, TheWindowHasItsCaptionTabsFourButtonsAndThreePanels) {
  TEepRomType3& form = Show();
  EXPECT_EQ(form.windowTitle(), Q("设备配置"));
  // Equal minimum and maximum sizes mean the window cannot be resized.
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
  ASSERT_EQ(form.settingTabs->count(), 3);
  EXPECT_EQ(form.settingTabs->currentIndex(), 0);
  const char* captions[] = {"常用设置", "高级设置", "机器特性设置"};
  for (int tab = 0; tab < 3; ++tab) EXPECT_EQ(form.settingTabs->tabText(tab), Q(captions[tab]));
  // findChildren counts every QPushButton below the form, including any inside the tabs, so an
  // extra button anywhere fails this.
  EXPECT_EQ(form.findChildren<QPushButton*>().size(), 4);
  ExpectButtonsAndPanelsAsOpened();
}

// The dialog is built but show() is never called; the panel then lacks both the name and the
// spaced separator that the shown window's panel has.
TEST_F(LegacyDialogTest, BeforeItIsShownThePortPanelHasNoName) {
  dialog = std::make_unique<TEepRomType3>(printer.Channel(), session);
  EXPECT_EQ(dialog->StatusPanelText(0), Q("端口名称:"));
}

class LegacyDialogOnLink : public LegacyDialogTest,
                           public ::testing::WithParamInterface<std::int32_t> {};

// Buttons() reads read-printer, update, read-file and write-file in that order; "0010" leaves only
// reading a file on these links, where a serial link gives "1010".
TEST_P(LegacyDialogOnLink, ReadingThePrinterIsOfferedOnSerialLinksOnly) {
  PrinterLink().SetKind(GetParam());
  LinkState().LinkName = "USB001";
  TEepRomType3& form = Show();
  EXPECT_EQ(Buttons(), "0010");
  EXPECT_EQ(form.StatusPanelText(0), Q("端口名称 ： USB001"));
}

// Each listed kind runs as its own instance; the serial and network kinds are covered by the other
// tests.
INSTANTIATE_TEST_SUITE_P(Links, LegacyDialogOnLink,
                         ::testing::Values(link::kPortParallel, link::kPortUsbApi,
                                           link::kPortUsbPrinter));

// A network printer speaks on its connection what it speaks on its serial
// port, so it is read as one; it is named by its address.
TEST_F(LegacyDialogTest, ANetworkPrinterIsReadAsASerialOneAndNamedByItsAddress) {
  // The network kind gets the same "1010" as the serial link, and the panel shows LinkName as it
  // stands.
  PrinterLink().SetKind(link::kPortNetwork);
  LinkState().LinkName = "192.0.2.20:9100";
  TEepRomType3& form = Show();
  EXPECT_EQ(Buttons(), "1010");
  EXPECT_EQ(form.StatusPanelText(0), Q("端口名称 ： 192.0.2.20:9100"));
}

// For each map row the control must be found both through SettingControl and by its object name,
// and its enabled state and tab must match the row; option groups and check boxes carry their own
// captions, while an edit's caption, tooltip and hidden state sit on the separate label from
// SettingLabel.
TEST_F(LegacyDialogTest, EveryControlComesFromTheLegacyMap) {
  TEepRomType3& form = Show();
  for (const kestra::config::ControlRow& row : LegacyRegisterMap().controls) {
    const std::string name(row.name);
    SCOPED_TRACE(name);
    // The copy gives SettingControl and SettingLabel a null-terminated string through c_str().
    QWidget* control = form.SettingControl(name.c_str());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(form.findChild<QWidget*>(Q(row.name)), control);
    EXPECT_EQ(control->isEnabled(), row.initiallyEnabled);
    EXPECT_TRUE(form.settingTabs->widget(row.tab)->isAncestorOf(control));
    if (row.kind == ControlKind::kOptionGroup) {
      auto* group = qobject_cast<OptionGroup*>(control);
      ASSERT_NE(group, nullptr);
      EXPECT_EQ(group->title(), Q(row.caption));
      EXPECT_EQ(group->toolTip(), Q(row.tooltip));
      EXPECT_EQ(group->Index(), row.initialIndex);
    } else if (row.kind == ControlKind::kCheckBox) {
      auto* box = qobject_cast<QCheckBox*>(control);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), Q(row.caption));
      EXPECT_EQ(box->isChecked(), row.initiallyChecked);
    } else {
      auto* edit = qobject_cast<QLineEdit*>(control);
      ASSERT_NE(edit, nullptr);
      EXPECT_EQ(edit->maxLength(), row.maxLength);
      QLabel* label = form.SettingLabel(name.c_str());
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text(), Q(row.caption));
      EXPECT_EQ(label->toolTip(), Q(row.tooltip));
      EXPECT_EQ(label->isHidden(), row.hidden);
    }
  }
  // Spot checks on top of the map comparison: the exact tooltip text, trailing space included, one
  // tooltip naming two addresses, and the seven baud rate items.
  EXPECT_EQ(Group("RgPrnMode")->toolTip(), Q("地址:0x1D "));
  EXPECT_EQ(form.SettingLabel("PrintDistanceRecord")->toolTip(), Q("地址:0x0C,0x0D"));
  EXPECT_EQ(Group("RgBaudeRate")->Items().size(), 7);
}

// The legacy window draws its option groups' buttons in two columns, or in
// one where two would not fit the group's place.
TEST_F(LegacyDialogTest, OptionGroupsStandInNoMoreColumnsThanTheirRowsGive) {
  TEepRomType3& form = Show();
  int groups = 0;
  int inTwoColumns = 0;
  for (const kestra::config::ControlRow& row : LegacyRegisterMap().controls) {
    // Rows whose column count is 0 are skipped, so only groups given a count are measured.
    if (row.kind != ControlKind::kOptionGroup || row.columns == 0) continue;
    const std::string name(row.name);
    SCOPED_TRACE(name);
    // Showing the row's tab and processing events lets the layout place the group's buttons before
    // their x positions are read.
    form.settingTabs->setCurrentIndex(row.tab);
    QCoreApplication::processEvents();
    // Buttons in one column share a left edge, so the number of distinct x values is the number of
    // columns in use.
    std::set<int> lefts;
    for (QAbstractButton* button : Group(name.c_str())->findChildren<QAbstractButton*>()) {
      lefts.insert(button->x());
    }
    EXPECT_GE(lefts.size(), 1u);
    EXPECT_LE(lefts.size(), static_cast<std::size_t>(row.columns));
    ++groups;
    if (lefts.size() == 2) ++inTwoColumns;
  }
  // Exactly nine groups carry a column count, and at least one of them really uses two columns.
  EXPECT_EQ(groups, 9);
  EXPECT_GT(inTwoColumns, 0);
}

TEST_F(LegacyDialogTest, WordEditsTakeHexCountersDecimalAndTheMarksAnything) {
  TEepRomType3& form = Show();
  form.settingTabs->setCurrentIndex(1);
  QLineEdit* word = Edit("LabelLen");
  // The word edit keeps only hex digits, in the case typed: from "g0z0e/4:" it keeps 0, 0, e and
  // 4, giving "00e4".
  QTest::keyClicks(word, "g0z0e/4:");
  EXPECT_EQ(word->text(), Q("00e4"));

  form.settingTabs->setCurrentIndex(2);
  QLineEdit* counter = Edit("PrintTicketNumber");
  // setEnabled(true) makes sure the edit takes the typed keys whatever its initial state in the
  // map.
  counter->setEnabled(true);
  // The counter keeps decimal digits only: "12a3b4" becomes "1234".
  QTest::keyClicks(counter, "12a3b4");
  EXPECT_EQ(counter->text(), Q("1234"));

  QLineEdit* mark = Edit("Flag1");
  mark->setEnabled(true);
  // The mark takes any character, spaces included; the fifth, z, is cut by the four-character
  // limit.
  QTest::keyClicks(mark, "x-Y z");
  EXPECT_EQ(mark->text(), Q("x-Y ")) << "four characters at most";
}

TEST_F(LegacyDialogTest, F1OpensNoHelp) {
  ui::testing::HelpCatcher catcher;
  Show();
  // HelpCatcher records any help that opens; F1 in an edit must leave it empty.
  QTest::keyClick(Edit("TearOffAdjust"), Qt::Key_F1);
  EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST_F(LegacyDialogTest, WithoutAnOpenPortNeitherReadRuns) {
  Show();
  PrinterLink().SetOpen(false);
  dialog->btnReadPrintClick();
  dialog->btnReadFileClick();
  // Both read buttons check the port first and show the same message, under the dialog's caption,
  // before sending anything.
  EXPECT_THAT(prompter.Texts(),
              ElementsAre(Q("端口没有打开,请先打开端口!"), Q("端口没有打开,请先打开端口!")));
  EXPECT_EQ(prompter.Calls().at(0).caption, Q("设备配置"));
  EXPECT_TRUE(printer.commands.empty());
}

TEST_F(LegacyDialogTest, AReadFillsTheTabsAndOffersTheUpdateAndTheSave) {
  // Words 0x0A and 0x0B both 1 give the counter 65537, that is 1·65536 + 1, so the counter spans
  // two words.
  printer.words[0x0A] = 0x0001;
  printer.words[0x0B] = 0x0001;
  printer.words[0x0C] = 0x1F40;
  printer.words[0x0E] = 0x0050;
  printer.words[0x21] = 0x0000;
  Show();
  std::vector<QString> panelAtRead;
  // The hook runs as each command arrives; recording panel 1 at every read shows the progress text
  // as the read goes.
  printer.onCommand = [&](const std::string& command) {
    if (std::string_view(command).substr(0, 3) == kReadKind) {
      panelAtRead.push_back(dialog->StatusPanelText(1));
    }
  };
  dialog->btnReadPrintClick();
  EXPECT_THAT(prompter.Texts(), ElementsAre(Q("打印机配置信息读取完毕!")));
  EXPECT_EQ(Buttons(), "1111");
  // The read covers 43 addresses, one panel entry for each.
  EXPECT_EQ(printer.AddressesOf(kReadKind).size(), 43u);
  ASSERT_EQ(panelAtRead.size(), 43u);
  // Entry 20 belongs to the 21st read command and shows 20/43, so the panel counts the words
  // already read when the next request goes out.
  EXPECT_EQ(panelAtRead[20], Q("读取 20/43"));
  // Once the read ends, the progress panel is emptied.
  EXPECT_EQ(dialog->StatusPanelText(1), QString());
  EXPECT_EQ(Edit("LabelLen")->text(), Q("0400"));
  EXPECT_EQ(Edit("PrintTicketNumber")->text(), Q("65537"));
  EXPECT_EQ(Edit("PrintDistanceRecord")->text(), Q("1"));
  EXPECT_EQ(Group("RgBaudeRate")->Index(), 2);
}

TEST_F(LegacyDialogTest, ARunDropsClicksKeysAndSecondRunsUntilItEnds) {
  Show();
  int reads = 0;
  printer.onCommand = [&](const std::string& command) {
    // Only the tenth read command fires the interruptions, midway through the 43.
    if (std::string_view(command).substr(0, 3) != kReadKind || ++reads != 10) return;
    QTest::mouseClick(dialog->readFileButton, Qt::LeftButton);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    // The handlers are called directly as well as through clicks and keys, so the test shows a
    // running read ignores them, not just that its buttons are disabled.
    dialog->btnReadPrintClick();
    dialog->btnSetPrintClick();
    dialog->btnWrintFileClick();
  };
  dialog->btnReadPrintClick();
  // All 43 reads still go out, one message comes, no write is sent, and Escape leaves the window
  // open.
  EXPECT_EQ(reads, 43);
  EXPECT_THAT(prompter.Texts(), ElementsAre(Q("打印机配置信息读取完毕!")));
  EXPECT_TRUE(printer.AddressesOf(kWriteKind).empty());
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(LegacyDialogTest, AReadFailingAtWord33StopsThere) {
  // The printer does not answer the read of address "33".
  printer.silentFor = "33";
  printer.words[0x00] = 0x0123;
  Show();
  dialog->btnReadPrintClick();
  EXPECT_THAT(prompter.Texts(), ElementsAre(Q("读打印机信息失败!")));
  // The read stops at 33: it is the last address asked for, and update and save stay off ("1010").
  EXPECT_EQ(printer.AddressesOf(kReadKind).back(), "33");
  EXPECT_EQ(Buttons(), "1010");
  // Word 0x00 was read before the failure, so its edit keeps 0123 rather than the map default.
  EXPECT_EQ(Edit("LabelLen")->text(), Q("0123")) << "what was read stays";
}

// Starts every test after a successful read, with messages and commands cleared so only the next
// action's effects are checked.
class LegacyDialogAfterRead : public LegacyDialogTest {
 protected:
  void SetUp() override {
    LegacyDialogTest::SetUp();
    Show();
    dialog->btnReadPrintClick();
    ASSERT_EQ(Buttons(), "1111");
    prompter.ClearCalls();
    printer.commands.clear();
  }
};

TEST_F(LegacyDialogAfterRead, AnUpdateSwitchesTheCommandCheckOnBeforeAndAfterTheWords) {
  Edit("LabelLen")->setText(Q("0a10"));
  // Unchecking this box must clear bit 0x80 of word 0x1E, as checked below.
  Check("CbSerilCheck")->setChecked(false);
  dialog->btnSetPrintClick();
  EXPECT_THAT(prompter.Texts(), ElementsAre(Q("更新完毕,请复位打印机使配置生效!")));
  EXPECT_EQ(prompter.Calls().at(0).caption, Q("设备配置"));
  // 45 is 2 commands switching the check on, 41 writes, and 2 more switching it on again.
  ASSERT_GE(printer.commands.size(), 45u);
  EXPECT_EQ(printer.commands[0], protocol::CommandCheckPrefixCmd());
  EXPECT_EQ(printer.commands[1], protocol::CommandCheckCmd(1));
  EXPECT_EQ(printer.commands[printer.commands.size() - 2], protocol::CommandCheckPrefixCmd());
  EXPECT_EQ(printer.commands.back(), protocol::CommandCheckCmd(1));
  EXPECT_EQ(printer.AddressesOf(kWriteKind).size(), 41u);
  // The edit's hex text "0a10" becomes word 0x0A10.
  EXPECT_EQ(printer.words[0x00], 0x0A10);
  EXPECT_EQ(printer.words[0x1E] & 0x80, 0);
  EXPECT_EQ(Buttons(), "1111");
}

TEST_F(LegacyDialogAfterRead, AnUpdateFailingAt21SendsNothingMore) {
  // The printer refuses the write to address 21.
  printer.refuseWriteOf = "21";
  dialog->btnSetPrintClick();
  EXPECT_THAT(prompter.Texts(), ElementsAre(Q("更新打印机配置失败!")));
  // The refused write of 21 is the last command: nothing after it is sent, not even the closing
  // command check.
  EXPECT_EQ(printer.commands.back().substr(0, 5), "\x02KE21");
  EXPECT_EQ(Buttons(), "1111");
}

TEST_F(LegacyDialogAfterRead, ARefusedUpdateListsTheSettingAndSendsNothing) {
  // An empty edit makes the update refuse to start: one message names the setting's caption and
  // address, and no command is sent.
  Edit("HeatTime")->clear();
  dialog->btnSetPrintClick();
  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(prompter.Calls()[0].caption, Q("设备配置"));
  EXPECT_THAT(prompter.Calls()[0].text.toStdString(), HasSubstr("打印浓度:"));
  EXPECT_THAT(prompter.Calls()[0].text.toStdString(), HasSubstr("0x12"));
  EXPECT_TRUE(printer.commands.empty());
  EXPECT_EQ(Buttons(), "1111");
}

TEST_F(LegacyDialogAfterRead, SavingUsesTheChineseFilterAndCompletesTheName) {
  Edit("Flag1")->setText(Q("AB"));
  Group("RgBaudeRate")->SetIndex(6);
  // The chosen name has no extension; the file is expected under conf.ini, so the save appends it.
  prompter.ChooseFile(Path("conf"), 0);
  dialog->btnWrintFileClick();
  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(prompter.Calls()[0].kind, ui::testing::PromptKind::SaveFile);
  EXPECT_EQ(prompter.Calls()[0].request.filter, Q("Ini文件(*.ini)|*.ini|所有文件(*.*)|*.*"));
  const std::string saved = FileText(Path("conf.ini"));
  // Sections are written with CRLF line ends, one key per section.
  EXPECT_THAT(saved, HasSubstr("[FLAG1]\r\nFLAG1=AB\r\n"));
  EXPECT_THAT(saved, HasSubstr("[Bund Set]\r\nBundSet=B\r\n"));

  // With the second filter index, a name already ending in .INI is written under that name.
  prompter.ChooseFile(Path("conf.INI"), 1);
  dialog->btnWrintFileClick();
  EXPECT_TRUE(QFile::exists(Path("conf.INI")));
}

TEST_F(LegacyDialogTest, LoadingUsesTheEnglishFilterAndOffersTheUpdate) {
  QFile file(Path("in.ini"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The file holds only two sections; FLAG2 is in it yet its edit stays empty.
  file.write("[Bund Set]\r\nBundSet=0007\r\n[FLAG2]\r\nFLAG2=55AA\r\n");
  file.close();
  Show();
  prompter.ChooseFile(Path("in.ini"));
  dialog->btnReadFileClick();
  // A load shows no message, and update and save become available with no read from the printer.
  ASSERT_EQ(prompter.Calls().size(), 1u) << "no message after a load";
  EXPECT_EQ(prompter.Calls()[0].kind, ui::testing::PromptKind::OpenFile);
  EXPECT_EQ(prompter.Calls()[0].request.filter, Q("Ini Files(*.ini)|*.ini|All Files(*.*)|*.*"));
  EXPECT_EQ(Buttons(), "1111");
  EXPECT_EQ(Group("RgBaudeRate")->Index(), 2);
  // LabelLen and TPH_Sensor_F are absent from the file yet come out as 400 and 00E4.
  EXPECT_EQ(Edit("LabelLen")->text(), Q("400"));
  EXPECT_EQ(Edit("TPH_Sensor_F")->text(), Q("00E4"));
  EXPECT_EQ(Edit("FLAG2")->text(), QString()) << "marks are never read back";
}

// The legacy file's default rate is 19200, so a printer at a rate code the
// dialog does not offer would come back at 19200.
TEST_F(LegacyDialogTest, SavingARateTheDialogDoesNotOfferSaysWhatTheFileWillSet) {
  // This rate code is not among the dialog's choices.
  printer.words[0x21] = 0x0001;
  Show();
  dialog->btnReadPrintClick();
  prompter.ClearCalls();
  prompter.ChooseFile(Path("odd"), 0);
  dialog->btnWrintFileClick();
  // The two calls are the save dialog and then the warning.
  ASSERT_EQ(prompter.Calls().size(), 2u);
  EXPECT_EQ(prompter.Calls()[1].text,
            Q("打印机的波特率代码0001不在可选的每秒位数中:文件中不保存波特率,"
              "写回打印机时将设置为19200"));
  // The rate is left out of the saved file entirely.
  EXPECT_EQ(FileText(Path("odd.ini")).find("Bund Set"), std::string::npos);

  {
    QFile file(Path("none.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Bund Set]\r\nBundSet=4\r\n");
  }
  prompter.ClearCalls();
  prompter.ChooseFile(Path("none.ini"), 0);
  dialog->btnWrintFileClick();
  ASSERT_EQ(prompter.Calls().size(), 2u);
  // When the chosen file already holds a BundSet entry that selects no rate, the warning says
  // writing back leaves the printer's rate as it is, instead of setting 19200.
  EXPECT_EQ(prompter.Calls()[1].text,
            Q("打印机的波特率代码0001不在可选的每秒位数中:文件中不保存波特率,"
              "文件中原有的BundSet=4也不选择任何速率,写回打印机时不改变打印机的波特率"));
}

TEST_F(LegacyDialogTest, AWordLongerThanFourDigitsFromAFileIsSentByItsNumber) {
  {
    QFile file(Path("long.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Tph Width]\r\nTphWidth=000340\r\n");
  }
  Show();
  prompter.ChooseFile(Path("long.ini"));
  dialog->btnReadFileClick();
  // The edit keeps all six characters from the file.
  EXPECT_EQ(Edit("TphWidth")->text(), Q("000340"));
  dialog->btnSetPrintClick();
  // The update still sends a four-digit value, 0340, to address 03, so the word is sent by its
  // number and not by its text.
  EXPECT_TRUE(printer.Sent(protocol::RegisterWriteCmd("03", "0340")));
}

TEST_F(LegacyDialogTest, ShowFailWordsEachKindAndEnablesItsButton) {
  PrinterLink().SetKind(link::kPortParallel);
  Show();
  // On a parallel link only reading a file starts enabled.
  ASSERT_EQ(Buttons(), "0010");
  dialog->ShowFail(1);
  dialog->ShowFail(2);
  dialog->ShowFail(3);
  // Kinds 1 and 2 each show their message, kind 3 shows none; together the three calls turn on the
  // read-printer and update buttons.
  EXPECT_THAT(prompter.Texts(), ElementsAre(Q("读打印机信息失败!"), Q("更新打印机配置失败!")));
  EXPECT_EQ(Buttons(), "1110");
}

TEST_F(LegacyDialogTest, EscAndEnterKeepTheWindowAndWhatItRead) {
  ExpectEscAndEnterKeepTheWindow("LabelLen");
}

TEST_F(LegacyDialogTest, CloseCommedCheckSendsThePrefixOnlyWhenSwitchingOn) {
  ExpectCommandCheckSwitching();
}

TEST_F(LegacyDialogTest, EveryTabShowsItsControlsWholeWithoutScrolling) {
  TEepRomType3& form = Show();
  // The legacy tabs need only one text widget each, where the full dialog's test asks for more
  // than 20.
  ExpectEveryTabWhole(form, *form.settingTabs, 0);
}

// Renders the three tabs for scripts/screenshots (KESTRA_SCREENSHOT_DIR) or a
// temporary folder; the test checks only that the pictures could be made.
TEST_F(LegacyDialogTest, Screenshots) {
  TEepRomType3& form = Show();
  // The read runs first so the pictures show the printer's values rather than the empty window.
  dialog->btnReadPrintClick();
  const char* names[] = {"legacy_config_common", "legacy_config_advanced", "legacy_config_machine"};
  SaveTabPictures(form, *form.settingTabs, names);
}

}  // namespace
}  // namespace kestra::ui::config::testing
