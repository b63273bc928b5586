#include "ui/support/scripted_prompter.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QThread>

namespace kestra::ui::testing {
namespace {

const char* KindName(PromptKind kind) {
  switch (kind) {
    case PromptKind::Message:
      return "message box";
    case PromptKind::OkCancel:
      return "OK/Cancel question";
    case PromptKind::OpenFile:
      return "open dialog";
    case PromptKind::SaveFile:
      return "save dialog";
  }
  return "?";
}

const char* IconName(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::None:
      return "no icon";
    case PromptIcon::Information:
      return "information";
    case PromptIcon::Warning:
      return "warning";
    case PromptIcon::Error:
      return "error";
    case PromptIcon::Question:
      return "question";
  }
  return "?";
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const PromptCall& call) {
  out << KindName(call.kind) << " \"" << call.caption.toStdString() << "\"";
  if (call.kind == PromptKind::OpenFile || call.kind == PromptKind::SaveFile) {
    return out << " filter \"" << call.request.filter.toStdString() << "\"";
  }
  return out << ": \"" << call.text.toStdString() << "\" (" << IconName(call.icon) << ")";
}

ScriptedPrompter::ScriptedPrompter() : previous_(SetActivePrompter(this)) {}

ScriptedPrompter::~ScriptedPrompter() {
  SetActivePrompter(previous_);
  if (!script_.empty()) {
    ADD_FAILURE() << script_.size() << " scripted answer(s) were never asked for";
  }
}

void ScriptedPrompter::AnswerOk() {
  script_.push_back({false, true, {}});
}
void ScriptedPrompter::AnswerCancel() {
  script_.push_back({false, false, {}});
}
void ScriptedPrompter::ChooseFile(const QString& path, int filterIndex) {
  script_.push_back({true, true, {path, filterIndex}});
}
void ScriptedPrompter::CancelFileDialog() {
  script_.push_back({true, false, {}});
}

QStringList ScriptedPrompter::Texts() const {
  QStringList texts;
  for (const PromptCall& call : calls_) {
    if (call.kind == PromptKind::Message || call.kind == PromptKind::OkCancel) texts << call.text;
  }
  return texts;
}

void ScriptedPrompter::Record(const PromptCall& call) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() != app->thread()) {
    ADD_FAILURE() << "prompted off the GUI thread: " << call;
  }
  calls_.push_back(call);
}

std::optional<ScriptedPrompter::Answer> ScriptedPrompter::Next(const PromptCall& call,
                                                               bool wantFile) {
  if (script_.empty()) {
    ADD_FAILURE() << "no scripted answer for " << call;
    return std::nullopt;
  }
  Answer answer = script_.front();
  script_.pop_front();
  if (answer.isFile != wantFile) {
    ADD_FAILURE() << "the next scripted answer is for a "
                  << (answer.isFile ? "file dialog" : "question") << ", but asked " << call;
    return std::nullopt;
  }
  return answer;
}

void ScriptedPrompter::ShowMessage(const QString& caption, const QString& text, PromptIcon icon) {
  Record({PromptKind::Message, caption, text, icon, {}});
}

bool ScriptedPrompter::AskOkCancel(const QString& caption, const QString& text, PromptIcon icon) {
  const PromptCall call{PromptKind::OkCancel, caption, text, icon, {}};
  Record(call);
  const std::optional<Answer> answer = Next(call, false);
  return answer && answer->accept;
}

std::optional<FileChoice> ScriptedPrompter::AnswerFile(const PromptCall& call) {
  Record(call);
  const std::optional<Answer> answer = Next(call, true);
  if (!answer || !answer->accept) return std::nullopt;
  return answer->file;
}

std::optional<FileChoice> ScriptedPrompter::ChooseFileToOpen(const FileChoiceRequest& request) {
  return AnswerFile({PromptKind::OpenFile, request.caption, {}, PromptIcon::None, request});
}

std::optional<FileChoice> ScriptedPrompter::ChooseFileToSave(const FileChoiceRequest& request) {
  return AnswerFile({PromptKind::SaveFile, request.caption, {}, PromptIcon::None, request});
}

}  // namespace kestra::ui::testing
