// The Prompter of the running program: QMessageBox and QFileDialog.
//
// Boxes are owned by the window the user is working in (the active modal
// dialog, else the active window), so they stay on top of it and block it.
// The windows' "desc|pattern" filters become Qt name filters; Windows' "*.*"
// means every file, so it becomes "*". The file dialog lists each filter by
// its description alone, as the windows write it ("Ini Files(*.ini)"), not
// followed by Qt's pattern a second time.
#pragma once

#include <QStringList>

class QFileDialog;

#include "ui/common/prompter.h"

namespace kestra::ui {

class QtPrompter final : public Prompter {
 public:
  void ShowMessage(const QString& caption, const QString& text, PromptIcon icon) override;
  bool AskOkCancel(const QString& caption, const QString& text, PromptIcon icon) override;
  std::optional<FileChoice> ChooseFileToOpen(const FileChoiceRequest& request) override;
  std::optional<FileChoice> ChooseFileToSave(const FileChoiceRequest& request) override;
};

// "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*" becomes
// {"文本文件(*.txt) (*.txt)", "所有文件(*.*) (*)"}: Qt reads the patterns from
// the last parentheses of each entry. A pair without a pattern matches every file.
QStringList QtNameFilters(const QString& filter);

// Sets up a file dialog for a request: caption, folder, filters, default
// extension, and open or save.
void PrepareFileDialog(QFileDialog& dialog, const FileChoiceRequest& request, bool save);

// The index of the filter selected in a dialog set up that way (0 when none).
int SelectedFilterIndex(const QFileDialog& dialog);

}  // namespace kestra::ui
