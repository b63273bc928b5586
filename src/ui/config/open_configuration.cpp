#include "ui/config/open_configuration.h"

#include <utility>

#include "ui/config/eep_rom_type3.h"
#include "ui/config/form_eeprom.h"

namespace kestra::ui::config {

void ShowDeviceConfiguration(protocol::ExchangeChannel channel, QWidget* owner) {
  TFormEeprom dialog(std::move(channel), owner);
  dialog.exec();
}

void ShowLegacyDeviceConfiguration(protocol::ExchangeChannel channel, QWidget* owner) {
  TEepRomType3 dialog(std::move(channel), owner);
  dialog.exec();
}

}  // namespace kestra::ui::config
