/*
 * Carries out the Prompter calls with real Qt boxes and dialogs, each run modally by exec() under
 * BoxOwner. Messages map the PromptIcon to a QMessageBox icon and reword their buttons. File
 * choices go through RunFileDialog, which prepares a QFileDialog from the request, runs it and
 * reads back the first selected path and the selected filter's index. QtNameFilters builds the
 * entries that PrepareFileDialog installs and SelectedFilterIndex later matches against, so their
 * wording must agree.
 */
#include "ui/common/qt_prompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace kestra::ui {
namespace {

// The active modal dialog comes first, so a box opened from inside a dialog stacks on that dialog.
// Both can be null, and then the box or dialog is made without a parent.
QWidget* BoxOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

QMessageBox::Icon BoxIcon(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Information:
      return QMessageBox::Information;
    case PromptIcon::Warning:
      return QMessageBox::Warning;
    case PromptIcon::Error:
      return QMessageBox::Critical;
    case PromptIcon::Question:
      return QMessageBox::Question;
    case PromptIcon::None:
      break;
  }
  // PromptIcon::None, and any value outside the enum, falls out of the switch to NoIcon.
  return QMessageBox::NoIcon;
}

// Buttons worded in the interface's language, whatever translation of Qt's
// own texts is loaded: Chinese as on a Chinese desktop, or English.
void WordButtons(QMessageBox& box) {
  if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
    ok->setText(QCoreApplication::translate("Common", "确定"));
  }
  if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) {
    cancel->setText(QCoreApplication::translate("Common", "取消"));
  }
}

// Returns nullopt both when the dialog is cancelled and when it is accepted with nothing selected.
// Otherwise only the first selected path is kept, along with the filter that was selected.
std::optional<FileChoice> RunFileDialog(const FileChoiceRequest& request, bool save) {
  QFileDialog dialog(BoxOwner());
  PrepareFileDialog(dialog, request, save);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  FileChoice choice;
  choice.path = chosen.front();
  choice.filterIndex = SelectedFilterIndex(dialog);
  return choice;
}

}  // namespace

int SelectedFilterIndex(const QFileDialog& dialog) {
  // Qt's own dialog names the selected filter by what it shows (the
  // description alone, as the details are hidden); a desktop's native dialog
  // by the whole filter.
  const QString selected = dialog.selectedNameFilter();
  const QStringList filters = dialog.nameFilters();
  for (qsizetype i = 0; i < filters.size(); ++i) {
    // Example: for the entry "Ini Files(*.ini) (*.ini)", Qt's dialog reports "Ini Files(*.ini)",
    // which matches by that text followed by " (". A native dialog reports the whole entry and
    // matches by equality. When nothing matches, the result is 0.
    if (filters[i] == selected || filters[i].startsWith(selected + QStringLiteral(" ("))) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

void PrepareFileDialog(QFileDialog& dialog, const FileChoiceRequest& request, bool save) {
  dialog.setWindowTitle(request.caption);
  if (!request.initialDir.isEmpty()) dialog.setDirectory(request.initialDir);
  const QStringList filters = QtNameFilters(request.filter);
  if (!filters.isEmpty()) {
    // The descriptions already name their patterns; Qt's own copy of the
    // pattern after them would show it twice.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    // A negative or too large index selects nothing here and leaves Qt's own default selection.
    if (request.filterIndex >= 0 && request.filterIndex < filters.size()) {
      dialog.selectNameFilter(filters[request.filterIndex]);
    }
  }
  if (!request.defaultExt.isEmpty()) dialog.setDefaultSuffix(request.defaultExt);
  if (save) {
    // QFileDialog asks before overwriting an existing file unless told not to.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
}

void QtPrompter::ShowMessage(const QString& caption, const QString& text, PromptIcon icon) {
  QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::Ok, BoxOwner());
  WordButtons(box);
  box.exec();
}

bool QtPrompter::AskOkCancel(const QString& caption, const QString& text, PromptIcon icon) {
  QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::Ok | QMessageBox::Cancel, BoxOwner());
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Cancel);
  WordButtons(box);
  return box.exec() == QMessageBox::Ok;
}

std::optional<FileChoice> QtPrompter::ChooseFileToOpen(const FileChoiceRequest& request) {
  return RunFileDialog(request, false);
}

std::optional<FileChoice> QtPrompter::ChooseFileToSave(const FileChoiceRequest& request) {
  return RunFileDialog(request, true);
}

// Example: "A|*.a; *.b|All|*.*" splits into ["A", "*.a; *.b", "All", "*.*"]. Each pattern is
// trimmed and "*.*" becomes "*", which gives {"A (*.a *.b)", "All (*)"}.
QStringList QtNameFilters(const QString& filter) {
  QStringList result;
  if (filter.isEmpty()) return result;
  const QStringList parts = filter.split(QLatin1Char('|'));
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString description = parts[i];
    QStringList patterns;
    // With an odd number of parts, the last description has no pattern part and falls back to "*"
    // below.
    if (i + 1 < parts.size()) {
      for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
      }
    }
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    result << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                  QLatin1Char(')');
  }
  return result;
}

}  // namespace kestra::ui
