// Drives the port dialog as a technician does: opens it from the main
// window's "端口设置" item, sets it up while it runs modally, presses OK.
#pragma once

#include <functional>

class QMainWindow;

namespace kestra::ui::portset {
class TSetPort;
}

namespace kestra::ui::testing {

// Opens the dialog from form's menu, lets choose() set it up, presses OK and,
// when OK left it open (a failed open), Cancel; returns once it has closed.
// False when no dialog showed up.
bool OpenPortDialogFromTheMenu(QMainWindow& form,
                               const std::function<void(portset::TSetPort&)>& choose = {});

}  // namespace kestra::ui::testing
