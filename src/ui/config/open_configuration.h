// The configuration dialog as the main window opens it: created afresh with
// the main window as owner and the window's exchange channel, shown modally,
// destroyed when it closes.
#pragma once

namespace kestra::ui::terminal {
class TMainForm;
}

namespace kestra::ui::config {

// The main window's hook for "设备配置" (Ctrl+E) and Tb_SetEEp.
void ShowDeviceConfiguration(terminal::TMainForm& mainForm);

// The same for printers that answer the version query with "VKTA".
void ShowLegacyDeviceConfiguration(terminal::TMainForm& mainForm);

}  // namespace kestra::ui::config
