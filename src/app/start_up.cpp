#include "app/start_up.h"

#include "app/about_box.h"
#include "ui/config/main_form_config.h"
#include "ui/portset/main_form_port.h"
#include "ui/terminal/main_form.h"

namespace kestra::app {

void ConnectAppDialogs(terminal::TMainForm& mainForm) {
  mainForm.Dialogs.about = [&mainForm] {
    TAboutBox about(&mainForm);
    about.exec();
  };
  mainForm.Dialogs.portSettings = [&mainForm] { portset::ShowPortSettings(mainForm); };
  mainForm.Dialogs.deviceConfiguration = [&mainForm] {
    ui::config::ShowDeviceConfiguration(mainForm);
  };
  mainForm.Dialogs.legacyDeviceConfiguration = [&mainForm] {
    ui::config::ShowLegacyDeviceConfiguration(mainForm);
  };
}

}  // namespace kestra::app
