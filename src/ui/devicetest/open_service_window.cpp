/*
 * Creates the device test dialog on a moved-in exchange channel. It is either a stack object run
 * modally and destroyed once exec returns, or a heap object that is hidden, named and owned by
 * owner.
 */
#include "ui/devicetest/open_service_window.h"

#include <utility>

#include "ui/devicetest/service_window.h"

namespace kestra::ui::devicetest {

void ShowDeviceTest(protocol::ExchangeChannel channel, QWidget* owner) {
  TTestDevice dialog(std::move(channel), owner);
  dialog.exec();
}

TTestDevice* CreateHiddenDeviceTest(protocol::ExchangeChannel channel, QWidget* owner) {
  auto* dialog = new TTestDevice(std::move(channel), owner);
  dialog->setObjectName(QStringLiteral("HiddenTestDevice"));
  dialog->hide();
  return dialog;
}

}  // namespace kestra::ui::devicetest
