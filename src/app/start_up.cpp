/*
 * Fills the main window's dialog hooks with lambdas that capture the window by reference, so the
 * window must outlive every hook it holds. Each hook opens its dialog with the window as owner.
 * The port dialog's reported outcomes go through ReachOf into the window's LinkReach before
 * ApplyPortOutcome. The remaining functions only adjust the window at start-up: the hidden device
 * test, the receive pane's limit and the service items.
 */
#include "app/start_up.h"

#include "app/about_box.h"
#include "ui/config/open_configuration.h"
#include "ui/devicetest/open_service_window.h"
#include "ui/download/down_dialog.h"
#include "ui/portset/open_port_settings.h"
#include "ui/terminal/main_form.h"

namespace kestra::app {

namespace {

// What an outcome of the port dialog means for the main window's commands.
ui::terminal::TMainForm::LinkReach ReachOf(ui::portset::LinkControls controls) {
  using Reach = ui::terminal::TMainForm::LinkReach;
  // No default case, so a compiler can warn when LinkControls gains an enumerator; kUnchanged and
  // any unlisted value end as Reach::kUnchanged.
  switch (controls) {
    case ui::portset::LinkControls::kSerialOrUsbOpened:
      return Reach::kReadsReplies;
    case ui::portset::LinkControls::kParallelOpened:
      return Reach::kWritesOnly;
    case ui::portset::LinkControls::kOpenFailed:
      return Reach::kOpenFailed;
    case ui::portset::LinkControls::kUnchanged:
      break;
  }
  return Reach::kUnchanged;
}

}  // namespace

void ConnectAppDialogs(ui::terminal::TMainForm& mainForm) {
  mainForm.Dialogs.about = [&mainForm] {
    TAboutBox about(&mainForm);
    about.exec();
  };
  mainForm.Dialogs.portSettings = [&mainForm] {
    ui::portset::ShowPortSettings(
        mainForm.PrinterLink(), &mainForm, [&mainForm](const ui::portset::MainWindowUpdate& update) {
          // Called for each outcome the dialog reports, not only once when it closes.
          mainForm.ApplyPortOutcome(update.statusText, ReachOf(update.controls));
        });
  };
  mainForm.Dialogs.deviceConfiguration = [&mainForm] {
    ui::config::ShowDeviceConfiguration(mainForm.DialogExchangeChannel(), mainForm.ConfigSession(),
                                        &mainForm);
  };
  mainForm.Dialogs.legacyDeviceConfiguration = [&mainForm] {
    ui::config::ShowLegacyDeviceConfiguration(mainForm.DialogExchangeChannel(),
                                              mainForm.ConfigSession(), &mainForm);
  };
  mainForm.Dialogs.fileDownload = [&mainForm] {
    ui::download::ShowFileDownload(&mainForm, mainForm.LinkInUse());
  };
  mainForm.Dialogs.deviceTest = [&mainForm] {
    ui::devicetest::ShowDeviceTest(mainForm.DialogExchangeChannel(), &mainForm);
  };
}

void CreateHiddenDialogs(ui::terminal::TMainForm& mainForm) {
  ui::devicetest::CreateHiddenDeviceTest(mainForm.DialogExchangeChannel(), &mainForm);
}

void ApplyReceivePaneLimit(ui::terminal::TMainForm& mainForm, const char* megabytes) {
  if (megabytes == nullptr) return;
  bool ok = false;
  // trimmed() lets " 8 " count; "8MB", "0" and "5000" fail the checks and leave the window's
  // default limit.
  const int value = QString::fromLatin1(megabytes).trimmed().toInt(&ok);
  // Widened to qsizetype before the shift because 4096 << 20 exceeds int; "16" gives 16 << 20 =
  // 16777216.
  if (ok && value >= 1 && value <= 4096) mainForm.SetReceivePaneLimit(qsizetype{value} << 20);
}

void ShowServiceItems(ui::terminal::TMainForm& mainForm) {
  mainForm.ShowServiceItems();
}

}  // namespace kestra::app
