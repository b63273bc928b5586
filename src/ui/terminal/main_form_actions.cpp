// The window's actions on the link: Send, the steps around the dialogs that
// talk to the printer (port settings, device configuration, file download,
// device test), help, About, and closing the window with the link.
#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>

#include "link/port_open.h"
#include "protocol/exchange.h"
#include "ui/common/gui_wait.h"
#include "ui/common/help_launcher.h"
#include "ui/common/port_shown_name.h"
#include "ui/common/prompter.h"
#include "ui/common/translate.h"
#include "ui/terminal/main_form.h"
#include "ui/terminal/terminal_texts.h"

namespace kestra::ui::terminal {

void TMainForm::RunDialog(const std::function<void()>& dialog) {
  const LinkBusy busy(linkBusy_);
  if (dialog) dialog();
}

void TMainForm::ShowTitledMessage(const QString& text) {
  ShowMessage(ui::Tr("Common", texts::kWindowTitle), text);
}

void TMainForm::ShowMessage(const QString& caption, const QString& text) {
  ui::ActivePrompter().ShowMessage(caption, text, ui::PromptIcon::None);
}

void TMainForm::Wait(int ms) {
  ui::WaitMs(ms);
}

void TMainForm::GroupPrinterActions() {
  printerActions_ = new QActionGroup(this);
  printerActions_->setObjectName(QStringLiteral("PrinterActions"));
  printerActions_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
  for (QAction* action :
       {portSettingsAction, portSettingsTool, resetAction, selfTestAction, upgradeAction,
        deviceConfigAction, deviceConfigTool, downloadAction, downloadTool, versionAction,
        fontListAction, graphicsListAction, clearFontsAction, deviceTestAction}) {
    printerActions_->addAction(action);
  }
}

void TMainForm::LockPrinterActions(bool locked) {
  // A disabled group or tool bar keeps what each member was told meanwhile
  // and gives it back when enabled again.
  printerActions_->setEnabled(!locked);
  printerCommandBar->setEnabled(!locked);  // reset, self-test, version, font and graphics lists
}

bool TMainForm::PrinterActionsLocked() const {
  return !printerActions_->isEnabled();
}

void TMainForm::m_sendClick() {
  if (!PrinterLink().IsOpen()) {
    ShowMessage(ui::Tr("Terminal", texts::kSendCaption), ui::Tr("Common", texts::kPortNotOpen));
    return;
  }
  // One send at a time: while one runs, a second request is dropped quietly
  // (sendTool is disabled meanwhile; the menu item is not).
  const bool started = workers_->StartSend();
  // Locked before anything else can run on this thread; the worker unlocks
  // them through its last hand-over.
  if (started) LockPrinterActions(true);
  if (started && sendEditor->IsEmpty()) {
    ShowMessage(ui::Tr("Terminal", texts::kSendCaption), ui::Tr("Terminal", texts::kNothingToSend));
  }
}

void TMainForm::ReportSendProblem(link::SendProblem problem) {
  // Marked in "Link", where the send worker words it.
  const QString text = ui::Tr("Link", std::string(link::SendProblemText(problem)).c_str());
  if (problem == link::SendProblem::WriteFailed) {
    // The send has stopped at its first failed byte; a device that went away
    // is said as such instead.
    if (CloseLostLink()) return;
    ShowTitledMessage(text);
  } else {
    ui::ActivePrompter().ShowError(ui::Tr("Terminal", texts::kSendCaption), text);
  }
}

void TMainForm::m_portSetClick() {
  // A choice made in the dialog replaces the wait for a lost port.
  StopAwaitingPort();
  const LinkBusy busy(linkBusy_);
  PauseReceiving(100);
  RunDialog(Dialogs.portSettings);
  if (workers_->ReceivePaneShown) ResumeReceiving();
  // An API-mode USB link cannot share its pipe with the receive worker.
  if (PrinterLink().Kind() == link::kPortUsbApi && showReceivePaneAction->isChecked()) {
    m_commonModeClick();
  }
}

bool TMainForm::PrinterSpeaksLegacyLanguage() {
  // Only a serial link (or a network printer, which speaks on its connection
  // what it speaks on its serial port) that passed the link test at open is
  // asked; a failed write or another reply quietly means the full dialog.
  const link::LinkStatus state = PrinterLink().Status();
  if (!link::CarriesLikeSerial(state.kind) || !state.verifiedOnOpen) return false;
  protocol::Exchange query = protocol::VersionExchange();
  query.writeTimeoutMs = PrinterLink().LimitInForce();  // this query runs with the limit last set
  query.flushFirst = false;      // m_deviceSetClick has just drained the line
  const protocol::ExchangeResult result = ExchangeKeepingWindowAlive(query);
  return result.written && protocol::IsLegacyVersionReply(result.reply);
}

void TMainForm::m_deviceSetClick() {
  const LinkBusy busy(linkBusy_);
  if (!PrinterLink().IsOpen()) {
    ShowMessage(ui::Tr("Terminal", texts::kDeviceSetCaption),
                ui::Tr("Common", texts::kPortNotOpen));
    return;
  }
  PauseReceiving(300);
  FlushReceived();
  const bool legacy = PrinterSpeaksLegacyLanguage();
  // A device pulled out under the version query leaves nothing to configure.
  if (!PrinterLink().DeviceLost()) {
    RunDialog(legacy ? Dialogs.legacyDeviceConfiguration : Dialogs.deviceConfiguration);
  }
  ResumeReceiving();
  // The dialog closes itself when the device went away under one of its
  // exchanges, and leaves saying so to this window.
  CloseLostLink();
  // Whatever the dialog's exchanges left in the pane is not the user's data.
  ClearReceivePane();
  Wait(100);
}

void TMainForm::m_downFileClick() {
  const LinkBusy busy(linkBusy_);
  if (!PrinterLink().IsOpen()) {
    ShowMessage(ui::Tr("Terminal", texts::kDownloadCaption), ui::Tr("Common", texts::kPortNotOpen));
    return;
  }
  PauseReceiving(0);
  RunDialog(Dialogs.fileDownload);
  ResumeReceiving();
  CloseLostLink();
}

void TMainForm::DeviceClick() {
  const LinkBusy busy(linkBusy_);
  PauseReceiving(300);
  FlushReceived();
  RunDialog(Dialogs.deviceTest);
  ResumeReceiving();
}

void TMainForm::m_helpClick() {
  ui::OpenHelpFile();
}

void TMainForm::m_aboutClick() {
  RunDialog(Dialogs.about);
}

void TMainForm::m_optionClick() {
  RunDialog(Dialogs.options);
}

void TMainForm::m_exitClick() {
  close();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (closeConfirmed_ || FormCloseQuery()) {
    // Said once, however often the close is asked for after the answer.
    if (!closeConfirmed_) emit closing();
    closeConfirmed_ = true;
    event->accept();
  } else {
    event->ignore();
  }
}

bool TMainForm::FormCloseQuery() {
  if (!ui::ActivePrompter().AskOkCancel(ui::Tr("Terminal", texts::kExitCaption),
                                        ui::Tr("Terminal", texts::kExitQuestion),
                                        ui::PromptIcon::None)) {
    return false;
  }
  StopAwaitingPort();
  workers_->ReceiveRunning = false;
  workers_->SendActive = false;  // a running send skips its remaining bytes
  clockTimer->stop();
  // A worker may be waiting in a hand-over to this thread: serve it while
  // waiting for the workers to end, and only then close the link under them.
  workers_->WaitForAll([] { ui::WaitMs(10); });
  CloseLinkByKind();
  Wait(100);
  return true;
}

bool TMainForm::CloseLostLink() {
  link::Link& printer = PrinterLink();
  if (!printer.IsOpen() || !printer.DeviceLost()) return false;
  const QString name = ui::ShownPortName(printer.Status());
  // What the port was and how it was opened, taken before the close forgets
  // its handles: the window opens the same device again once it is back.
  const link::ReopenTarget target = link::CaptureReopenTarget(printer);
  // Closed before the box shows: while it is up, the clock and a receive
  // worker find no link to take down again, and the status bar already says
  // none is open.
  link::CloseCurrentLink(printer);
  ApplyPortOutcome(ui::Tr("Terminal", texts::kPortNamePanel), LinkReach::kOpenFailed);
  // Looked for from now on, while the box is up too: a technician who plugs
  // the printer back in before reading it finds the port open again.
  AwaitLostPort(target, name);
  ShowTitledMessage(ui::Tr("Terminal", texts::kPortLost).arg(name));
  return true;
}

void TMainForm::CloseLinkByKind() {
  // Whether or not a link is marked open: a half-opened one is closed too.
  link::CloseLinkOfItsKind(PrinterLink());
}

}  // namespace kestra::ui::terminal
