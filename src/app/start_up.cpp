#include "app/start_up.h"

#include <QAction>
#include <algorithm>

#include "app/about_box.h"
#include "ui/config/main_form_config.h"
#include "ui/devicetest/main_form_device_test.h"
#include "ui/download/down_dialog.h"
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
  mainForm.Dialogs.fileDownload = [&mainForm] {
    download::ShowFileDownload(&mainForm, mainForm.LinkInUse());
  };
  mainForm.Dialogs.deviceTest = [&mainForm] { devicetest::ShowDeviceTest(mainForm); };
}

void CreateHiddenDialogs(terminal::TMainForm& mainForm) {
  devicetest::CreateHiddenDeviceTest(mainForm);
}

void ApplyReceivePaneLimit(terminal::TMainForm& mainForm, const char* megabytes) {
  if (megabytes == nullptr) return;
  bool ok = false;
  const int value = QString::fromLatin1(megabytes).trimmed().toInt(&ok);
  if (ok && value >= 1 && value <= 4096) mainForm.SetReceivePaneLimit(qsizetype{value} << 20);
}

bool ServiceItemsWanted(const std::vector<std::string>& arguments) {
  return std::find(arguments.begin(), arguments.end(), "--service") != arguments.end();
}

std::string ProtocolLogPath(const std::vector<std::string>& arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--log" && i + 1 < arguments.size()) return arguments[i + 1];
    if (arguments[i].starts_with("--log=")) return arguments[i].substr(6);
  }
  return {};
}

void ShowServiceItems(terminal::TMainForm& mainForm) {
  mainForm.deviceTestAction->setVisible(true);
}

}  // namespace kestra::app
