// The main window's shape: client area, panels in both layouts, captions that
// fit their controls, the menu table. The screenshots test also writes the
// pictures that scripts/screenshots collects (KESTRA_SCREENSHOT_DIR).
//
// These tests run in English too (language_under_test.h): the captions must
// fit in both languages, the texts are compared in the language in force,
// and in English no text may be left Chinese.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <memory>

#include "app/about_box.h"
#include "app/option_form.h"
#include "protocol/protocol_log.h"
#include "terminal_fixture.h"
#include "ui/common/translate.h"
#include "ui/support/layout_checks.h"
#include "ui/terminal/terminal_texts.h"

namespace kestra::ui::terminal::testing {
namespace {

// No helpers are added; the shared checks below are free functions taking any widget.
class WindowLayoutTest : public TerminalTest {};

using ui::testing::ExpectNoChineseLeft;
using ui::testing::InEnglish;

// The text the window shows in the language under test.
QString Shown(const char* chinese, const char* english) {
  // Both literals are given so one test body covers both languages; which is chosen depends on the
  // language in force for the whole run.
  return QString::fromUtf8(InEnglish() ? english : chinese);
}

// List form of Shown, used for the menu tables.
QStringList Shown(const QStringList& chinese, const QStringList& english) {
  return InEnglish() ? english : chinese;
}

// Every caption must fit the control that shows it: Chinese text clipped by a
// design width is the first thing a technician would notice.
void ExpectCaptionsFit(QWidget* root) {
  // A label's size hint must fit its width, with 2 pixels of height slack.
  for (QLabel* label : root->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(root) || label->text().isEmpty()) continue;
    EXPECT_LE(label->sizeHint().width(), label->width()) << label->objectName().toStdString();
    EXPECT_LE(label->sizeHint().height(), label->height() + 2) << label->objectName().toStdString();
  }
  for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(root) || button->text().isEmpty()) continue;
    // Tool buttons with an icon are skipped; ToolBarsAndStatusBar checks their size instead.
    if (qobject_cast<QToolButton*>(button) && !button->icon().isNull()) continue;
    const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
    // 20 pixels are reserved for a check box's indicator, and 4 for any other button.
    const int spare = qobject_cast<QCheckBox*>(button) ? 20 : 4;  // the box itself
    EXPECT_LE(textWidth + spare, button->width()) << button->objectName().toStdString();
  }
}

// Controls of one panel must not overlap each other and must lie inside it.
void ExpectNoOverlap(QWidget* panel) {
  // Only direct children are compared, and only visible ones with an object name. The a >= b test
  // checks each pair once and never a widget against itself.
  const QList<QWidget*> children = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* a : children) {
    if (!a->isVisibleTo(panel) || a->objectName().isEmpty()) continue;
    EXPECT_TRUE(panel->rect().contains(a->geometry())) << a->objectName().toStdString();
    for (QWidget* b : children) {
      if (a >= b || !b->isVisibleTo(panel) || b->objectName().isEmpty()) continue;
      EXPECT_FALSE(a->geometry().intersects(b->geometry()))
          << a->objectName().toStdString() << " / " << b->objectName().toStdString();
    }
  }
}

// Worked layout: with the pane hidden the send panel spans y 78 to 497. With the pane shown, the
// send panel is 200 tall and the receive panel starts at 78 + 200 = 278 and is 219 tall, ending at
// 497 as well.
TEST_F(WindowLayoutTest, ClientAreaAndBothLayouts) {
  TMainForm& f = MakeForm();
  EXPECT_EQ(f.windowTitle(), Shown(texts::kWindowTitle, "Kestra Barcode Printer Service Tool"));
  EXPECT_EQ(f.centralWidget()->width(), 717);
  EXPECT_EQ(f.centralWidget()->height() + Controls(f).MainStatusBar->height(), 517);
  EXPECT_EQ(Controls(f).commandBars->geometry(), QRect(0, 0, 717, 78));
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);

  // Pane hidden (start).
  EXPECT_FALSE(Controls(f).receivePanel->isVisible());
  EXPECT_EQ(Controls(f).sendPanel->geometry(), QRect(0, 78, 717, 419));
  EXPECT_EQ(Controls(f).sendEditor->geometry(), QRect(6, 24, 708, 315));
  EXPECT_EQ(Controls(f).sohButton->geometry(), QRect(70, 345, 53, 23));
  EXPECT_EQ(Controls(f).stxButton->geometry(), QRect(133, 345, 53, 23));
  EXPECT_EQ(Controls(f).crButton->geometry(), QRect(197, 345, 53, 23));
  EXPECT_EQ(Controls(f).controlCharsLabel->y(), 350);
  EXPECT_EQ(Controls(f).pageNumberLabel->y(), 350);
  ExpectCaptionsFit(&f);
  ExpectNoOverlap(Controls(f).sendPanel);
  ExpectNoChineseLeft(f);

  // Pane shown.
  LetTheLinkRead();
  Controls(f).showReceivePaneAction->trigger();
  EXPECT_TRUE(Controls(f).receivePanel->isVisible());
  EXPECT_EQ(Controls(f).sendPanel->geometry(), QRect(0, 78, 717, 200));
  EXPECT_EQ(Controls(f).sendEditor->geometry(), QRect(6, 24, 708, 144));
  EXPECT_EQ(Controls(f).sohButton->y(), 173);
  EXPECT_EQ(Controls(f).controlCharsLabel->y(), 177);
  EXPECT_EQ(Controls(f).receivePanel->geometry(), QRect(0, 278, 717, 219));
  EXPECT_EQ(Controls(f).receiveEditor->geometry(), QRect(6, 40, 706, 123));
  EXPECT_EQ(Controls(f).clearReceivedButton->geometry(), QRect(12, 169, 49, 22));
  EXPECT_EQ(Controls(f).saveReceivedButton->geometry(), QRect(72, 169, 51, 22));
  ExpectCaptionsFit(&f);
  ExpectNoOverlap(Controls(f).sendPanel);
  ExpectNoOverlap(Controls(f).receivePanel);
  ExpectNoChineseLeft(f);
  // Hides the pane again so the form ends as it started.
  Controls(f).showReceivePaneAction->trigger();
}

