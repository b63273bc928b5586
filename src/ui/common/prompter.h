// Every message box and file dialog of the program goes through one Prompter.
//
// The windows never construct a QMessageBox or QFileDialog themselves: they
// ask ActivePrompter(), which the program's start sets to the Qt
// implementation (qt_prompter.h) and the tests to a scripted fake, so that no
// test ever shows a real modal box (one would wait for a click that never
// comes).
//
// Captions and texts are passed exactly as the windows word them. File
// filters are written the way the windows list them, description and pattern
// pairs joined by '|': "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*". Filter
// indexes count from 0 (the first pair).
#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace kestra::ui {

enum class PromptIcon { None, Information, Warning, Error, Question };

struct FileChoiceRequest {
  FileChoiceRequest() = default;
  FileChoiceRequest(QString caption, QString filter)
      : caption(std::move(caption)), filter(std::move(filter)) {}

  QString caption;      // empty: the toolkit's own title
  QString filter;       // "desc|pattern|desc|pattern"
  int filterIndex = 0;  // the filter selected when the dialog opens
  QString initialDir;   // empty: the current folder
  QString defaultExt;   // without the dot; empty: none added
};

struct FileChoice {
  QString path;
  int filterIndex = 0;  // the filter the user had selected
};

class Prompter {
 public:
  virtual ~Prompter() = default;

  // A modal box with one OK button.
  virtual void ShowMessage(const QString& caption, const QString& text, PromptIcon icon) = 0;
  // A modal box with OK and Cancel; true when the user chose OK.
  virtual bool AskOkCancel(const QString& caption, const QString& text, PromptIcon icon) = 0;
  // The open dialog accepts only an existing file; the save dialog asks before
  // overwriting one. Empty when the user cancelled.
  virtual std::optional<FileChoice> ChooseFileToOpen(const FileChoiceRequest& request) = 0;
  virtual std::optional<FileChoice> ChooseFileToSave(const FileChoiceRequest& request) = 0;

  void ShowPlain(const QString& caption, const QString& text) {
    ShowMessage(caption, text, PromptIcon::None);
  }
  void ShowInformation(const QString& caption, const QString& text) {
    ShowMessage(caption, text, PromptIcon::Information);
  }
  void ShowWarning(const QString& caption, const QString& text) {
    ShowMessage(caption, text, PromptIcon::Warning);
  }
  void ShowError(const QString& caption, const QString& text) {
    ShowMessage(caption, text, PromptIcon::Error);
  }
};

// The prompter in force. Before one is installed: one that shows nothing,
// answers Cancel and chooses no file.
Prompter& ActivePrompter();
// Puts prompter in force (nullptr: none) and returns the one that was in
// force before, or nullptr.
Prompter* SetActivePrompter(Prompter* prompter);

}  // namespace kestra::ui
