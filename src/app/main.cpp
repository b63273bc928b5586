// Start-up: one application, one main window, the event loop until the main
// window has closed.
//
// No help file is attached to the application: F1 and "帮助系统" open
// "Lumora.chm" beside the program themselves. No link is open at start.
//
// With --demo a printer runs inside the program and COM1 means it (on every
// system; the other ports stay the real ones), so the tool can be tried
// without a printer; --demo-version TEXT sets the version text it answers.
// --service shows the Tools menu's "sss" item, the way to the device test.
// --log FILE writes every transfer with the printer to FILE (exit 3 when it
// cannot be written): the window runs it as its session log, which the
// Tools menu can stop.
//
// The user's settings are read before any window, for the interface's
// language (--lang overrides it for one run); the keeper
// (app/user_settings_keeper.h) then gives the window the rest: the port
// dialog's last choice, the options, the window's place and its receive pane.
//
// This is where the program's parts are chosen: the operating system's link
// backends (with the demo printer's port in front of the serial one), the Qt
// message boxes and file dialogs, and the real link for the main window.
// Tests put their fakes in the same places.
//
// The command line is read first, before Qt looks for a display: --help,
// --version and a command line the program refuses (exit 2) are answered
// without one, and without a window (app/program_options.h).
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "app/demo_printer.h"
#include "app/interface_language.h"
#include "app/program_options.h"
#include "app/start_up.h"
#include "app/user_settings_file.h"
#include "app/user_settings_keeper.h"
#include "link/link.h"
#include "link/link_io.h"
#include "platform/real_backends.h"
#include "protocol/protocol_log.h"
#include "ui/common/prompter.h"
#include "ui/common/qt_prompter.h"
#include "ui/common/shared_texts.h"
#include "ui/terminal/main_form.h"

int main(int argc, char* argv[]) {
  const kestra::app::CommandLine commandLine = kestra::app::ParseCommandLine(argc, argv);
  if (commandLine.exitStatus) {
    std::fputs(commandLine.text.c_str(), *commandLine.exitStatus == 0 ? stdout : stderr);
    return *commandLine.exitStatus;
  }
  const kestra::app::StartOptions& options = commandLine.options;
  kestra::link::LinkBackends backends = kestra::platform::RealLinkBackends();
  // Before anything can open COM1 (see app/demo_printer.h). It outlives the
  // link, which may hold its port open to the end.
  const auto demoPrinter = kestra::app::StartDemoPrinterIfWanted(options, *backends.serial);
  if (demoPrinter) backends.serial = demoPrinter.get();
  kestra::link::InstallLinkBackends(backends);
  // Opened before any window: a log that cannot be written stops the start.
  std::unique_ptr<kestra::protocol::ProtocolLog> protocolLog;
  if (const std::string& path = options.logPath; !path.empty()) {
    protocolLog = std::make_unique<kestra::protocol::ProtocolLog>(path);
    if (!protocolLog->Opened()) {
      std::fprintf(stderr, "kestra: cannot write the log %s: %s\n", path.c_str(),
                   protocolLog->Error().c_str());
      return 3;
    }
  }
  // The window's one link to the printer, handed down to everything that
  // talks to it; it outlives the window.
  kestra::link::Link printerLink;

  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(kestra::ui::texts::kProgramTitle));
  QApplication::setApplicationVersion(QStringLiteral(KESTRA_VERSION_TEXT));
  // The installed menu entry's name: lets a Wayland desktop put the entry's
  // icon and name on the window.
  QGuiApplication::setDesktopFileName(QStringLiteral("com.kestra.PrinterTool"));
  // The language before any window: every text is translated as it is made.
  kestra::app::UserSettingsFile settingsFile;
  kestra::app::UserSettings settings = settingsFile.Load();
  const kestra::app::InterfaceTranslation translation(options.language.value_or(settings.language));
  kestra::ui::QtPrompter prompter;
  kestra::ui::SetActivePrompter(&prompter);

  // Created first, so it is the application's main window; closing it (after
  // its exit question) ends the loop and the program.
  kestra::ui::terminal::TMainForm mainForm(kestra::link::RealLinkIo(printerLink));
  kestra::app::ApplyReceivePaneLimit(mainForm, std::getenv("KESTRA_RECEIVE_PANE_MB"));
  kestra::app::CreateHiddenDialogs(mainForm);
  kestra::app::ConnectAppDialogs(mainForm);
  // After the dialogs: the keeper follows the port dialog's choices.
  kestra::app::KeepUserSettings(mainForm, std::move(settingsFile), std::move(settings));
  mainForm.AdoptSessionLog(std::move(protocolLog), QString::fromStdString(options.logPath));
  if (options.serviceItems) kestra::app::ShowServiceItems(mainForm);
  mainForm.show();
  return QApplication::exec();
}