// The find bar sits in the pane's caption row, clear of the switch and the
// pane, and leaves room for the longest count a full pane can have.
TEST_F(WindowLayoutTest, TheFindBarFitsThePanesCaptionRow) {
  TMainForm& f = MakeForm();
  LetTheLinkRead();
  Controls(f).showReceivePaneAction->trigger();
  Controls(f).findAction->trigger();
  ASSERT_TRUE(Controls(f).findBar->isVisible());
  // Fills the count with its largest value twice, so the fit checks cover the widest text the
  // label can hold.
  Controls(f).findCountLabel->setText(
      ui::Tr("Terminal", texts::kFindCount).arg(16777216).arg(16777216));
  QCoreApplication::processEvents();
  EXPECT_GE(Controls(f).findEdit->width(), 120);
  ExpectCaptionsFit(&f);
  ExpectNoOverlap(Controls(f).receivePanel);
  ExpectNoOverlap(Controls(f).findBar);
  ExpectNoChineseLeft(f);
  Controls(f).findCloseButton->click();
  Controls(f).showReceivePaneAction->trigger();
}

TEST_F(WindowLayoutTest, ToolBarsAndStatusBar) {
  TMainForm& f = MakeForm();
  for (QToolButton* b :
       {Controls(f).resetButton, Controls(f).selfTestButton, Controls(f).versionButton,
        Controls(f).fontListButton, Controls(f).graphicsListButton}) {
    // All five command buttons share one fixed 90 by 20 size in both languages.
    EXPECT_EQ(b->size(), QSize(90, 20)) << b->objectName().toStdString();
  }
  EXPECT_EQ(Controls(f).resetButton->text(), Shown("复    位", "Reset"));
  struct Hint {
    QAction* action;
    const char* hint;
    const char* english;
  };
  const Hint hints[] = {{Controls(f).previousPageTool, "前一页", "Previous Page"},
                        {Controls(f).nextPageTool, "后一页", "Next Page"},
                        {Controls(f).openPageTool, "打开", "Open"},
                        {Controls(f).savePageTool, "保存", "Save"},
                        {Controls(f).portSettingsTool, "端口设置", "Port Settings"},
                        {Controls(f).sendTool, "发送", "Send"},
                        {Controls(f).deviceConfigTool, "设备设置", "Device Settings"},
                        {Controls(f).downloadTool, "下载文件", "Download File"},
                        {Controls(f).hideReceivePaneTool, "隐藏接收栏", "Hide Receive Pane"},
                        {Controls(f).showReceivePaneTool, "显示接收栏", "Show Receive Pane"}};
  for (const Hint& h : hints) {
    EXPECT_EQ(h.action->toolTip(), Shown(h.hint, h.english));
    EXPECT_FALSE(h.action->icon().isNull());
    // Each image-toolbar button is 43 by 39; the tooltip is the only text such a button shows.
    EXPECT_EQ(Controls(f).imageToolBar->widgetForAction(h.action)->size(), QSize(43, 39)) << h.hint;
  }
  EXPECT_FALSE(Controls(f).hideReceivePaneTool->isVisible());
  EXPECT_TRUE(Controls(f).showReceivePaneTool->isVisible());

  EXPECT_EQ(f.StatusPanelText(0), Shown("端口名称：", "Port:"));
  EXPECT_EQ(f.StatusPanelText(1), QString());
  EXPECT_EQ(Controls(f).StatusPanel[0]->width(), 150);
  EXPECT_EQ(Controls(f).StatusPanel[1]->width(), 450);

  // The status-bar toggle: 20 pixels less window, and back.
  const int height = f.height();
  Controls(f).showStatusBarAction->trigger();
  QCoreApplication::processEvents();
  EXPECT_FALSE(Controls(f).showStatusBarAction->isChecked());
  EXPECT_FALSE(Controls(f).MainStatusBar->isVisible());
  EXPECT_EQ(f.height(), height - 20);
  Controls(f).showStatusBarAction->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(Controls(f).showStatusBarAction->isChecked());
  EXPECT_EQ(f.height(), height);
}

