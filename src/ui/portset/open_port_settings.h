// The port dialog as the main window opens it: created with the main window
// as owner, shown modally, destroyed when it closes; each outcome it reports
// is applied to the main window at once, while the dialog may still be open
// (the status bar shows the link, and the commands that need a link that can
// read are enabled or disabled).
#pragma once

#include "ui/portset/set_port.h"

namespace kestra::ui::terminal {
class TMainForm;
}

namespace kestra::ui::portset {

// The main window's hook for "端口设置" (Ctrl+M) and portSettingsTool.
void ShowPortSettings(terminal::TMainForm& mainForm);

// What one outcome of the dialog changes on the main window.
void ApplyToMainForm(terminal::TMainForm& mainForm, const MainWindowUpdate& update);

}  // namespace kestra::ui::portset
