// The one-click printer commands of ToolBar3 and the menus: reset, self-test
// page, version, font and graphics lists, clearing the fonts and the firmware
// upgrade. Each pauses the receive worker around its exchange with
// PauseReceiving/ResumeReceiving; their exchanges come with the command
// catalogue's window work and are filled in here.
#include "ui/terminal/main_form.h"

namespace kestra::terminal {

void TMainForm::m_resertClick() {}

void TMainForm::btnCheckSelfClick() {}

void TMainForm::m_upgradeClick() {}

void TMainForm::m_versionClick() {}

void TMainForm::BtQurityZKClick() {}

void TMainForm::BtQurityWTClick() {}

void TMainForm::m_clearFontClick() {}

}  // namespace kestra::terminal
