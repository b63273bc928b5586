#include "ui/config/open_configuration.h"

#include "ui/config/eep_rom_type3.h"
#include "ui/config/form_eeprom.h"
#include "ui/terminal/main_form.h"

namespace kestra::ui::config {

void ShowDeviceConfiguration(terminal::TMainForm& mainForm) {
  TFormEeprom dialog(mainForm.DialogExchangeChannel(), &mainForm);
  dialog.exec();
}

void ShowLegacyDeviceConfiguration(terminal::TMainForm& mainForm) {
  TEepRomType3 dialog(mainForm.DialogExchangeChannel(), &mainForm);
  dialog.exec();
}

}  // namespace kestra::ui::config
