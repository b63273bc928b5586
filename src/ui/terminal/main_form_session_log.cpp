// The session log of the Tools menu: a technician who meets a printer
// misbehaving starts it, repeats what went wrong and sends the file to a
// colleague. It is the protocol log kestra-cli and --log write, line for
// line, attached to the window's one link: its lines carry the port the
// link has open at each transfer, so a log that spans a change of port says
// which printer answered what.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include "link/link.h"
#include "ui/common/prompter.h"
#include "ui/common/translate.h"
#include "ui/terminal/main_form.h"
#include "ui/terminal/terminal_texts.h"

namespace kestra::ui::terminal {
namespace {

// Status panel 1 gives the log's panel this much while a log runs; what is
// left still holds panel 1's longest note.
constexpr int kSessionLogPanelWidth = 200;

}  // namespace

void TMainForm::m_commLogClick() {
  if (sessionLog_) {
    StopSessionLog();
    return;
  }
  // Checked by the click itself: it shows a running log only once one runs.
  sessionLogAction->setChecked(false);
  ui::FileChoiceRequest request(ui::Tr("Terminal", texts::kSessionLogCaption),
                                ui::Tr("Terminal", texts::kSessionLogFilter));
  request.defaultExt = QStringLiteral("log");
  const std::optional<ui::FileChoice> choice = ui::ActivePrompter().ChooseFileToSave(request);
  if (!choice || choice->path.isEmpty()) return;
  auto log = std::make_unique<protocol::ProtocolLog>(choice->path.toStdString());
  if (!log->Opened()) {
    ShowMessage(ui::Tr("Terminal", texts::kSessionLogCaption),
                ui::Tr("Terminal", texts::kSessionLogNotWritten)
                    .arg(choice->path, QString::fromStdString(log->Error())));
    return;
  }
  AdoptSessionLog(std::move(log), choice->path);
}

void TMainForm::AdoptSessionLog(std::unique_ptr<protocol::ProtocolLog> log, const QString& path) {
  if (!log) return;
  StopSessionLog();
  // Under an empty name: the lines follow the port the link has open.
  PrinterLink().AttachTransferLog(log.get());
  sessionLog_ = std::move(log);
  ShowSessionLogState(path);
}

void TMainForm::StopSessionLog() {
  if (!sessionLog_) return;
  // Returns once no worker is still handing a transfer to the log; closing
  // it then writes out every line it was given.
  PrinterLink().AttachTransferLog(nullptr);
  sessionLog_.reset();
  ShowSessionLogState(QString());
}

void TMainForm::ShowSessionLogState(const QString& path) {
  const bool running = sessionLog_ != nullptr;
  sessionLogAction->setChecked(running);
  sessionLogPanel->setVisible(running);
  StatusPanel[1]->setFixedWidth(running ? kNotePanelWidth - kSessionLogPanelWidth : kNotePanelWidth);
  if (!running) {
    sessionLogPanel->clear();
    sessionLogPanel->setToolTip(QString());
    return;
  }
  sessionLogPanel->setFixedWidth(kSessionLogPanelWidth);
  const QString shown = ui::Tr("Terminal", texts::kSessionLogPanel).arg(QFileInfo(path).fileName());
  sessionLogPanel->setText(sessionLogPanel->fontMetrics().elidedText(
      shown, Qt::ElideMiddle, kSessionLogPanelWidth - 2 * sessionLogPanel->frameWidth() - 4));
  sessionLogPanel->setToolTip(QDir::toNativeSeparators(path));
}

}  // namespace kestra::ui::terminal
