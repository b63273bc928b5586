#include "ui/common/prompter.h"

#include "ui/common/qt_prompter.h"

namespace kestra::ui {

namespace {
Prompter* installedPrompter = nullptr;
}  // namespace

Prompter& ActivePrompter() {
  static QtPrompter qtPrompter;
  return installedPrompter ? *installedPrompter : qtPrompter;
}

Prompter* SetActivePrompter(Prompter* prompter) {
  Prompter* previous = installedPrompter;
  installedPrompter = prompter;
  return previous;
}

}  // namespace kestra::ui
