// The options form's own parts: its OK and Cancel buttons inside the form,
// the note on when a language applies, and how the controls show and give
// back the user's settings.
#include "app/option_form.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace kestra::app {
namespace {

TEST(OptionFormButtons, SitInsideTheFormAndCloseIt) {
  TOptionForm form;
  EXPECT_EQ(form.okButton->text(), QStringLiteral("确定"));
  EXPECT_EQ(form.cancelButton->text(), QStringLiteral("取消"));
  for (const QPushButton* button : {form.okButton, form.cancelButton}) {
    // geometry() is in the form's coordinates and rect() is the form's own area, so each button
    // must lie wholly inside the form.
    EXPECT_TRUE(form.rect().contains(button->geometry())) << button->text().toStdString();
  }
  EXPECT_FALSE(form.okButton->geometry().intersects(form.cancelButton->geometry()));
  EXPECT_LT(form.okButton->x(), form.cancelButton->x()) << "OK first, as in the other dialogs";
  // The buttons sit below the check box, the lowest setting control.
  EXPECT_GT(form.okButton->y(), form.CheckBox1->geometry().bottom());

  // Each click or key ends the dialog and hides it, so it is shown again before the next one is
  // tried.
  form.show();
  QTest::mouseClick(form.okButton, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  form.show();
  QTest::mouseClick(form.cancelButton, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  form.show();
  // Return goes to the form, not to a button; the dialog is accepted only when a default button is
  // there to take it.
  QTest::keyClick(&form, Qt::Key_Return);
  EXPECT_EQ(form.result(), QDialog::Accepted) << "OK is the default button";
}

TEST(OptionFormButtons, TheNoteSaysALanguageAppliesAtTheNextStart) {
  TOptionForm form;
  EXPECT_EQ(form.languageNote->objectName(), QStringLiteral("LbLanguageNote"));
  EXPECT_EQ(form.languageNote->text(), QStringLiteral("语言的更改在下次启动程序时生效。"));
  // Under the list, above the check box.
  EXPECT_GT(form.languageNote->y(), form.ComboBox1->geometry().bottom());
  EXPECT_LT(form.languageNote->geometry().bottom(), form.CheckBox1->y());
}

TEST(OptionFormChoices, ShowAndGiveBackTheSettings) {
  struct Case {
    InterfaceLanguage language;
    bool linkTest;
    const char* shown;
  };
  // Each language is paired with both check states, so a control that ignored one setting would
  // fail a case.
  const Case cases[] = {
      {InterfaceLanguage::kChinese, true, "简体中文"},
      {InterfaceLanguage::kEnglish, true, "英文"},
      {InterfaceLanguage::kChinese, false, "简体中文"},
      {InterfaceLanguage::kEnglish, false, "英文"},
  };
  for (const Case& c : cases) {
    UserSettings settings;
    settings.language = c.language;
    settings.linkTestOnOpen = c.linkTest;
    // This is set alike in both structures, so the comparison below turns only on what the form
    // shows and gives back.
    settings.receivePaneShown = true;
    TOptionForm form;
    form.ShowChoices(settings);
    EXPECT_EQ(form.ComboBox1->currentText(), QString::fromUtf8(c.shown));
    EXPECT_EQ(form.CheckBox1->isChecked(), c.linkTest);

    UserSettings back;
    back.receivePaneShown = true;
    form.TakeChoices(back);
    // The round trip from ShowChoices to TakeChoices must give back the settings it was shown.
    EXPECT_EQ(back, settings) << c.shown << " " << c.linkTest;
  }
}

}  // namespace
}  // namespace kestra::app
