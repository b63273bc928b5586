// The user's settings file through QSettings: a round trip, and the files
// that must never stop the program (missing, a folder in its place, garbage
// text), each read as the defaults value by value.
#include "app/user_settings_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings_folder_fixture.h"

namespace kestra::app {
namespace {

using UserSettingsFileTest = testing::SettingsFolderTest;

// Each value set here differs from its default: English, the link test off, a serial port, a
// window place and the receive pane shown. A round trip that dropped any one of them would
// therefore be noticed.
UserSettings Chosen() {
  UserSettings settings;
  settings.language = InterfaceLanguage::kEnglish;
  settings.linkTestOnOpen = false;
  // Baud 7 is a position in the baud list, not a rate; the file stores the word at that position.
  settings.port = SavedPortChoice{link::kPortSerial, "COM3", 7, 1, 0, 0, 0, 0, "", 9100};
  settings.windowPlace = SavedWindowPlace{40, 60};
  settings.receivePaneShown = true;
  return settings;
}

TEST_F(UserSettingsFileTest, WhatIsSavedIsLoadedBack) {
  // The "Kestra" subfolder does not exist yet, so the save has to create it.
  const UserSettingsFile file(PathOf("Kestra/kestra.conf"));
  ASSERT_TRUE(file.Save(Chosen()));
  // Loading through a second object on the same path shows that the values come back from the file
  // itself.
  EXPECT_EQ(UserSettingsFile(file.Path()).Load(), Chosen());

  // A second save replaces the values, and leaves the file an INI file a
  // technician can read.
  UserSettings later = Chosen();
  // Position 2 in the baud list, which the checks below expect to see written as "baud=9600".
  later.port->baud = 2;
  ASSERT_TRUE(file.Save(later));
  EXPECT_EQ(file.Load(), later);
  QFile text(file.Path());
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  const QString contents = QString::fromUtf8(text.readAll());
  // These checks read the raw text, so they pin the section name and the stored words, not just
  // what Load returns.
  EXPECT_TRUE(contents.contains(QStringLiteral("[port]"))) << contents.toStdString();
  EXPECT_TRUE(contents.contains(QStringLiteral("baud=9600"))) << contents.toStdString();
  EXPECT_TRUE(contents.contains(QStringLiteral("language=en"))) << contents.toStdString();
}

TEST_F(UserSettingsFileTest, FilesThatCannotBeReadGiveTheDefaults) {
  struct Case {
    const char* what;
    std::function<QString()> make;
  };
  // Each case builds its file only when make() runs inside the loop below, so nothing is created
  // before its own turn.
  const Case cases[] = {
      {"no file", [&] { return PathOf("missing/kestra.conf"); }},
      {"an empty file",
       [&] {
         Write("empty.conf", "");
         return PathOf("empty.conf");
       }},
      {"a folder in its place",
       [&] {
         // A directory where the file should be makes reading fail rather than return text.
         std::filesystem::create_directories(folder_.path() / "folder.conf");
         return PathOf("folder.conf");
       }},
      {"binary garbage",
       [&] {
         // The explicit length of 14 keeps the string whole past its leading NUL byte.
         Write("garbage.conf", std::string("\x00\xff\xfe[[[\n=\x01\x02\n\xc3(\n", 14));
         return PathOf("garbage.conf");
       }},
      {"text that is no INI",
       [&] {
         Write("prose.conf", "The printer is on line 3.\n{\"port\": \"COM3\"}\n");
         return PathOf("prose.conf");
       }},
  };
  for (const Case& c : cases) {
    // Load reports nothing and throws nothing: a file it cannot use yields exactly the default
    // record.
    EXPECT_EQ(UserSettingsFile(c.make()).Load(), UserSettings{}) << c.what;
  }
}

TEST_F(UserSettingsFileTest, AFileThatCannotBeWrittenSaysSoAndStopsNothing) {
  std::filesystem::create_directories(folder_.path() / "folder.conf");
  // A failed save shows only as false, and the test goes on normally after it.
  EXPECT_FALSE(UserSettingsFile(PathOf("folder.conf")).Save(Chosen()));
}

TEST_F(UserSettingsFileTest, HandWrittenValuesAreTakenOneByOne) {
  // Each bad value falls back on its own. "klingon" leaves Chinese, the list and the @Variant
  // value leave the parity and stop-bit defaults, an empty y drops the whole window place despite
  // x=30, and the unknown section is ignored.
  Write("kestra.conf",
        "[options]\n"
        "language=klingon\n"
        "linkTestOnOpen=false\n"
        "[port]\n"
        "kind=serial\n"
        "serialPort=com4\n"
        "baud=115200\n"
        "parity=even, odd\n"                               // a list, no word of the list
        "stopBits=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\a)\n"  // a stored type, no word
        "[window]\n"
        "x=30\n"
        "y=\n"
        "receivePaneShown=true\n"
        "[unknown]\n"
        "whatever=1\n");
  const UserSettings read = UserSettingsFile(PathOf("kestra.conf")).Load();
  EXPECT_EQ(read.language, InterfaceLanguage::kChinese);
  EXPECT_FALSE(read.linkTestOnOpen);
  ASSERT_TRUE(read.port);
  // The lowercase "com4" is read back uppercased.
  EXPECT_EQ(read.port->serialPortName, "COM4");
  // The rate 115200 is read back as its list position, 7.
  EXPECT_EQ(read.port->baud, 7);
  EXPECT_EQ(read.port->parity, SavedPortChoice{}.parity);
  EXPECT_EQ(read.port->stopBits, SavedPortChoice{}.stopBits);
  EXPECT_FALSE(read.windowPlace) << "y is empty";
  EXPECT_TRUE(read.receivePaneShown);
}

}  // namespace
}  // namespace kestra::app
