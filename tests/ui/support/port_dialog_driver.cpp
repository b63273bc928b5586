#include "ui/support/port_dialog_driver.h"

#include <QAction>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/portset/set_port.h"
#include "ui/support/main_form_controls.h"

namespace kestra::ui::testing {

bool OpenPortDialogFromTheMenu(QMainWindow& form,
                               const std::function<void(portset::TSetPort&)>& choose) {
  bool driven = false;
  QTimer driver;
  driver.setInterval(10);
  QObject::connect(&driver, &QTimer::timeout, &form, [&] {
    auto* dialog = form.findChild<portset::TSetPort*>();
    if (dialog == nullptr || !dialog->isVisible() || driven) return;
    driven = true;
    driver.stop();
    if (choose) choose(*dialog);
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    if (dialog->isVisible()) QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
  });
  driver.start();
  Controls(form).portSettingsAction->trigger();
  driver.stop();
  return driven;
}

}  // namespace kestra::ui::testing
