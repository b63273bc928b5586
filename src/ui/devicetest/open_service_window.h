// The device test as the main window opens it from its hidden "sss" item:
// created with the main window as owner, run on the window's exchange channel,
// shown modally and destroyed when it closes. The window pauses the receive
// worker and drains the line around it (TMainForm::DeviceClick).
#pragma once

namespace kestra::ui::terminal {
class TMainForm;
}

namespace kestra::ui::devicetest {

class TTestDevice;

// The main window's hook for "sss" (TMainForm::Dialogs.deviceTest).
void ShowDeviceTest(terminal::TMainForm& mainForm);

// The instance created at start-up and kept hidden for the whole run, owned
// by the main window. Nothing shows it.
TTestDevice* CreateHiddenDeviceTest(terminal::TMainForm& mainForm);

}  // namespace kestra::ui::devicetest
