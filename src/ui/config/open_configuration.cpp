/*
 * Shows either configuration dialog modally on the stack. exec blocks until the dialog closes, and
 * the dialog is destroyed on return, so each call builds a fresh window over the caller's session.
 */
#include "ui/config/open_configuration.h"

#include <utility>

#include "ui/config/eep_rom_type3.h"
#include "ui/config/form_eeprom.h"

namespace kestra::ui::config {

void ShowDeviceConfiguration(protocol::ExchangeChannel channel,
                             kestra::config::PrinterSession& printer, QWidget* owner) {
  TFormEeprom dialog(std::move(channel), printer, owner);
  dialog.exec();
}

void ShowLegacyDeviceConfiguration(protocol::ExchangeChannel channel,
                                   kestra::config::PrinterSession& printer, QWidget* owner) {
  TEepRomType3 dialog(std::move(channel), printer, owner);
  dialog.exec();
}

}  // namespace kestra::ui::config
