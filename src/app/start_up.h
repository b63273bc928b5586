// The pieces of start-up that are more than creating the main window: the
// dialogs of this room that the main window opens through its hooks.
#pragma once

namespace kestra::terminal {
class TMainForm;
}

namespace kestra::app {

// "关于..." shows TAboutBox modally, owned by the main window; "端口设置"
// shows TSetPort the same way and applies what it reports to the window;
// "下载文件" (and "升级程序" after its command went out) shows TDownDialog.
void ConnectAppDialogs(terminal::TMainForm& mainForm);

}  // namespace kestra::app
