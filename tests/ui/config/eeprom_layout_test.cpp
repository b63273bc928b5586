// The configuration dialog's layout as a technician sees it: on every tab each
// caption, item and edit gets at least the room it asks for, nothing overlaps,
// and nothing needs scrolling; plus the pictures for scripts/screenshots.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <vector>

#include "ui/config/config_window_parts.h"
#include "ui/config/eeprom_fixture.h"

namespace kestra::ui::config::testing {
namespace {

TEST_F(EepromTest, EveryTabShowsItsControlsWholeWithoutScrolling) {
  TFormEeprom& form = Show();
  ExpectEveryTabWhole(form, *form.settingTabs, 20);
}

// A window whose tabs fit keeps its nominal size; one whose tallest tab
// would scroll grows until it shows whole, and only in height.
TEST(FitConfigWindowToTabs, GrowsOnlyForATabThatWouldScroll) {
  struct Case {
    int tallestTab;
    bool grows;
  };
  for (const Case c : {Case{150, false}, Case{900, true}}) {
    SCOPED_TRACE(c.tallestTab);
    QDialog window;
    auto* column = new QVBoxLayout(&window);
    auto* pages = new QTabWidget(&window);
    column->addWidget(pages);
    for (const int height : {100, c.tallestTab}) {
      auto* scroll = new QScrollArea;
      scroll->setWidgetResizable(true);
      auto* content = new QWidget;
      auto* stack = new QVBoxLayout(content);
      auto* block = new QLabel(QStringLiteral("x"));
      block->setFixedHeight(height);
      stack->addWidget(block);
      scroll->setWidget(content);
      auto* page = new QWidget;
      (new QVBoxLayout(page))->addWidget(scroll);
      pages->addTab(page, QStringLiteral("tab"));
    }
    FitConfigWindowToTabs(window, *pages, QSize(400, 300));
    window.show();
    EXPECT_EQ(window.width(), 400);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    if (c.grows) {
      EXPECT_GT(window.height(), 900);
    } else {
      EXPECT_EQ(window.height(), 300);
    }
    for (int tab = 0; tab < pages->count(); ++tab) {
      pages->setCurrentIndex(tab);
      QCoreApplication::processEvents();
      EXPECT_FALSE(pages->widget(tab)->findChild<QScrollArea*>()->verticalScrollBar()->isVisible());
    }
  }
}

TEST_F(EepromTest, TheButtonsAndStatusPanelsShowTheirTextsWhole) {
  TFormEeprom& form = Show();
  for (QPushButton* button :
       {form.readPrinterButton, form.updateButton, form.readFileButton, form.writeFileButton}) {
    EXPECT_GE(button->width(), button->sizeHint().width());
  }
  for (QLabel* panel : form.statusBar->findChildren<QLabel*>()) {
    EXPECT_GE(panel->width(), panel->sizeHint().width());
  }
}

// Renders the three tabs for scripts/screenshots (KESTRA_SCREENSHOT_DIR) or a
// temporary folder; the test checks only that the pictures could be made.
TEST_F(EepromTest, Screenshots) {
  printer.words[0x40] = 0x0212;
  TFormEeprom& form = Show();
  dialog->btnReadPrintClick();
  const char* names[] = {"device_config_common", "device_config_advanced", "device_config_machine"};
  SaveTabPictures(form, *form.settingTabs, names);
}

}  // namespace
}  // namespace kestra::ui::config::testing
