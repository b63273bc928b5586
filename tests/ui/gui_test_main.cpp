// Main of every window test: Qt's offscreen platform, so no test needs a
// display; the fonts pinned to one of the sets in tests/ui/fonts (on
// Windows, WenQuanYi alone), so a caption is as wide on every machine; a
// fresh folder for the user's settings, so no test reads the tester's
// settings or leaves its own behind; one QApplication for the whole
// program; and, with KESTRA_TEST_LANG=en, the program's English translation
// loaded into it (ui/support/language_under_test.h).
#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <cstdio>
#include <optional>

#include "app/interface_language.h"
#include "support/temp_folder.h"
#include "ui/support/language_under_test.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Before anything asks QSettings, which reads the variable once a process.
  // The tests of the settings themselves name a file of their own too.
  const kestra::test::TempFolder settingsFolder;
  if (settingsFolder.path().empty()) {
    std::fputs("no temporary folder for the user's settings\n", stderr);
    return 2;
  }
  // (Windows tells QSettings its folder itself; there the window tests run
  // in wine's own prefix, never a user's.)
  qputenv("XDG_CONFIG_HOME",
          QFile::encodeName(QString::fromStdString(settingsFolder.path().string())));
#ifdef _WIN32
  // Windows has no fontconfig: Qt's own font database reads the folder that
  // QT_QPA_FONTDIR names, which holds WenQuanYi alone (tests/windows.cmake).
  qputenv("QT_QPA_FONTDIR", KESTRA_TEST_FONTS_DIR);
  // Qt's warnings go to the debugger on Windows; a failing test shows them
  // only on the standard error stream.
  qputenv("QT_FORCE_STDERR_LOGGING", "1");
#else
  // KESTRA_TEST_FONTS names the set: dejavu (the default, a common desktop's
  // fonts) or wqy (the Chinese font alone). The layout tests run under both.
  QByteArray fontSet = qgetenv("KESTRA_TEST_FONTS");
  if (fontSet.isEmpty()) fontSet = "dejavu";
  const QByteArray fontConfig = KESTRA_TEST_FONTS_DIR "/" + fontSet + ".conf";
  if (!QFile::exists(QString::fromLocal8Bit(fontConfig))) {
    std::fprintf(stderr, "no font set %s\n", fontConfig.constData());
    return 2;
  }
  qputenv("FONTCONFIG_FILE", fontConfig);
#endif
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  std::optional<kestra::app::InterfaceTranslation> english;
  if (kestra::ui::testing::InEnglish()) {
    english.emplace(kestra::app::InterfaceLanguage::kEnglish);
    if (!english->Loaded()) {
      std::fputs("the English translation is not built in\n", stderr);
      return 2;
    }
  }
  return RUN_ALL_TESTS();
}
