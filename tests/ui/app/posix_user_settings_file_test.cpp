// The user's settings file where Linux keeps it, and one the user may not
// read (the permission check needs a POSIX system and a user to drop to).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/user_settings_file.h"
#include "settings_folder_fixture.h"
#include "support/unprivileged.h"

namespace kestra::app {
namespace {

using LinuxUserSettingsFileTest = testing::SettingsFolderTest;

// The test programs' main points XDG_CONFIG_HOME at a fresh folder; the
// default file lies under it, never in the tester's own settings.
TEST_F(LinuxUserSettingsFileTest, TheDefaultFileIsKestraConfUnderTheConfigurationFolder) {
  const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
  ASSERT_FALSE(configHome.isEmpty());
  EXPECT_EQ(UserSettingsFile::DefaultPath(),
            QDir(configHome).filePath(QStringLiteral("Kestra/kestra.conf")));
}

// Root reads any file, so the load runs as an ordinary user ("nobody" when
// the tests run as root), who may enter the folder but not read the file.
TEST_F(LinuxUserSettingsFileTest, AFileWithoutReadPermissionGivesTheDefaults) {
  namespace fs = std::filesystem;
  fs::permissions(folder_.path(),
                  fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  Write("locked.conf", "[options]\nlanguage=en\n[port]\nkind=network\n");
  fs::permissions(folder_.path() / "locked.conf", fs::perms::none);
  const QString path = PathOf("locked.conf");
  const test::UnprivilegedRun run = test::RunUnprivileged(
      [&] {
        const UserSettings read = UserSettingsFile(path).Load();
        return std::string(read == UserSettings{} ? "defaults" : "read") + " " +
               LanguageKey(read.language);
      },
      {{folder_.path().string(), X_OK}});
  if (!run.ran) GTEST_SKIP() << run.output;
  EXPECT_EQ(run.output, "defaults zh_CN");
}

}  // namespace
}  // namespace kestra::app
