// The configuration dialogs as the main window opens them: created afresh with
// the given owner and exchange channel, shown modally, destroyed when they
// close.
#pragma once

#include "protocol/exchange.h"

class QWidget;

namespace kestra::ui::config {

// The hook for "设备配置" (Ctrl+E) and Tb_SetEEp.
void ShowDeviceConfiguration(protocol::ExchangeChannel channel, QWidget* owner);

// The same for printers that answer the version query with "VKTA".
void ShowLegacyDeviceConfiguration(protocol::ExchangeChannel channel, QWidget* owner);

}  // namespace kestra::ui::config
