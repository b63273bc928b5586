/*
 * Opens the device test dialog from the main form on the form's dialog exchange channel. It is
 * either run modally and destroyed on return, or created hidden and owned by the form.
 */
#include "ui/devicetest/main_form_device_test.h"

#include "ui/devicetest/test_device.h"
#include "ui/terminal/main_form.h"

namespace kestra::devicetest {

void ShowDeviceTest(terminal::TMainForm& mainForm) {
  TTestDevice dialog(mainForm.DialogExchangeChannel(), &mainForm);
  dialog.exec();
}

TTestDevice* CreateHiddenDeviceTest(terminal::TMainForm& mainForm) {
  auto* dialog = new TTestDevice(mainForm.DialogExchangeChannel(), &mainForm);
  dialog->setObjectName(QStringLiteral("HiddenTestDevice"));
  dialog->hide();
  return dialog;
}

}  // namespace kestra::devicetest
