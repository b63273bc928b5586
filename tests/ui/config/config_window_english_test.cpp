// Both configuration windows in English: every caption, item, tab, tooltip
// and status text is translated, a printer read that rebuilds a list (the
// baud rates gaining 56000) keeps it English, the boxes name the settings in
// English, and nothing the window writes changes: the file saved in English
// is the file saved in Chinese. The other tests of these windows run with no
// translation, in Chinese.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRadioButton>
#include <QTabWidget>
#include <optional>
#include <string>

#include "app/interface_language.h"
#include "config/legacy_register_map.h"
#include "config/map_default_words.h"
#include "ui/config/eep_rom_type3.h"
#include "ui/config/eeprom_fixture.h"
#include "ui/config/legacy_texts.h"
#include "ui/support/language_under_test.h"
#include "ui/support/layout_checks.h"

namespace kestra::ui::config::testing {
namespace {

using ::testing::HasSubstr;
using ui::testing::HasChinese;

QString Registers(const char* text) {
  return QCoreApplication::translate("Registers", text);
}

QString Config(const char* text) {
  return QCoreApplication::translate("Config", text);
}

// The texts of the window and of every control in it that are still Chinese.
QStringList ChineseLeft(QWidget& window) {
  QStringList left;
  if (HasChinese(window.windowTitle())) left << window.windowTitle();
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    for (const QString& text : ui::testing::ShownTexts(*widget)) {
      if (HasChinese(text)) left << widget->objectName() + QStringLiteral(": ") + text;
    }
  }
  return left;
}

QStringList Items(const OptionGroup& group) {
  QStringList items;
  for (const QRadioButton* radio : group.findChildren<QRadioButton*>()) items << radio->text();
  return items;
}

std::string FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

template <typename Dialog>
class ConfigWindowInEnglish : public ConfigDialogTest<Dialog> {
 protected:
  // Made before the window and gone after it, as at the program's start.
  void SpeakEnglish() {
    english.emplace(app::InterfaceLanguage::kEnglish);
    ASSERT_TRUE(english->Loaded());
  }

