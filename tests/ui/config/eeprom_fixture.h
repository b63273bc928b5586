// A configuration dialog under test: the scripted prompter in force, a
// scripted register printer as its channel, and a printer session of the
// test's own (the hidden bits of the words, which outlive a dialog's opening
// as the main window keeps them). The full dialog's tests use EepromTest, the
// legacy dialog's derive their own from the same base.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/printer_session.h"
#include "config/register_engine.h"
#include "link/link_state.h"
#include "protocol/commands.h"
#include "ui/common/typed_key_filter.h"
#include "ui/config/form_eeprom.h"
#include "ui/config/option_group.h"
#include "ui/config/register_printer_script.h"
#include "ui/support/layout_checks.h"
#include "ui/support/scripted_prompter.h"

namespace kestra::ui::config::testing {

// The window's own texts, as the tests spell them.
inline QString Q(const char* text) {
  return QString::fromUtf8(text);
}
inline QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Counts the beeps of dropped keys while it lives.
class BeepCount {
 public:
  BeepCount() : previous_(ui::SetBeeper(&Count)) { count = 0; }
  ~BeepCount() { ui::SetBeeper(previous_); }
  static inline int count = 0;

 private:
  static void Count() { ++count; }
  ui::Beeper previous_;
};

template <typename Dialog>
class ConfigDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrinterLink().SetKind(link::kPortSerial);
    PrinterLink().SetOpen(true);
    LinkState().SerialPortName = "/dev/ttyS0";
    ASSERT_TRUE(folder.isValid());
  }
  void TearDown() override { dialog.reset(); }
  // The scripted printer's link, which the dialog is handed with its channel.
  link::Link& PrinterLink() { return printer.printerLink; }
  link::LinkStateRecord& LinkState() { return printer.printerLink.Record(); }
  Dialog& Show() {
    dialog = std::make_unique<Dialog>(printer.Channel(), session);
    dialog->show();
    return *dialog;
  }

  QLineEdit* Edit(const char* name) const {
    return qobject_cast<QLineEdit*>(dialog->SettingControl(name));
  }
  OptionGroup* Group(const char* name) const {
    return qobject_cast<OptionGroup*>(dialog->SettingControl(name));
  }
  QCheckBox* Check(const char* name) const {
    return qobject_cast<QCheckBox*>(dialog->SettingControl(name));
  }

  // The enabled states of btnReadPrint, btnSetPrint, btnReadFile, btnWrintFile.
  std::string Buttons() const {
    std::string states;
    for (const QPushButton* button : {dialog->readPrinterButton, dialog->updateButton,
                                      dialog->readFileButton, dialog->writeFileButton}) {
      states += button->isEnabled() ? '1' : '0';
    }
    return states;
  }

  QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

  // The shown window's four buttons and three status panels on a serial link
  // before anything was read.
  void ExpectButtonsAndPanelsAsOpened() const {
    const ConfigWindow& form = *dialog;
    EXPECT_EQ(form.findChild<QPushButton*>("btnReadPrint")->text(), Q("读打印机"));
    EXPECT_EQ(form.findChild<QPushButton*>("btnSetPrint")->text(), Q("更新配置"));
    EXPECT_EQ(form.findChild<QPushButton*>("btnReadFile")->text(), Q("读文件"));
    EXPECT_EQ(form.findChild<QPushButton*>("btnWrintFile")->text(), Q("写文件"));
    EXPECT_EQ(Buttons(), "1010");
    EXPECT_EQ(form.StatusPanelText(0), Q("端口名称 ： /dev/ttyS0"));
    EXPECT_EQ(form.StatusPanelText(1), QString());
    EXPECT_EQ(form.StatusPanelText(2), QString());
  }

  // After a read, Esc on the window, on a button and in a word edit, and
  // Enter in the edit, close nothing and press nothing; each key in the edit
  // is dropped with a beep. The close box still closes the window.
  void ExpectEscAndEnterKeepTheWindow(const char* wordEdit) {
    BeepCount beeps;
    Dialog& form = Show();
    dialog->btnReadPrintClick();
    QLineEdit* edit = Edit(wordEdit);
    ASSERT_NE(edit, nullptr);
    for (int tab = 0; tab < form.settingTabs->count(); ++tab) {
      if (form.settingTabs->widget(tab)->isAncestorOf(edit)) form.settingTabs->setCurrentIndex(tab);
    }
    const QString text = edit->text();
    const std::size_t commands = printer.commands.size();
    const std::size_t calls = prompter.Calls().size();

    QTest::keyClick(&form, Qt::Key_Escape);
    QTest::keyClick(form.updateButton, Qt::Key_Escape);
    EXPECT_EQ(beeps.count, 0);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      QTest::keyClick(edit, key);
    }
    EXPECT_EQ(beeps.count, 3) << "one beep per key the edit does not take";
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(edit->text(), text);
    EXPECT_EQ(printer.commands.size(), commands) << "no button was pressed";
    EXPECT_EQ(prompter.Calls().size(), calls);

    form.close();
    EXPECT_FALSE(form.isVisible());
  }

  // CloseCommedCheck(1) sends the prefix and the switch, CloseCommedCheck(0)
  // the switch alone.
  void ExpectCommandCheckSwitching() {
    Show();
    EXPECT_TRUE(dialog->CloseCommedCheck(1));
    EXPECT_TRUE(dialog->CloseCommedCheck(0));
    EXPECT_THAT(printer.commands,
                ::testing::ElementsAre(protocol::CommandCheckPrefixCmd(),
                                       protocol::CommandCheckCmd(1), protocol::CommandCheckCmd(0)));
  }

  ui::testing::ScriptedPrompter prompter;
  RegisterPrinterScript printer;
  // What the main window keeps for its link from one opening to the next.
  kestra::config::PrinterSession session;
  QTemporaryDir folder;
  std::unique_ptr<Dialog> dialog;
};

