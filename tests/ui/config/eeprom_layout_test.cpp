// The configuration dialog's layout as a technician sees it: on every tab each
// caption, item and edit gets at least the room it asks for, nothing overlaps,
// and nothing needs scrolling; plus the pictures for scripts/screenshots.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <vector>

#include "ui/config/eeprom_fixture.h"

namespace kestra::ui::config::testing {
namespace {

TEST_F(EepromTest, EveryTabShowsItsControlsWholeWithoutScrolling) {
  TFormEeprom& form = Show();
  ExpectEveryTabWhole(form, *form.PageControl1, 20);
}

TEST_F(EepromTest, TheButtonsAndStatusPanelsShowTheirTextsWhole) {
  TFormEeprom& form = Show();
  for (QPushButton* button :
       {form.readPrinterButton, form.updateButton, form.readFileButton, form.writeFileButton}) {
    EXPECT_GE(button->width(), button->sizeHint().width());
  }
  for (QLabel* panel : form.StatusBar1->findChildren<QLabel*>()) {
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
  SaveTabPictures(form, *form.PageControl1, names);
}

}  // namespace
}  // namespace kestra::ui::config::testing
