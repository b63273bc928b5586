// The receive pane: showing and hiding it with its worker, its hex view,
// clearing and saving it, the limit on what it holds, and the pause and
// resume of the receive worker around every synchronous talk with the printer.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>

#include "link/link.h"
#include "ui/common/prompter.h"
#include "ui/common/translate.h"
#include "ui/terminal/main_form.h"
#include "ui/terminal/receive_find_bar.h"
#include "ui/terminal/receive_pacer.h"
#include "ui/terminal/terminal_texts.h"

namespace kestra::ui::terminal {

void TMainForm::PauseReceiving(int waitMs) {
  if (!workers_->ReceivePaneShown) return;
  // The worker ends after its current sleep and read; the wait lets that
  // last read finish before the caller uses the link.
  workers_->ReceiveRunning = false;
  Wait(waitMs);
}

void TMainForm::ResumeReceiving() {
  // Set before the worker starts: a worker that finds it false ends at once.
  workers_->ReceiveRunning = true;
  if (workers_->ReceivePaneShown) workers_->StartReceiveWorker();
}

void TMainForm::FlushReceived() {
  workers_->FlushReceived();
}

void TMainForm::BT_rwModeClick() {
  workers_->ReceiveRunning = true;
  Wait(100);
  ApplyShownLayout();
  workers_->ReceivePaneShown = true;
  Wait(200);
  workers_->StartReceiveWorker();
  ClearReceivePane();
  if (PrinterLink().IsOpen()) showReceivePaneTool->setVisible(false);
  hideReceivePaneTool->setVisible(true);
  showReceivePaneAction->setChecked(true);
}

void TMainForm::m_commonModeClick() {
  if (showReceivePaneAction->isChecked()) {
    ApplyHiddenLayout();
    // A link that reads replies keeps its switch to show them again.
    if (link::CarriesLikeSerial(PrinterLink().Kind()) && PrinterLink().IsOpen()) {
      showReceivePaneAction->setEnabled(true);
      hideReceivePaneTool->setEnabled(true);
    }
    workers_->ReceivePaneShown = false;
    workers_->ReceiveRunning = false;
    Wait(300);
    showReceivePaneAction->setChecked(false);
    showReceivePaneTool->setVisible(true);
    hideReceivePaneTool->setVisible(false);
  } else {
    // Showing it this way keeps what the pane held and does not wait.
    ApplyShownLayout();
    workers_->ReceivePaneShown = true;
    ResumeReceiving();
    showReceivePaneAction->setChecked(true);
    hideReceivePaneTool->setVisible(true);
    showReceivePaneTool->setVisible(false);
  }
}

bool TMainForm::ReceivePaneShown() const {
  return showReceivePaneAction->isChecked();
}

void TMainForm::ShowReceivePaneAtStart() {
  if (showReceivePaneAction->isChecked()) return;
  m_commonModeClick();
  showReceivePaneAction->setEnabled(true);
  hideReceivePaneTool->setEnabled(true);
}

void TMainForm::Cb_ShowHex1Click() {
  // The find bar's text changes notation before the pane's text does, so the
  // pane is searched for the same bytes in the view it gets.
  receiveFindBar->FollowView();
  std::string text = ReceivePaneBytesText();
  const bool wasEmpty = text.empty();
  if (!ConvertReceivePane(text, receiveHexViewCheck->isChecked())) return;
  if (wasEmpty && !receiveHexViewCheck->isChecked()) return;
  SetReceivePaneBytes(text);
  KeepReceivePaneWithinLimit();  // hex view takes three characters a byte
  MoveCaretToEnd(receiveEditor);
}

void TMainForm::Button9Click() {
  ClearReceivePane();
}

void TMainForm::B_ReceiveSaveClick() {
  const std::string bytes =
      ReceivePaneBytes(ReceivePaneBytesText(), receiveHexViewCheck->isChecked());
  ui::FileChoiceRequest request;
  request.filter = ui::Tr("Terminal", texts::kFileFilter);
  const std::optional<ui::FileChoice> choice = ui::ActivePrompter().ChooseFileToSave(request);
  if (!choice || choice->path.isEmpty()) return;
  // No name is remembered: every save of received data asks.
  WriteFileReporting(
      QString::fromStdString(ApplyTxtRule(choice->path.toStdString(), choice->filterIndex == 0)),
      bytes);
}

void TMainForm::InsertIntoReceivePane(const std::string& text) {
  // Older text first: the drain reads what came after the worker's batches.
  receivePacer_->ShowAll();
  ShowInReceivePane(EditorTextFromBytes(text));
}

std::size_t TMainForm::ReceiveBacklog() const {
  return receivePacer_->Pending();
}

void TMainForm::ShowInReceivePane(const QString& text) {
  // At the caret, in place of a selection, as the workers' display step says.
  // A cursor insert touches only the paragraph at the caret, and the editor
  // keeps paragraphs short, so a long session of replies costs the same per
  // chunk however much the pane already holds.
  // While the find bar shows a match, what arrives does not scroll the
  // view away from it.
  receiveFindBar->KeepingTheView([&] {
    receiveEditor->InsertAtCaret(text);
    KeepReceivePaneWithinLimit();
  });
}

void TMainForm::KeepReceivePaneWithinLimit() {
  if (receiveEditor->document()->characterCount() > receivePaneLimit_ &&
      receiveEditor->DropOldest(receivePaneLimit_ - receivePaneLimit_ / 8)) {
    StatusPanel[1]->setText(ui::Tr("Terminal", texts::kReceivePaneTrimmed));
  }
}

void TMainForm::SetReceivePaneLimit(qsizetype chars) {
  receivePaneLimit_ = std::max<qsizetype>(chars, 1);
}

void TMainForm::ClearReceivePane() {
  // What was received before the clearing goes with it, shown or not.
  receivePacer_->Discard();
  receiveEditor->clear();
  StatusPanel[1]->clear();
}

}  // namespace kestra::ui::terminal
