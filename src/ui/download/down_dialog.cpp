/*
 * Builds the download dialog's fixed layout and runs one transfer for each press. The browse
 * handler fills the read-only path and enables the download button. The download handler runs the
 * core transfer through the wait helper and hands every progress step back to the bar.
 * ReportOutcome turns the result into one prompter message and resets the controls. Across
 * presses, the dialog keeps only the link in linkIo_ and what the controls show.
 */
#include "ui/download/down_dialog.h"

#include <QFile>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cerrno>
#include <system_error>
#include <utility>

#include "link/link.h"
#include "ui/common/gui_hand_over.h"
#include "ui/common/gui_wait.h"
#include "ui/common/help_launcher.h"
#include "ui/common/prompter.h"
#include "ui/common/translate.h"
#include "ui/download/download_texts.h"

namespace kestra::ui::download {
namespace {

using link::DownloadOutcome;

// One of the dialog's own texts (download_texts.h) in the interface's language.
QString T(const char* text) {
  return ui::Tr("Download", text);
}

// Maps the errno in the core's result to the dialog's own reasons; ENOENT gives kReasonMissing,
// while an unlisted value such as ENOSPC falls back to the system's message for that number.
QString ReasonText(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
      return T(texts::kReasonMissing);
    case EACCES:
    case EPERM:
      return T(texts::kReasonNoPermission);
    case EISDIR:
      return T(texts::kReasonFolder);
    case EIO:
      return T(texts::kReasonIo);
    default:
      return QString::fromStdString(std::generic_category().message(errorNumber));
  }
}

}  // namespace

TDownDialog::TDownDialog(QWidget* parent, link::LinkIo linkIo)
    : QDialog(parent), linkIo_(std::move(linkIo)) {
  setObjectName(QStringLiteral("DownDialog"));
  setWindowTitle(T(texts::kCaption));
  // A fixed single border with only the close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(432, 116);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(12);
  setFont(font);

  fileEdit = new QLineEdit(this);
  fileEdit->setObjectName(QStringLiteral("EtDownFile"));
  fileEdit->setGeometry(16, 20, 312, 21);
  fileEdit->setReadOnly(true);
  // Read-only and disabled, so a path comes only from the browse handler.
  fileEdit->setEnabled(false);

  browseButton = new QPushButton(T(texts::kBrowse), this);
  browseButton->setObjectName(QStringLiteral("Button1"));
  browseButton->setGeometry(340, 18, 75, 25);
  downloadButton = new QPushButton(T(texts::kDownload), this);
  downloadButton->setObjectName(QStringLiteral("BtDownLoad"));
  downloadButton->setGeometry(340, 58, 75, 25);
  // Stays disabled until a file is chosen, so an empty path is never sent from here.
  downloadButton->setEnabled(false);

  progressBar = new QProgressBar(this);
  progressBar->setObjectName(QStringLiteral("ProcessBar"));
  // The bar fills the bottom 18 pixels of the fixed 116-pixel height, starting at y = 98.
  progressBar->setGeometry(0, 116 - 18, 432, 18);
  progressBar->setRange(0, 100);
  progressBar->setValue(0);
  progressBar->setTextVisible(false);

  connect(browseButton, &QPushButton::clicked, this, &TDownDialog::Button1Click);
  connect(downloadButton, &QPushButton::clicked, this, &TDownDialog::BtDownLoadClick);
}

void TDownDialog::Button1Click() {
  const std::optional<ui::FileChoice> choice =
      ui::ActivePrompter().ChooseFileToOpen(ui::FileChoiceRequest({}, T(texts::kFileFilter)));
  // A cancelled or empty choice leaves the earlier file and button state as they were.
  if (!choice || choice->path.isEmpty()) return;
  downloadButton->setEnabled(true);
  fileEdit->setText(choice->path);
}

void TDownDialog::BtDownLoadClick() {
  const QString path = fileEdit->text();
  // The path is converted to the local 8-bit file-name encoding before the core opens it.
  const std::string filePath = QFile::encodeName(path).toStdString();

  // The transfer runs off the GUI thread; the bar is set back on it, the
  // transfer waiting each time until the bar shows the new position.
  const link::HandOver handOver = ui::GuiHandOver();
  QProgressBar* bar = progressBar;
  link::DownloadObserver observer;
  observer.setBar = [handOver, bar](int position) {
    handOver([bar, position] { bar->setValue(position); });
  };
  const link::DownloadResult result =
      ui::RunWhileWaitingFor([&] { return link::DownloadFile(filePath, linkIo_, observer); });
  ReportOutcome(result, path);
}

void TDownDialog::ReportOutcome(const link::DownloadResult& result, const QString& path) {
  switch (result.outcome) {
    case DownloadOutcome::kNoLink:
      Message(ui::Tr("Common", texts::kPortNotOpen), true);
      return;
    case DownloadOutcome::kFileNotOpened:
      ui::ActivePrompter().ShowWarning(
          T(texts::kCaption), T(texts::kFileNotOpened).arg(path, ReasonText(result.errorNumber)));
      return;
    // An empty file clears the choice and disables the button, so the user must browse again.
    case DownloadOutcome::kEmptyFile:
      Message(T(texts::kNoFileChosen), false);
      downloadButton->setEnabled(false);
      fileEdit->clear();
      return;
    case DownloadOutcome::kWriteFailed:
      // A device that went away leaves nothing to retry here: the dialog
      // closes and the main window says the port was lost.
      if (linkIo_.link->DeviceLost()) {
        progressBar->setValue(0);
        reject();
        return;
      }
      Message(T(texts::kWriteFailed), false);
      break;
    case DownloadOutcome::kFileEndedEarly:
      // A nonzero errno means reading failed; zero means the file shrank: with fileSize 4096 and
      // bytesSent 2048, those fill %2 and %3.
      if (result.errorNumber != 0) {
        ui::ActivePrompter().ShowWarning(
            T(texts::kCaption),
            T(texts::kFileReadFailed).arg(path, ReasonText(result.errorNumber)));
      } else {
        ui::ActivePrompter().ShowWarning(
            T(texts::kCaption),
            T(texts::kFileEndedEarly).arg(path).arg(result.fileSize).arg(result.bytesSent));
      }
      break;
    case DownloadOutcome::kDoneLinkClosed:
      Message(T(texts::kDoneReconnect), true);
      break;
    case DownloadOutcome::kDoneLinkOpen:
      Message(T(texts::kDoneCarryOn), false);
      break;
  }
  // The bar stays where the transfer left it while the user reads the box.
  progressBar->setValue(0);
}

// Every message here carries the dialog's caption; the flag picks the information icon or none.
void TDownDialog::Message(const QString& text, bool informationIcon) {
  ui::ActivePrompter().ShowMessage(
      T(texts::kCaption), text,
      informationIcon ? ui::PromptIcon::Information : ui::PromptIcon::None);
}

void TDownDialog::keyPressEvent(QKeyEvent* event) {
  // F1 opens the help and still goes on as an unhandled key.
  if (ui::IsHelpKey(*event)) FormShortCut();
  QDialog::keyPressEvent(event);
}

void TDownDialog::FormShortCut() {
  ui::OpenHelpFile();
}

// The dialog lives on the stack, and exec blocks until it closes.
void ShowFileDownload(QWidget* parent, const link::LinkIo& linkIo) {
  TDownDialog dialog(parent, linkIo);
  dialog.exec();
}

}  // namespace kestra::ui::download
