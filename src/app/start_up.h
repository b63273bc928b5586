// The pieces of start-up that are more than creating the main window: the
// dialogs of this room that the main window opens through its hooks.
#pragma once

namespace kestra::terminal {
class TMainForm;
}

namespace kestra::app {

// "关于..." shows TAboutBox modally, owned by the main window.
void ConnectAppDialogs(terminal::TMainForm& mainForm);

}  // namespace kestra::app
