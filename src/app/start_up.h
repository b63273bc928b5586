// The pieces of start-up that are more than creating the main window: the
// dialogs the main window opens through its hooks, the hidden device test
// instance, and the service items.
//
// `--service` (StartOptions::serviceItems) shows the Tools menu's "sss"
// item, which opens the device test. The item is hidden otherwise: the device
// test clears amount counters and rewrites the device number, which is the
// maker's technicians' work, not an operator's.
#pragma once

namespace kestra::ui::terminal {
class TMainForm;
}

namespace kestra::app {

// The main window's hooks, each dialog handed the window's exchange channel
// and the window as owner. "关于..." shows TAboutBox modally; "端口设置"
// shows TSetPort the same way and hands each outcome it reports to the
// window (TMainForm::ApplyPortOutcome);
// "下载文件" (and "升级程序" after its command went out) shows TDownDialog;
// "sss" (hidden unless --service) shows TTestDevice the same way.
void ConnectAppDialogs(ui::terminal::TMainForm& mainForm);

// Right after the main window: the device test instance kept hidden for the
// whole run, owned by the main window.
void CreateHiddenDialogs(ui::terminal::TMainForm& mainForm);

// The receive pane's limit from KESTRA_RECEIVE_PANE_MB (mebi-characters,
// 1 to 4096), when that holds one; otherwise the window's default stays.
// A technician capturing a whole day's log raises it; a small machine lowers it.
void ApplyReceivePaneLimit(ui::terminal::TMainForm& mainForm, const char* megabytes);

// Makes the service items visible: "sss" under "工具(&T)".
void ShowServiceItems(ui::terminal::TMainForm& mainForm);

}  // namespace kestra::app
