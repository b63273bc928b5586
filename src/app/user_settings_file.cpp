#include "app/user_settings_file.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <utility>

namespace kestra::app {

QString UserSettingsFile::DefaultPath() {
#ifdef _WIN32
  // The INI format's file under the user's roaming application data (the
  // native format there would be the registry).
  constexpr QSettings::Format kFormat = QSettings::IniFormat;
#else
  // The native format here is this same INI format, in a file named .conf
  // under XDG_CONFIG_HOME (the INI format's own name would end in .ini).
  constexpr QSettings::Format kFormat = QSettings::NativeFormat;
#endif
  return QSettings(kFormat, QSettings::UserScope, QStringLiteral("Kestra"),
                   QStringLiteral("kestra"))
      .fileName();
}

UserSettingsFile::UserSettingsFile(QString path) : path_(std::move(path)) {}

UserSettings UserSettingsFile::Load() const {
  const QSettings file(path_, QSettings::IniFormat);
  return ReadUserSettings([&file](const std::string& key) -> std::optional<std::string> {
    const QVariant value = file.value(QString::fromStdString(key));
    if (!value.isValid()) return std::nullopt;
    // A value with a comma reads as a list, and a hand-written "@Variant("
    // as whatever it names: neither is any setting's text.
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString().toStdString();
  });
}

bool UserSettingsFile::Save(const UserSettings& settings) const {
  QSettings file(path_, QSettings::IniFormat);
  for (const auto& [key, text] : UserSettingEntries(settings)) {
    file.setValue(QString::fromStdString(key), QString::fromStdString(text));
  }
  file.sync();
  return file.status() == QSettings::NoError;
}

}  // namespace kestra::app
