// The configuration dialogs as the main window opens them: created afresh with
// the given owner and exchange channel, shown modally, destroyed when they
// close. The printer's session (the hidden bits of its words) is the
// owner's, kept for its link from one opening to the next.
#pragma once

#include "config/printer_session.h"
#include "protocol/exchange.h"

class QWidget;

namespace kestra::ui::config {

// The hook for "设备配置" (Ctrl+E) and Tb_SetEEp.
void ShowDeviceConfiguration(protocol::ExchangeChannel channel,
                             kestra::config::PrinterSession& printer, QWidget* owner);

// The same for printers that answer the version query with "VKTA".
void ShowLegacyDeviceConfiguration(protocol::ExchangeChannel channel,
                                   kestra::config::PrinterSession& printer, QWidget* owner);

}  // namespace kestra::ui::config
