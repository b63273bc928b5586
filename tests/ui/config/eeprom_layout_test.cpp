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

// The widgets that show text: labels, radio buttons, check boxes, edits.
std::vector<QWidget*> TextWidgets(QWidget& page) {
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

TEST_F(EepromTest, EveryTabShowsItsControlsWholeWithoutScrolling) {
  TFormEeprom& form = Show();
  for (int tab = 0; tab < form.PageControl1->count(); ++tab) {
    form.PageControl1->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    QWidget& page = *form.PageControl1->widget(tab);
    SCOPED_TRACE(page.objectName().toStdString());
    auto* scroll = page.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "the tab needs scrolling";

    const std::vector<QWidget*> widgets = TextWidgets(page);
    ASSERT_GT(widgets.size(), 20u);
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
  }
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
  QTemporaryDir scratch;
  const QByteArray wanted = qgetenv("KESTRA_SCREENSHOT_DIR");
  const QString dir = wanted.isEmpty() ? scratch.path() : QString::fromLocal8Bit(wanted);
  ASSERT_TRUE(QDir().mkpath(dir));
  printer.words[0x40] = 0x0212;
  TFormEeprom& form = Show();
  dialog->btnReadPrintClick();
  const char* names[] = {"device_config_common", "device_config_advanced", "device_config_machine"};
  for (int tab = 0; tab < 3; ++tab) {
    form.PageControl1->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    const QString path = dir + QLatin1Char('/') + QLatin1String(names[tab]) + ".png";
    EXPECT_TRUE(form.grab().save(path)) << path.toStdString();
  }
}

}  // namespace
}  // namespace kestra::ui::config::testing
