// Main of every window test: Qt's offscreen platform, so no test needs a
// display; the fonts pinned to one of the sets in tests/ui/fonts (on
// Windows, WenQuanYi alone), so a caption is as wide on every machine; and one QApplication for the whole
// program.
#include <QApplication>
#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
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
  return RUN_ALL_TESTS();
}
