// A Prompter for window tests: it records every box and file dialog the
// windows ask for and answers from a script, never showing anything.
//
//   ScriptedPrompter prompter;            // in force until it goes out of scope
//   prompter.AnswerCancel();              // the next OK/Cancel question
//   prompter.ChooseFile(dir + "/a.txt");  // the next open or save dialog
//   Controls(form).exitAction->trigger();
//   EXPECT_EQ(prompter.Calls().at(0).caption, "确认退出");
//
// A question or file dialog with no scripted answer, or with an answer of the
// other kind, fails the test and is answered Cancel. Answers left unused when
// the prompter goes away fail the test too. Prompting from any thread but the
// GUI thread fails the test (a real box there would crash Qt).
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <ostream>
#include <vector>

#include "ui/common/prompter.h"

namespace kestra::ui::testing {

enum class PromptKind { Message, OkCancel, OpenFile, SaveFile };

struct PromptCall {
  PromptKind kind = PromptKind::Message;
  QString caption;
  QString text;  // empty for file dialogs
  PromptIcon icon = PromptIcon::None;
  FileChoiceRequest request;  // file dialogs only
};

std::ostream& operator<<(std::ostream& out, const PromptCall& call);

class ScriptedPrompter final : public Prompter {
 public:
  ScriptedPrompter();
  ~ScriptedPrompter() override;
  ScriptedPrompter(const ScriptedPrompter&) = delete;
  ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

  // The script, answered in order.
  void AnswerOk();
  void AnswerCancel();
  void ChooseFile(const QString& path, int filterIndex = 0);
  void CancelFileDialog();
  bool ScriptUsedUp() const { return script_.empty(); }

  // The record.
  const std::vector<PromptCall>& Calls() const { return calls_; }
  // The texts of the message boxes and questions, in order.
  QStringList Texts() const;
  void ClearCalls() { calls_.clear(); }

  void ShowMessage(const QString& caption, const QString& text, PromptIcon icon) override;
  bool AskOkCancel(const QString& caption, const QString& text, PromptIcon icon) override;
  std::optional<FileChoice> ChooseFileToOpen(const FileChoiceRequest& request) override;
  std::optional<FileChoice> ChooseFileToSave(const FileChoiceRequest& request) override;

 private:
  struct Answer {
    bool isFile = false;
    bool accept = false;  // OK, or a file chosen
    FileChoice file;
  };

  void Record(const PromptCall& call);
  std::optional<Answer> Next(const PromptCall& call, bool wantFile);
  std::optional<FileChoice> AnswerFile(const PromptCall& call);

  std::deque<Answer> script_;
  std::vector<PromptCall> calls_;
  Prompter* previous_;
};

}  // namespace kestra::ui::testing
