#include "ui/support/modal_dialog_driver.h"

#include <QMainWindow>
#include <QPushButton>
#include <QTest>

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

}  // namespace kestra::ui::testing