using EepromTest = ConfigDialogTest<TFormEeprom>;

// The widgets of a tab page that show text: labels, radio buttons, check
// boxes, edits.
inline std::vector<QWidget*> TextWidgets(QWidget& page) {
  std::vector<QWidget*> widgets;
  for (QWidget* widget : page.findChildren<QWidget*>()) {
    if (!widget->isVisible()) continue;
    if (qobject_cast<QLabel*>(widget) || qobject_cast<QLineEdit*>(widget) ||
        (qobject_cast<QAbstractButton*>(widget) && !widget->inherits("QScrollBar"))) {
      widgets.push_back(widget);
    }
  }
  return widgets;
}

// On every tab each caption, item and edit gets at least the room it asks
// for, stays inside the tab, overlaps nothing, and the tab needs no scrolling;
// a tab must show more than leastWidgets of them.
inline void ExpectEveryTabWhole(QWidget& form, QTabWidget& pages, std::size_t leastWidgets) {
  for (int tab = 0; tab < pages.count(); ++tab) {
    pages.setCurrentIndex(tab);
    QCoreApplication::processEvents();
    QWidget& page = *pages.widget(tab);
    SCOPED_TRACE(page.objectName().toStdString());
    auto* scroll = page.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "the tab needs scrolling";

    const std::vector<QWidget*> widgets = TextWidgets(page);
    ASSERT_GT(widgets.size(), leastWidgets);
    const QRect visible(scroll->viewport()->mapTo(&form, QPoint(0, 0)), scroll->viewport()->size());
    std::vector<QRect> placed;
    for (QWidget* widget : widgets) {
      SCOPED_TRACE(widget->objectName().toStdString() + " " +
                   (qobject_cast<QAbstractButton*>(widget)
                        ? qobject_cast<QAbstractButton*>(widget)->text().toStdString()
                        : std::string()));
      const QSize wanted =
          qobject_cast<QLineEdit*>(widget) ? widget->minimumSizeHint() : widget->sizeHint();
      EXPECT_GE(widget->width(), wanted.width());
      EXPECT_GE(widget->height(), wanted.height());
      const QRect onForm(widget->mapTo(&form, QPoint(0, 0)), widget->size());
      EXPECT_TRUE(visible.contains(onForm)) << "outside the tab";
      for (const QRect& other : placed) EXPECT_FALSE(onForm.intersects(other)) << "overlaps";
      placed.push_back(onForm);
    }
    // An option group's caption sits in its frame's top line: the group is
    // as wide as the caption needs, or the caption is cut off.
    for (QGroupBox* group : page.findChildren<QGroupBox*>()) {
      if (!group->isVisible()) continue;
      SCOPED_TRACE(group->objectName().toStdString() + " " + group->title().toStdString());
      EXPECT_GE(group->width(), group->minimumSizeHint().width());
    }
  }
  // In English no caption, item, tab, tooltip or message panel is left in
  // Chinese.
  ui::testing::ExpectNoChineseLeft(form);
}

// Renders each tab to <name>.png in scripts/screenshots (KESTRA_SCREENSHOT_DIR)
// or a temporary folder; only checks that the pictures could be made.
inline void SaveTabPictures(QWidget& form, QTabWidget& pages, std::span<const char* const> names) {
  QTemporaryDir scratch;
  const QByteArray wanted = qgetenv("KESTRA_SCREENSHOT_DIR");
  const QString dir = wanted.isEmpty() ? scratch.path() : QString::fromLocal8Bit(wanted);
  ASSERT_TRUE(QDir().mkpath(dir));
  for (int tab = 0; tab < static_cast<int>(names.size()); ++tab) {
    pages.setCurrentIndex(tab);
    QCoreApplication::processEvents();
    const QString path = dir + QLatin1Char('/') + QLatin1String(names[tab]) + ".png";
    EXPECT_TRUE(form.grab().save(path)) << path.toStdString();
  }
}

}  // namespace kestra::ui::config::testing
