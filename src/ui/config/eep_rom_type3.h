// The legacy configuration dialog, for printers whose version reply names the
// older "VKTA" command language: their 43 configuration words on three tabs,
// read from the printer, written back, loaded from and saved to an INI file.
//
// Like the full dialog it is the configuration window (config_window.h) over
// the Qt-free core, here with the legacy register map and the printer's
// preserved words for it (PrinterSession::legacyMap).
//
// It differs from the full dialog in what these printers need: reading from
// the printer is offered on serial links only, the command check is switched
// on again after the update (the printer applies the words on its next
// reset; the legacy map's update frame says so), and there is no exit button
// and no help key.
#pragma once

#include "protocol/exchange.h"
#include "ui/config/config_window.h"

namespace kestra::ui::config {

class TEepRomType3 : public ConfigWindow {
  Q_OBJECT

 public:
  // Messages and file dialogs go through the prompter in force; printer
  // keeps the hidden bits of the printer on the channel's link.
  TEepRomType3(protocol::ExchangeChannel channel, kestra::config::PrinterSession& printer,
               QWidget* parent = nullptr);

 protected:
  bool LinkCarriesReads(std::int32_t portKind) const override;
};

}  // namespace kestra::ui::config
