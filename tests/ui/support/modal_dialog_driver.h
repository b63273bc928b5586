// Drives a modal dialog as a technician does: the item that opens it is
// triggered, and while the dialog runs its own event loop the test sets it
// up and presses its buttons.
#pragma once

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <functional>

class QMainWindow;

namespace kestra::ui::portset {
class TSetPort;
}

namespace kestra::ui::testing {

// Triggers opener and hands the first modal Dialog that shows to drive(),
// once; returns when opener's handler has returned. drive() must leave the
// dialog closed, or the handler waits for good. False when no such dialog
// showed up.
template <typename Dialog>
bool DriveModalDialog(QAction& opener, const std::function<void(Dialog&)>& drive) {
  bool driven = false;
  QTimer driver;
  driver.setInterval(10);
  QObject::connect(&driver, &QTimer::timeout, &opener, [&] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible() || driven) return;
    driven = true;
    driver.stop();
    drive(*dialog);
  });
  driver.start();
  opener.trigger();
  driver.stop();
  return driven;
}

// The port dialog from form's "端口设置" item: choose() sets it up, then OK
// is pressed and, when OK left it open (a failed open), Cancel.
bool OpenPortDialogFromTheMenu(QMainWindow& form,
                               const std::function<void(portset::TSetPort&)>& choose = {});

// Serves the window's events until done() holds; false after a minute, a
// limit no loaded machine comes near.
bool ServeWindowUntil(const std::function<bool()>& done);

}  // namespace kestra::ui::testing