// A running session log takes part of panel 1 and names its file there;
// the receive pane's note still fits beside it.
TEST_F(WindowLayoutTest, ASessionLogShowsInTheStatusBar) {
  TMainForm& f = MakeForm();
  // A long file name makes the panel fit check nontrivial.
  const QString path = folder.path() + QStringLiteral("/printer-KP420-line-3-night-shift.log");
  auto log = std::make_unique<protocol::ProtocolLog>(path.toStdString());
  ASSERT_TRUE(log->Opened()) << log->Error();
  f.AdoptSessionLog(std::move(log), path);
  Controls(f).StatusPanel[1]->setText(ui::Tr("Terminal", texts::kReceivePaneTrimmed));
  QCoreApplication::processEvents();

  QLabel* logPanel = Controls(f).sessionLogPanel;
  EXPECT_TRUE(logPanel->isVisible());
  EXPECT_TRUE(Controls(f).sessionLogAction->isChecked());
  EXPECT_TRUE(logPanel->text().startsWith(Shown("通讯日志：", "Log: ")))
      << logPanel->text().toStdString();
  // The log panel takes its width out of panel 1, so together they keep the 450 pixels panel 1 has
  // alone, which is restored once the log stops.
  EXPECT_EQ(Controls(f).StatusPanel[1]->width() + logPanel->width(), 450);
  ExpectCaptionsFit(Controls(f).MainStatusBar);
  ExpectNoOverlap(Controls(f).MainStatusBar);
  ExpectNoChineseLeft(f);

  Controls(f).sessionLogAction->trigger();  // stops it
  QCoreApplication::processEvents();
  EXPECT_FALSE(logPanel->isVisible());
  EXPECT_EQ(Controls(f).StatusPanel[1]->width(), 450);
}

TEST_F(WindowLayoutTest, MenuTable) {
  TMainForm& f = MakeForm();
  // Each menu as "text shortcut" entries, "-" for a separator.
  auto entries = [](QMenu* menu) {
    QStringList list;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) {
        list << QStringLiteral("-");
      } else {
        QString entry = a->text();
        if (!a->shortcut().isEmpty()) entry += QLatin1Char(' ') + a->shortcut().toString();
        if (!a->isVisible()) entry += QStringLiteral(" (hidden)");
        list << entry;
      }
    }
    return list;
  };
  const QStringList titles = [&] {
    QStringList list;
    for (QAction* a : f.menuBar()->actions()) list << a->text();
    return list;
  }();
  EXPECT_EQ(titles,
            Shown({"文件(&F)", "通讯/调测(&S)", "编辑(&E)", "视图(&V)", "工具(&T)", "帮助(&H)"},
                  {"&File", "&Communication", "&Edit", "&View", "&Tools", "&Help"}));
  EXPECT_EQ(entries(Controls(f).fileMenu),
            Shown({"前一页", "后一页", "打开 Ctrl+O", "保存 Ctrl+S", "另存为", "-", "退出 Ctrl+Q"},
                  {"Previous Page", "Next Page", "Open Ctrl+O", "Save Ctrl+S", "Save As", "-",
                   "Exit Ctrl+Q"}));
  EXPECT_EQ(
      entries(Controls(f).commMenu),
      Shown(
          {"端口设置 Ctrl+M", "停止等待重新连接 (hidden)", "发送 Ctrl+P", "-", "复位 Ctrl+R",
           "打印自检页", "升级程序", "-", "SOH Ctrl+F1", "STX Ctrl+F2", "CR Ctrl+F3"},
          {"Port Settings Ctrl+M", "Stop Reconnecting (hidden)", "Send Ctrl+P", "-", "Reset Ctrl+R",
           "Print Self-Test", "Update Firmware", "-", "SOH Ctrl+F1", "STX Ctrl+F2", "CR Ctrl+F3"}));
  EXPECT_EQ(entries(Controls(f).editMenu), Shown({"剪切 Ctrl+X", "复制 Ctrl+C", "粘贴 Ctrl+V"},
                                                 {"Cut Ctrl+X", "Copy Ctrl+C", "Paste Ctrl+V"}));
  EXPECT_EQ(entries(Controls(f).viewMenu),
            Shown({"显示接收栏 Ctrl+G", "-", "显示状态栏 Ctrl+W"},
                  {"Show Receive Pane Ctrl+G", "-", "Show Status Bar Ctrl+W"}));
  EXPECT_EQ(entries(Controls(f).toolsMenu),
            Shown({"设备配置 Ctrl+E", "下载文件 Ctrl+D", "-", "查询版本号", "查询字库", "查询位图",
                   "清空字库", "-", "通讯日志...", "选项...", "sss (hidden)"},
                  {"Device Configuration Ctrl+E", "Download File Ctrl+D", "-", "Query Version",
                   "Query Fonts", "Query Bitmaps", "Clear Fonts", "-", "Communication Log...",
                   "Options...", "sss (hidden)"}));
  EXPECT_EQ(entries(Controls(f).helpMenu),
            Shown({"帮助系统 F1", "关于..."}, {"Help Topics F1", "About..."}));
  // At rest the show-pane action is both unchecked and disabled.
  EXPECT_FALSE(Controls(f).showReceivePaneAction->isChecked());
  EXPECT_FALSE(Controls(f).showReceivePaneAction->isEnabled());
  EXPECT_TRUE(Controls(f).showStatusBarAction->isChecked());
}

