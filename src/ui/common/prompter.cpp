#include "ui/common/prompter.h"

namespace kestra::ui {

namespace {

// In force until the program's start (or a test) installs a prompter: a
// window must never block on a box that nobody chose how to show, so it shows
// nothing, answers Cancel and chooses no file.
class NoPrompter final : public Prompter {
 public:
  void ShowMessage(const QString&, const QString&, PromptIcon) override {}
  bool AskOkCancel(const QString&, const QString&, PromptIcon) override { return false; }
  std::optional<FileChoice> ChooseFileToOpen(const FileChoiceRequest&) override { return {}; }
  std::optional<FileChoice> ChooseFileToSave(const FileChoiceRequest&) override { return {}; }
};

Prompter* installedPrompter = nullptr;

}  // namespace

Prompter& ActivePrompter() {
  static NoPrompter noPrompter;
  return installedPrompter ? *installedPrompter : noPrompter;
}

Prompter* SetActivePrompter(Prompter* prompter) {
  Prompter* previous = installedPrompter;
  installedPrompter = prompter;
  return previous;
}

}  // namespace kestra::ui
