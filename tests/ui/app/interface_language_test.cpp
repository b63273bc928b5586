// The interface's language as the program loads it at start: Qt's own texts
// follow it (a standard button says "确定" in Chinese, "OK" in English), the
// program's texts are its own Chinese unless English is chosen, and leaving
// a language's scope leaves the texts as written.
#include "app/interface_language.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QString>

namespace kestra::app {
namespace {

QString QtsOwnOk() {
  return QCoreApplication::translate("QPlatformTheme", "OK");
}

TEST(InterfaceTranslation, QtsOwnTextsFollowTheLanguage) {
  struct Case {
    InterfaceLanguage language;
    const char* ok;
  };
  for (const Case& c :
       {Case{InterfaceLanguage::kChinese, "确定"}, Case{InterfaceLanguage::kEnglish, "OK"}}) {
    SCOPED_TRACE(LanguageKey(c.language));
    const InterfaceTranslation translation(c.language);
    EXPECT_TRUE(translation.Loaded());
    EXPECT_EQ(QtsOwnOk(), QString::fromUtf8(c.ok));
  }
  EXPECT_EQ(QtsOwnOk(), QStringLiteral("OK")) << "nothing stays installed";
}

// A desktop in English does not make the interface English: only the
// choice does.
TEST(InterfaceTranslation, TheDesktopsLocaleChoosesNothing) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  {
    const InterfaceTranslation translation(InterfaceLanguage::kChinese);
    EXPECT_EQ(QtsOwnOk(), QStringLiteral("确定"));
  }
  QLocale::setDefault(before);
}

}  // namespace
}  // namespace kestra::app
