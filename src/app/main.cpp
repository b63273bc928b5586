// Start-up: one application, one main window, the event loop until the main
// window has closed.
//
// No help file is attached to the application: F1 and "帮助系统" open
// "Lumora.chm" beside the program themselves. No link is open at start.
//
// With --demo the virtual printer starts inside the program and COM1 means
// its pseudo-terminal, so the tool can be tried without a printer;
// --demo-version TEXT sets the version text it answers. --service shows the
// Tools menu's "sss" item, the way to the device test. --log FILE writes
// every transfer with the printer to FILE (exit 3 when it cannot be written);
// the log is attached to the window's link.
//
// This is where the program's parts are chosen: the operating system's link
// backends, the Qt message boxes and file dialogs, and the real link for the
// main window. Tests put their fakes in the same places.
//
// --help and --version are answered first, before Qt looks for a display.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/demo_printer.h"
#include "app/program_options.h"
#include "app/start_up.h"
#include "link/link.h"
#include "link/link_io.h"
#include "platform/real_backends.h"
#include "protocol/protocol_log.h"
#include "sim/virtual_printer.h"
#include "ui/common/prompter.h"
#include "ui/common/qt_prompter.h"
#include "ui/common/shared_texts.h"
#include "ui/terminal/main_form.h"

int main(int argc, char* argv[]) {
  if (const auto information =
          kestra::app::InformationRequested(std::vector<std::string>(argv + 1, argv + argc))) {
    std::fputs(information->c_str(), stdout);
    return 0;
  }
  kestra::link::InstallLinkBackends(kestra::platform::RealLinkBackends());

  // Before anything can open COM1 (see app/demo_printer.h).
  const auto demoPrinter = kestra::app::StartDemoPrinterFromArguments(argc, argv);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Opened before any window: a log that cannot be written stops the start.
  std::unique_ptr<kestra::protocol::ProtocolLog> protocolLog;
  if (const std::string path = kestra::app::ProtocolLogPath(arguments); !path.empty()) {
    protocolLog = std::make_unique<kestra::protocol::ProtocolLog>(path);
    if (!protocolLog->Opened()) {
      std::fprintf(stderr, "kestra: cannot write the log %s: %s\n", path.c_str(),
                   protocolLog->Error().c_str());
      return 3;
    }
  }
  // The window's one link to the printer, handed down to everything that
  // talks to it; it outlives the window, and the log outlives it. Its lines
  // are named by the kind of link, since the window changes ports.
  kestra::link::Link printerLink;
  printerLink.AttachTransferLog(protocolLog.get());

  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(kestra::ui::texts::kProgramTitle));
  QApplication::setApplicationVersion(QStringLiteral(KESTRA_VERSION_TEXT));
  // The installed menu entry's name: lets a Wayland desktop put the entry's
  // icon and name on the window.
  QGuiApplication::setDesktopFileName(QStringLiteral("com.kestra.PrinterTool"));
  kestra::ui::QtPrompter prompter;
  kestra::ui::SetActivePrompter(&prompter);

  // Created first, so it is the application's main window; closing it (after
  // its exit question) ends the loop and the program.
  kestra::ui::terminal::TMainForm mainForm(kestra::link::RealLinkIo(printerLink));
  kestra::app::ApplyReceivePaneLimit(mainForm, std::getenv("KESTRA_RECEIVE_PANE_MB"));
  kestra::app::CreateHiddenDialogs(mainForm);
  kestra::app::ConnectAppDialogs(mainForm);
  if (kestra::app::ServiceItemsWanted(arguments)) kestra::app::ShowServiceItems(mainForm);
  mainForm.show();
  return QApplication::exec();
}
