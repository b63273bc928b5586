// The send pages: moves between the twenty pages, the hex view switch,
// control-character insertion, page files and the clipboard. The rules are in
// page_rules.h; these handlers carry their outcomes to the controls.
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

#include "ui/common/prompter.h"
#include "ui/common/translate.h"
#include "ui/terminal/main_form.h"
#include "ui/terminal/page_files.h"
#include "ui/terminal/terminal_texts.h"

namespace kestra::ui::terminal {

namespace {

// Builds the request that opening and saving page files share: the terminal's file filter, with
// its first entry chosen; later a choice of index 0 is passed to ApplyTxtRule as true.
ui::FileChoiceRequest PageFileRequest() {
  ui::FileChoiceRequest request;
  request.filter = ui::Tr("Terminal", texts::kFileFilter);
  request.filterIndex = 0;
  return request;
}

// Turns the chosen name into the local 8-bit file-name encoding through QFile::encodeName, so
// ReadWholeFile and WriteWholeFile get a std::string path.
std::string LocalPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace

// Each caller passes its own pair of texts: kGroupTooLong picks the first, and any other refusal
// picks the second.
void TMainForm::ShowHexRefusal(HexCheck refusal, const char* groupTooLong, const char* illegal) {
  ShowTitledMessage(
      ui::Tr("Terminal", refusal == HexCheck::kGroupTooLong ? groupTooLong : illegal));
}

void TMainForm::ShowPageMove(const PageMove& move) {
  SetSendEditorBytes(move.editorText);
  pageNumberLabel->setText(PageLabelText(pages_.CurrentPage));
  // The page buttons follow the page: none back from the first, none on from
  // the last (FormCreate starts on the first with only "后一页" enabled).
  const bool hasPrevious = pages_.CurrentPage > 0;
  // With twenty pages the index runs from 0 to 19, so at 19 hasNext is false and both forward
  // controls go grey.
  const bool hasNext = pages_.CurrentPage < kPageCount - 1;
  previousPageAction->setEnabled(hasPrevious);
  previousPageTool->setEnabled(hasPrevious);
  nextPageAction->setEnabled(hasNext);
  nextPageTool->setEnabled(hasNext);
}

// A refusal means the editor's hex text cannot become bytes, so the page stays where it is; a move
// that does not happen returns quietly. Only the forward move gives focus back to the editor.
void TMainForm::m_newClick() {
  const PageMove move = NextPage(pages_, SendEditorBytes(), sendHexViewCheck->isChecked());
  if (move.refusal != HexCheck::kOk) {
    ShowHexRefusal(move.refusal, texts::kMoveGroupTooLong, texts::kMoveIllegal);
    return;
  }
  if (!move.moved) return;
  ShowPageMove(move);
  sendEditor->setFocus();
}

void TMainForm::N5Click() {
  const PageMove move = PreviousPage(pages_, SendEditorBytes(), sendHexViewCheck->isChecked());
  if (move.refusal != HexCheck::kOk) {
    ShowHexRefusal(move.refusal, texts::kMoveGroupTooLong, texts::kMoveIllegal);
    return;
  }
  if (!move.moved) return;
  ShowPageMove(move);
}

void TMainForm::Cb_ShowHexClick() {
  const bool ticked = sendHexViewCheck->isChecked();
  if (pages_.HexToggleGuard == 1) {
    // Our own re-tick after a refusal: no need to read the editor at all.
    ToggleHexView(pages_, {}, ticked);
    return;
  }
  // kIgnored and kEmpty leave the editor's text as it is; kConverted rewrites it in the new view
  // and puts the caret at the end.
  const ToggleOutcome outcome = ToggleHexView(pages_, SendEditorBytes(), ticked);
  switch (outcome.kind) {
    case ToggleOutcome::kIgnored:
    case ToggleOutcome::kEmpty:
      return;
    case ToggleOutcome::kConverted:
      SetSendEditorBytes(outcome.editorText);
      MoveCaretToEnd(sendEditor);
      return;
    case ToggleOutcome::kRefused:
      // Putting the tick back keeps the editor in hex view with its text untouched.
      ShowHexRefusal(outcome.refusal, texts::kToggleGroupTooLong, texts::kToggleIllegal);
      // The guard is set: the change this causes is recognised and ignored.
      sendHexViewCheck->setChecked(true);
      return;
  }
}

void TMainForm::m_openClick() {
  const std::optional<ui::FileChoice> choice =
      ui::ActivePrompter().ChooseFileToOpen(PageFileRequest());
  // A cancelled dialog, an empty name or a file that is gone by now ends the open with no message.
  if (!choice || choice->path.isEmpty() || !QFileInfo::exists(choice->path)) return;
  const FileOutcome read = ReadWholeFile(LocalPath(choice->path));
  if (!read.ok) {
    ShowTitledMessage(ui::Tr("Terminal", texts::kFileNotRead)
                          .arg(choice->path, QString::fromStdString(read.reason)));
    return;
  }
  // The file's bytes replace the editor's text in the view now ticked; the remembered page file
  // name stays as it was.
  SetSendEditorBytes(PageBytesToEditorText(read.bytes, sendHexViewCheck->isChecked()));
}

void TMainForm::m_saveClick() {
  SavePage(false);
}

void TMainForm::m_saveAsClick() {
  SavePage(true);
}

void TMainForm::SavePage(bool saveAs) {
  // The text is checked before any dialog opens, so text that cannot become bytes never gets as
  // far as asking for a name.
  const PageBytes page = EditorTextToPageBytes(SendEditorBytes(), sendHexViewCheck->isChecked());
  if (page.check != HexCheck::kOk) {
    ShowHexRefusal(page.check, saveAs ? texts::kSaveAsGroupTooLong : texts::kSaveGroupTooLong,
                   texts::kSaveIllegal);
    return;
  }
  QString path = QString::fromStdString(pages_.PageFileName);
  if (saveAs || path.isEmpty()) {
    const std::optional<ui::FileChoice> choice =
        ui::ActivePrompter().ChooseFileToSave(PageFileRequest());
    if (!choice || choice->path.isEmpty()) return;
    // The txt rule is told whether the first filter entry was the one chosen.
    path =
        QString::fromStdString(ApplyTxtRule(choice->path.toStdString(), choice->filterIndex == 0));
    // Save as writes this once; Save keeps the name until the page is left.
    if (!saveAs) pages_.PageFileName = path.toStdString();
  }
  // The result is not used here, because WriteFileReporting has already shown any failure.
  WriteFileReporting(path, page.bytes);
}

// Shows the path and the reason when the write fails, and returns whether it succeeded.
bool TMainForm::WriteFileReporting(const QString& path, const std::string& bytes) {
  const FileOutcome written = WriteWholeFile(LocalPath(path), bytes);
  if (!written.ok) {
    ShowTitledMessage(
        ui::Tr("Terminal", texts::kFileNotSaved).arg(path, QString::fromStdString(written.reason)));
  }
  return written.ok;
}

// Each control character goes in at the caret, written the way the current view shows it.
void TMainForm::BtSOHClick() {
  InsertIntoSendEditor(ControlCharText(ControlChar::kSoh, sendHexViewCheck->isChecked()));
}

void TMainForm::BtSTXClick() {
  InsertIntoSendEditor(ControlCharText(ControlChar::kStx, sendHexViewCheck->isChecked()));
}

void TMainForm::CR1Click() {
  InsertIntoSendEditor(ControlCharText(ControlChar::kCr, sendHexViewCheck->isChecked()));
}

void TMainForm::InsertIntoSendEditor(const std::string& text) {
  // fromLatin1 maps each byte to one character, so the bytes 0x80 to 0xFF stay one to one.
  sendEditor->InsertAtCaret(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  sendEditor->setFocus();
}

// Cut, copy and paste always act on the send editor, whichever control has the focus.
void TMainForm::m_cutClick() {
  sendEditor->cut();
}

void TMainForm::m_copyClick() {
  sendEditor->copy();
}

void TMainForm::m_pasteClick() {
  sendEditor->paste();
}

}  // namespace kestra::ui::terminal
