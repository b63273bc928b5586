#include "ui/devicetest/open_service_window.h"

#include "ui/devicetest/service_window.h"
#include "ui/terminal/main_form.h"

namespace kestra::ui::devicetest {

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

}  // namespace kestra::ui::devicetest
