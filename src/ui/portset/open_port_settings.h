// The port dialog as the main window opens it: created with the given owner,
// shown modally, destroyed when it closes. Each outcome it reports goes to
// applyOutcome at once, while the dialog may still be open, so the owner's
// status bar shows the link and its commands follow it as the user tries one
// port after another.
#pragma once

#include <functional>

#include "ui/portset/set_port.h"

class QWidget;

namespace kestra::ui::portset {

// The hook for "端口设置" (Ctrl+M) and its tool button: the dialog opens
// and closes printerLink.
void ShowPortSettings(link::Link& printerLink, QWidget* owner,
                      const std::function<void(const MainWindowUpdate&)>& applyOutcome);

}  // namespace kestra::ui::portset
