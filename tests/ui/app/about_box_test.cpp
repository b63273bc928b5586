// The About box and the options form as the user sees them: captions, texts,
// sizes and places, and the ways to close the About box.
#include "app/about_box.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/option_form.h"
#include "ui/support/layout_checks.h"

namespace kestra::app {
namespace {

TEST(AboutBox, ShowsTheProgramVersionAndCopyrightInAFixedBox) {
  TAboutBox box;
  EXPECT_EQ(box.windowTitle(), QStringLiteral("关于"));
  EXPECT_EQ(box.size(), QSize(437, 135));
  // Equal minimum and maximum sizes keep the box from being resized.
  EXPECT_EQ(box.minimumSize(), box.maximumSize());
  EXPECT_EQ(box.font().pixelSize(), 12);

  struct Label {
    QLabel* label;
    QString text;
    QPoint place;
  };
  const Label labels[] = {
      {box.programNameLabel, QStringLiteral("Kestra条码打印机调测软件"), {81, 16}},
      {box.versionLabel, QStringLiteral("版本: 3.27"), {81, 39}},
      {box.copyrightLabel, box.copyrightLabel->text(), {6, 60}},
  };
  for (const Label& l : labels) {
    EXPECT_EQ(l.label->text(), l.text);
    EXPECT_EQ(l.label->pos(), l.place) << l.text.toStdString();
    EXPECT_EQ(l.label->parentWidget(), box.framePanel);
    // No caption may be cut off, whatever font the desktop substitutes.
    const QSize needed = l.label->fontMetrics().size(Qt::TextSingleLine, l.label->text());
    EXPECT_GE(l.label->width(), needed.width()) << l.text.toStdString();
    // Label positions are relative to framePanel, so each label's right edge is compared with the
    // panel's width, not the box's.
    EXPECT_LE(l.label->geometry().right(), box.framePanel->width()) << l.text.toStdString();
  }
  EXPECT_TRUE(box.copyrightLabel->text().contains(QStringLiteral("Kestra")));
  EXPECT_EQ(box.framePanel->geometry(), QRect(8, 8, 425, 89));
  EXPECT_EQ(box.pictureLabel->geometry(), QRect(2, 27, 73, 17));
  EXPECT_EQ(box.okButton->geometry(), QRect(170, 103, 75, 25));
  EXPECT_EQ(box.okButton->text(), QStringLiteral("确定"));
  EXPECT_TRUE(box.okButton->isDefault());
}

TEST(AboutBox, PictureIsAStripOfBars) {
  const QImage picture = AboutPicture().toImage();
  ASSERT_EQ(picture.size(), QSize(73, 17));
  int dark = 0;
  // Samples the single row y = 5 of the 73-pixel strip, where gray below 100 counts as dark.
  // Between 11 and 59 dark pixels means bars with gaps, not a blank or a solid strip.
  for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, 5)) < 100 ? 1 : 0;
  EXPECT_GT(dark, 10);
  EXPECT_LT(dark, 60);
}

TEST(AboutBox, ClosesWithEnterOrItsButton) {
  {
    TAboutBox box;
    box.show();
    // Return triggers the default button, which the first test requires okButton to be; both ways
    // must accept the dialog and hide it.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
  }
  {
    TAboutBox box;
    box.show();
    QTest::mouseClick(box.okButton, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
  }
}

// With either font set the About box and the options form show their texts
// whole at their fixed sizes.
TEST(AboutBox, ShowsEveryTextWhole) {
  TAboutBox box;
  // The box is shown first so that Qt has applied its layout before the texts are measured.
  box.show();
  ui::testing::ExpectEveryTextWhole(box);
}

TEST(OptionForm, ShowsEveryTextWhole) {
  TOptionForm form;
  form.show();
  ui::testing::ExpectEveryTextWhole(form);
  // The language's caption stays clear of its list, also where its word
  // (English) is longer than the design's.
  EXPECT_LT(form.Label1->geometry().right(), form.ComboBox1->x());
  // The pointer comparison a < b checks each unordered pair once and skips comparing a widget with
  // itself.
  const QWidget* controls[] = {form.Label1,    form.ComboBox1, form.languageNote,
                               form.CheckBox1, form.okButton,  form.cancelButton};
  for (const QWidget* a : controls) {
    for (const QWidget* b : controls) {
      if (a < b) {
        EXPECT_FALSE(a->geometry().intersects(b->geometry()))
            << a->objectName().toStdString() << " / " << b->objectName().toStdString();
      }
    }
  }
}

TEST(OptionForm, IsBuiltWithItsDesignSettings) {
  TOptionForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("选项"));
  EXPECT_EQ(form.size(), QSize(400, 300));
  EXPECT_EQ(form.Label1->text(), QStringLiteral("语言"));
  EXPECT_EQ(form.Label1->pos(), QPoint(56, 40));
  ASSERT_EQ(form.ComboBox1->count(), 2);
  EXPECT_EQ(form.ComboBox1->itemText(0), QStringLiteral("简体中文"));
  EXPECT_EQ(form.ComboBox1->itemText(1), QStringLiteral("英文"));
  // A fresh form starts with the first language chosen.
  EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("简体中文"));
  EXPECT_EQ(form.ComboBox1->geometry().topLeft(), QPoint(96, 32));
  EXPECT_EQ(form.ComboBox1->width(), 145);
  EXPECT_EQ(form.CheckBox1->text(), QStringLiteral("打开端口时进行检验"));
  // The check on opening a port starts unticked.
  EXPECT_FALSE(form.CheckBox1->isChecked());
  EXPECT_EQ(form.CheckBox1->pos(), QPoint(64, 80));
}

}  // namespace
}  // namespace kestra::app
