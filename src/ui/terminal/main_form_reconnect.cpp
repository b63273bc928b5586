// Waiting for a lost port to come back. A technician who pulls a USB cable
// to reseat it, or whose printer restarts and drops its network connection,
// expects the window to pick the printer up again as soon as it is there,
// with the settings it had, rather than go through the port dialog each time.
//
// The window says once that the port was lost (CloseLostLink), then looks
// for the same device every kReconnectPollMs and opens it exactly as the
// port dialog's OK did (the link test included). What was running when the
// port went stays failed: nothing is sent again by itself, since a label
// printed twice costs more than one not printed. The receive pane keeps its
// text; when it was shown, receiving goes on once the port is back.
#include <QAction>
#include <QLabel>
#include <QTimer>
#include <chrono>
#include <future>

#include "link/port_open.h"
#include "ui/common/gui_wait.h"
#include "ui/common/port_shown_name.h"
#include "ui/common/translate.h"
#include "ui/terminal/main_form.h"
#include "ui/terminal/terminal_texts.h"

namespace kestra::ui::terminal {

void TMainForm::AwaitLostPort(const link::ReopenTarget& target, const QString& name) {
  // A look still running from an earlier wait was for another port.
  portLook_ = {};
  awaitedPort_ = target;
  awaitedPortName_ = name;
  // Nothing arrives on a closed port; the worker rests until it is back, so
  // it cannot take the link test's answer from under the reopen.
  workers_->ReceiveRunning = false;
  SetPortNameText(ui::Tr("Terminal", texts::kAwaitingPort).arg(name));
  stopReconnectAction->setVisible(true);
  stopReconnectAction->setEnabled(true);
  reconnectTimer->start();
}

void TMainForm::StopAwaitingPort() {
  if (!awaitedPort_) return;
  awaitedPort_.reset();
  reconnectTimer->stop();
  stopReconnectAction->setVisible(false);
  stopReconnectAction->setEnabled(false);
  // The status bar goes back to saying no port is open, unless one is (a
  // port opened meanwhile shows itself there already).
  if (!PrinterLink().IsOpen()) SetPortNameText(ui::Tr("Terminal", texts::kPortNamePanel));
}

void TMainForm::ActStopReconnectClick() {
  StopAwaitingPort();
  // The pane's worker goes back to waiting on the closed link, as it does
  // whenever no port is open, until the port dialog opens one.
  if (workers_->ReceivePaneShown) ResumeReceiving();
}

void TMainForm::ReconnectTimerTimer() {
  TryReopenLostPort();
}

void TMainForm::TryReopenLostPort() {
  if (!awaitedPort_) return;
  // An exchange, a dialog or a send of the window's own has the link now
  // (the clock fires inside their waits): look again at the next tick.
  if (linkBusy_ != 0 || workers_->SendRunning()) return;
  link::Link& printer = PrinterLink();
  if (printer.IsOpen()) {
    // Something else opened a port meanwhile; there is nothing to wait for.
    StopAwaitingPort();
    return;
  }
  const link::ReopenTarget target = *awaitedPort_;
  // Most looks find nothing, and none of them holds the GUI thread, so
  // typing in the send pages meanwhile loses no key.
  if (!LostPortMayBeBack(target)) return;
  const LinkBusy busy(linkBusy_);
  // The link test alone takes over a second: the window keeps painting
  // meanwhile but takes no input, as during the port dialog's open.
  const bool reopened = ui::RunWhileWaitingFor([&] { return link::TryReopen(printer, target); });
  if (!reopened) return;

  const QString name = awaitedPortName_;
  StopAwaitingPort();
  const link::LinkStatus state = printer.Status();
  // As the port dialog's OK shows a port it opened.
  ApplyPortOutcome(ui::PortPanelText(state), state.kind == link::kPortParallel
                                                 ? LinkReach::kWritesOnly
                                                 : LinkReach::kReadsReplies);
  StatusPanel[1]->setText(ui::Tr("Terminal", texts::kPortReconnected).arg(name));
  if (workers_->ReceivePaneShown) ResumeReceiving();
}

bool TMainForm::LostPortMayBeBack(const link::ReopenTarget& target) {
  if (!link::LookTakesTime(target)) return link::PortMayBeBack(target, PrinterLink().Backends());
  // A network printer that is off keeps a connect waiting for its whole
  // limit; on the GUI thread that would take every other second of input.
  if (!portLook_.valid()) {
    portLook_ = std::async(std::launch::async, [target, backends = PrinterLink().Backends()] {
      return link::PortMayBeBack(target, backends);
    });
    return false;
  }
  if (portLook_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  return portLook_.get();  // the next tick starts the next look
}

}  // namespace kestra::ui::terminal
