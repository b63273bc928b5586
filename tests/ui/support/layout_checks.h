// Whether a shown window shows its texts whole in the fonts in force: each
// label gets the room it asks for, each button, radio button, check box, edit
// and list the room its text needs inside what the style draws around it,
// and every one of them lies inside the window. Tests whose names say
// "Whole" run under both font sets of tests/ui/fonts, in Chinese and in
// English (ui/support/language_under_test.h); in English no text may still be
// Chinese.
//
// Qt's size hints add the style's preferred padding (a push button asks for
// 80 px, an edit for 22 px of height); dialogs laid out in pixels, like the
// original windows, give less and still show every letter, so controls are
// judged by the text room the style leaves them, not by their hints.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <string>

#include "ui/support/language_under_test.h"

namespace kestra::ui::testing {

// Where a control draws its text, by its style, at its current size; and
// the size that text takes. Nothing for widgets that show no text.
struct TextPlace {
  QSize room;
  QSize needed;
};

inline std::optional<TextPlace> PlaceOfText(const QWidget& widget) {
  const QFontMetrics metrics(widget.font());
  const QStyle& style = *widget.style();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    if (button->text().isEmpty()) return std::nullopt;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.rect = button->rect();
    const QStyle::SubElement contents =
        qobject_cast<const QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
        : qobject_cast<const QCheckBox*>(button)  ? QStyle::SE_CheckBoxContents
                                                  : QStyle::SE_PushButtonContents;
    const QRect room = style.subElementRect(contents, &option, button);
    return TextPlace{room.size(), metrics.size(Qt::TextShowMnemonic, button->text())};
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = combo->rect();
    option.editable = combo->isEditable();
    const QRect room =
        style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
      widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
    }
    return TextPlace{room.size(), QSize(widest, metrics.height())};
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth =
        edit->hasFrame() ? style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect room = style.subElementRect(QStyle::SE_LineEditContents, &option, edit);
    // An edit scrolls its text sideways; only a whole line must fit.
    return TextPlace{QSize(0, room.height()), QSize(0, metrics.height())};
  }
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    if (label->text().isEmpty() && label->pixmap().isNull()) return std::nullopt;
    const QSize needed =
        label->wordWrap() ? QSize(0, label->heightForWidth(label->width())) : label->sizeHint();
    return TextPlace{label->size(), needed};
  }
  return std::nullopt;
}

// What a control shows: its text, a list's items, its tooltip.
inline QStringList ShownTexts(const QWidget& widget) {
  QStringList texts;
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) texts << label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) texts << button->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) texts << group->title();
  if (const auto* tabs = qobject_cast<const QTabBar*>(&widget)) {
    for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
  }
  if (!widget.toolTip().isEmpty()) texts << widget.toolTip();
  return texts;
}

inline std::string Describe(const QWidget& widget) {
  const QStringList texts = ShownTexts(widget);
  return (widget.objectName() + QLatin1Char(' ') + (texts.isEmpty() ? QString() : texts.front()))
      .toStdString();
}

// In English: the window's title and every text its controls and menu items
// show, hidden pages of a tab widget included, are English.
inline void ExpectNoChineseLeft(QWidget& window) {
  if (!InEnglish()) return;
  EXPECT_FALSE(HasChinese(window.windowTitle())) << window.windowTitle().toStdString();
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    for (const QString& text : ShownTexts(*widget)) {
      EXPECT_FALSE(HasChinese(text))
          << widget->objectName().toStdString() << ": " << text.toStdString();
    }
  }
  for (const QAction* action : window.findChildren<QAction*>()) {
    for (const QString& text : {action->text(), action->toolTip(), action->statusTip()}) {
      EXPECT_FALSE(HasChinese(text))
          << action->objectName().toStdString() << ": " << text.toStdString();
    }
  }
}

inline void ExpectEveryTextWhole(QWidget& window) {
  QCoreApplication::processEvents();
  const QRect inside = window.rect();
  int checked = 0;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&window)) continue;
    const std::optional<TextPlace> place = PlaceOfText(*widget);
    if (!place) continue;
    SCOPED_TRACE(Describe(*widget));
    ++checked;
    EXPECT_GE(place->room.width(), place->needed.width()) << "clipped";
    EXPECT_GE(place->room.height(), place->needed.height()) << "clipped";
    EXPECT_TRUE(inside.contains(QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size())))
        << "outside the window";
  }
  EXPECT_GT(checked, 0);
  ExpectNoChineseLeft(window);
}

}  // namespace kestra::ui::testing
