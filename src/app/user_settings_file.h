// The user's settings file: an INI file that QSettings keeps at
// $XDG_CONFIG_HOME/Kestra/kestra.conf (~/.config/Kestra/kestra.conf when the
// variable is not set; %APPDATA%\Kestra\kestra.ini on Windows). It is the
// user's own, apart from the configuration INI files a technician saves of a
// printer, which travel between machines and must not carry one user's
// window place or port.
//
// A file that cannot be read (no permission, a folder in its place, text
// that is no INI) gives what could be read of it, checked value by value
// (app/user_settings.h): at worst the defaults. A file that cannot be
// written keeps the program running as it is; only the next start does not
// see the change.
#pragma once

#include <QString>

#include "app/user_settings.h"

namespace kestra::app {

class UserSettingsFile {
 public:
  // Where QSettings keeps the user's settings of "Kestra"/"kestra".
  static QString DefaultPath();

  // Tests name a file of their own: QSettings reads XDG_CONFIG_HOME once
  // per process, so a test program's tests cannot each move it.
  explicit UserSettingsFile(QString path = DefaultPath());

  const QString& Path() const { return path_; }
  UserSettings Load() const;
  // True when every value reached the file.
  bool Save(const UserSettings& settings) const;

 private:
  QString path_;
};

}  // namespace kestra::app
