// The device test as the main window opens it from its hidden "sss" item:
// created with the given owner, run on the given exchange channel, shown
// modally and destroyed when it closes. The owner pauses the receive worker
// and drains the line around it.
#pragma once

#include "protocol/exchange.h"

class QWidget;

namespace kestra::ui::devicetest {

class TTestDevice;

// The hook for "sss".
void ShowDeviceTest(protocol::ExchangeChannel channel, QWidget* owner);

// The instance created at start-up and kept hidden for the whole run, owned
// by owner. Nothing shows it.
TTestDevice* CreateHiddenDeviceTest(protocol::ExchangeChannel channel, QWidget* owner);

}  // namespace kestra::ui::devicetest