TEST_F(WindowLayoutTest, ClockReadsTheInjectedTime) {
  TMainForm& f = MakeForm();
  f.CurrentTime = [] { return QTime(9, 5, 3); };
  Controls(f).TickClock();
  // Hours, minutes and seconds are zero-padded to two digits, after two leading spaces.
  EXPECT_EQ(f.StatusPanelText(2), Shown("  时间: 09:05:03", "  Time: 09:05:03"));
  f.CurrentTime = [] { return QTime(21, 0, 0); };
  Controls(f).TickClock();
  EXPECT_EQ(f.StatusPanelText(2), Shown("  时间: 21:00:00", "  Time: 21:00:00"));
  ExpectCaptionsFit(Controls(f).MainStatusBar);
}

// The pictures for a person to look at: both layouts, a page in each view,
// every menu opened, the About box and the options form.
TEST_F(WindowLayoutTest, Screenshots) {
  const QByteArray wanted = qgetenv("KESTRA_SCREENSHOT_DIR");
  // Writes to KESTRA_SCREENSHOT_DIR when it is set, and otherwise into the test's own folder.
  const QString dir = wanted.isEmpty() ? folder.path() : QString::fromLocal8Bit(wanted);
  ASSERT_TRUE(QDir().mkpath(dir));
  auto save = [&](QWidget* widget, const char* name) {
    // Events are processed first so that pending layout and text changes are painted before the
    // grab.
    QCoreApplication::processEvents();
    const QString path = dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
  };

  TMainForm& f = MakeForm();
  f.CurrentTime = [] { return QTime(9, 5, 3); };
  Controls(f).TickClock();
  Controls(f).sendEditor->setPlainText(
      QStringLiteral("<\\x02>L\nD11\nH20\n1911A1000500010标签 Label\nE\n"));
  save(&f, "main_window_text_view");

  LetTheLinkRead();
  Controls(f).showReceivePaneAction->trigger();
  Controls(f).sendHexViewCheck->setChecked(true);
  Controls(f).receiveEditor->setPlainText(QStringLiteral("VKTB 3.27 <\\x0D><\\x0A>OK"));
  save(&f, "main_window_receive_pane_hex_view");
  Controls(f).receiveHexViewCheck->setChecked(true);
  save(&f, "main_window_receive_pane_both_hex");
  Controls(f).findAction->trigger();
  Controls(f).findEdit->setText(QStringLiteral("0D 0A"));
  save(&f, "main_window_find_bar");
  Controls(f).findCloseButton->click();

  int index = 0;
  for (QMenu* menu : {Controls(f).fileMenu, Controls(f).commMenu, Controls(f).editMenu,
                      Controls(f).viewMenu, Controls(f).toolsMenu, Controls(f).helpMenu}) {
    // Each menu is popped up at the window's origin, saved as menu_1 to menu_6 in menu-bar order,
    // then hidden.
    menu->popup(f.mapToGlobal(QPoint(0, 0)));
    const std::string name = "menu_" + std::to_string(++index);
    save(menu, name.c_str());
    menu->hide();
  }
  // Hides the receive pane shown above before the About box and options form are captured.
  Controls(f).showReceivePaneAction->trigger();

  app::TAboutBox about(&f);
  about.show();
  save(&about, "about_box");
  about.hide();

  app::TOptionForm options(&f);
  options.show();
  save(&options, "options_form");
  options.hide();
}

}  // namespace
}  // namespace kestra::ui::terminal::testing
