// The full configuration dialog: the full register map on the configuration
// window (config_window.h), with an exit handler and the help key.
#pragma once

#include "protocol/exchange.h"
#include "ui/config/config_window.h"

class QKeyEvent;

namespace kestra::ui::config {

class TFormEeprom : public ConfigWindow {
  Q_OBJECT

 public:
  // Messages and file dialogs go through the prompter in force; printer
  // keeps the hidden bits of the printer on the channel's link.
  TFormEeprom(protocol::ExchangeChannel channel, kestra::config::PrinterSession& printer,
              QWidget* parent = nullptr);

  void btnExitClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool LinkCarriesReads(std::int32_t portKind) const override;
};

}  // namespace kestra::ui::config
