// The user's settings at work in the window (app/user_settings.h says what
// they are). At start the window's link is given the remembered port choice,
// which the port dialog then offers even with no link open, and the link
// test's preset; the window goes to its remembered place, moved onto a
// screen if that place is off every screen now (app/window_place.h), and
// shows its receive pane if it was shown. With no settings file nothing of
// this changes anything: the defaults are what the window does anyway.
//
// From then on "选项..." opens the options form on the settings, and OK keeps
// its choices at once (the link test's preset applies to the next port
// dialog). The port dialog's choice is kept whenever the dialog closes, so
// it survives a program that is killed; the window's place and pane when the
// window closes.
#pragma once

#include <QObject>

#include "app/user_settings.h"
#include "app/user_settings_file.h"

namespace kestra::ui::terminal {
class TMainForm;
}

namespace kestra::app {

class UserSettingsKeeper : public QObject {
  Q_OBJECT

 public:
  // Call after ConnectAppDialogs: the keeper wraps the window's port dialog
  // hook. The window owns the keeper (it is its child), as it owns the hooks
  // that call it.
  // settings: what was read of file.
  UserSettingsKeeper(ui::terminal::TMainForm& window, UserSettingsFile file, UserSettings settings);

 protected:
  // Catches the window's first showing, when its frame is known.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyAtStart();
  // Moves the window the least that puts it, frame and all, on a screen.
  void KeepWindowOnScreen(QPoint corner);
  void ShowOptions();
  // The port dialog's last choice, from the window's link.
  void TakePortChoice();
  void KeepWindow();
  void Save();

  ui::terminal::TMainForm& window_;
  UserSettingsFile file_;
  UserSettings settings_;
};

// Makes the keeper of the window, with the settings read of file (the
// program reads them before any window, for the language), or reading them.
UserSettingsKeeper& KeepUserSettings(ui::terminal::TMainForm& window, UserSettingsFile file,
                                     UserSettings settings);
UserSettingsKeeper& KeepUserSettings(ui::terminal::TMainForm& window, UserSettingsFile file);

}  // namespace kestra::app
