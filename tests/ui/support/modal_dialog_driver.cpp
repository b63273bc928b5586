#include "ui/support/modal_dialog_driver.h"

#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <chrono>

#include "ui/portset/set_port.h"
#include "ui/support/main_form_controls.h"

namespace kestra::ui::testing {

bool OpenPortDialogFromTheMenu(QMainWindow& form,
                               const std::function<void(portset::TSetPort&)>& choose) {
  return DriveModalDialog<portset::TSetPort>(
      *Controls(form).portSettingsAction, [&](portset::TSetPort& dialog) {
        if (choose) choose(dialog);
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
        if (dialog.isVisible()) QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
      });
}

bool ServeWindowUntil(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

}  // namespace kestra::ui::testing