  std::optional<app::InterfaceTranslation> english;
};

using DeviceConfigurationInEnglish = ConfigWindowInEnglish<TFormEeprom>;

class LegacyConfigurationInEnglish : public ConfigWindowInEnglish<TEepRomType3> {
 protected:
  void SetUp() override {
    ConfigWindowInEnglish::SetUp();
    printer.words = kestra::config::MapDefaultWords(kestra::config::LegacyRegisterMap());
  }
};

TEST_F(DeviceConfigurationInEnglish, ShowsNoChineseBeforeOrAfterARead) {
  SpeakEnglish();
  printer.words[0x40] = 0x0212;  // a printer that lists the 56000 rate
  TFormEeprom& form = Show();
  EXPECT_EQ(form.windowTitle(), Config("设备配置"));
  EXPECT_NE(form.windowTitle(), Q("设备配置"));
  EXPECT_EQ(form.settingTabs->tabText(0), Registers("常用设置"));
  EXPECT_EQ(Group("RgPrnMode")->title(), Registers("打印方式"));
  EXPECT_EQ(Items(*Group("RgPrnMode")), QStringList({Registers("热敏  "), Registers("热转印")}));
  EXPECT_EQ(form.SettingLabel("LabelLen")->text(), Registers("标签长度:"));
  EXPECT_EQ(form.StatusPanelText(0), Q("Port: /dev/ttyS0"));
  EXPECT_THAT(ChineseLeft(form), ::testing::IsEmpty());

  dialog->btnReadPrintClick();
  EXPECT_THAT(prompter.Texts(), ::testing::ElementsAre(Config(texts::kReadDone)));
  EXPECT_EQ(Items(*Group("RgBaudeRate")).size(), 8);
  EXPECT_TRUE(Items(*Group("RgBaudeRate")).contains(Q("56000")));
  EXPECT_THAT(ChineseLeft(form), ::testing::IsEmpty());
}

// Every form of tooltip gives its addresses unchanged, the trailing blank
// included, in an English frame.
TEST_F(DeviceConfigurationInEnglish, TooltipsNameTheAddressInEnglish) {
  SpeakEnglish();
  TFormEeprom& form = Show();
  struct Case {
    QWidget* widget;
    const char* shown;
  };
  const Case cases[] = {
      {Group("RgPrnMode"), "Address: 0x1D "},
      {Group("communication"), "Address: 0x33"},
      {form.SettingLabel("Edhengxiangdayin"), "Address: 0x2e"},
      {form.SettingLabel("LABEL_COMMAND_PREFIX"), "Address: 0x46, Zebra command"},
      {form.SettingLabel("PrintTicketNumber"), "Address: 0x0A,0x0B"},
      {form.SettingLabel("TPHDISTANCERECORD"), "Address: 0x4A,0x4B"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.widget, nullptr);
    EXPECT_EQ(c.widget->toolTip(), Q(c.shown)) << c.widget->objectName().toStdString();
  }
}

TEST_F(DeviceConfigurationInEnglish, ARefusedUpdateNamesTheSettingsInEnglish) {
  SpeakEnglish();
  Show();
  dialog->btnReadPrintClick();
  prompter.ClearCalls();
  printer.commands.clear();
  Edit("LabelLen")->clear();
  dialog->btnSetPrintClick();
  ASSERT_EQ(prompter.Calls().size(), 1u);
  const QString text = prompter.Calls()[0].text;
  EXPECT_EQ(prompter.Calls()[0].caption, Config("设备配置"));
  EXPECT_TRUE(text.startsWith(Config(texts::kRefusedHeading))) << text.toStdString();
  EXPECT_THAT(text.toStdString(), HasSubstr((Registers("标签长度:") + " (0x00)").toStdString()));
  EXPECT_FALSE(HasChinese(text)) << text.toStdString();
  EXPECT_TRUE(printer.commands.empty());
}

// The INI file holds keys, sections and words, none of them shown texts: the
// same printer saved from the Chinese and from the English window gives the
// same bytes.
TEST_F(DeviceConfigurationInEnglish, SavesTheFileTheChineseWindowSaves) {
  printer.words[0x40] = 0x0212;
  const auto readAndSave = [this](const QString& path) {
    Show();
    dialog->btnReadPrintClick();
    prompter.ChooseFile(path, 0);
    dialog->btnWrintFileClick();
    dialog.reset();
  };
  readAndSave(Path("chinese.ini"));
  SpeakEnglish();
  readAndSave(Path("english.ini"));
  const std::string chinese = FileBytes(Path("chinese.ini"));
  EXPECT_FALSE(chinese.empty());
  EXPECT_EQ(FileBytes(Path("english.ini")), chinese);
}

TEST_F(LegacyConfigurationInEnglish, ShowsNoChineseBeforeOrAfterARead) {
  SpeakEnglish();
  TEepRomType3& form = Show();
  EXPECT_EQ(form.settingTabs->tabText(2), Registers("机器特性设置"));
  EXPECT_THAT(ChineseLeft(form), ::testing::IsEmpty());
  dialog->btnReadPrintClick();
  EXPECT_THAT(prompter.Texts(), ::testing::ElementsAre(Config(texts::kReadDone)));
  EXPECT_THAT(ChineseLeft(form), ::testing::IsEmpty());
}

TEST_F(LegacyConfigurationInEnglish, TheSaveDialogOffersEnglishFilterNames) {
  SpeakEnglish();
  Show();
  dialog->btnReadPrintClick();
  prompter.ClearCalls();
  prompter.ChooseFile(Path("conf"), 0);
  dialog->btnWrintFileClick();
  ASSERT_FALSE(prompter.Calls().empty());
  const QString filter = prompter.Calls()[0].request.filter;
  EXPECT_EQ(filter, Config(legacy_texts::kSaveFilter));
  EXPECT_FALSE(HasChinese(filter)) << filter.toStdString();
  EXPECT_TRUE(QFile::exists(Path("conf.ini")));
}

}  // namespace
}  // namespace kestra::ui::config::testing
