// The Qt prompter's filter translation, and the scripted prompter's
// strictness that every window test relies on.
#include "ui/common/qt_prompter.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>

#include "ui/support/scripted_prompter.h"

namespace kestra::ui {
namespace {

TEST(QtNameFilters, TranslatesTheWindowsFilterLists) {
  struct Case {
    const char* filter;
    QStringList expected;
  };
  const Case cases[] = {
      {"文本文件(*.txt)|*.txt|所有文件(*.*)|*.*",
       {QStringLiteral("文本文件(*.txt) (*.txt)"), QStringLiteral("所有文件(*.*) (*)")}},
      {"Ini Files(*.ini)|*.ini|All Files(*.*)|*.*",
       {QStringLiteral("Ini Files(*.ini) (*.ini)"), QStringLiteral("All Files(*.*) (*)")}},
      {"所有文件(*.*)|*.*", {QStringLiteral("所有文件(*.*) (*)")}},
      {"Labels|*.txt;*.prn", {QStringLiteral("Labels (*.txt *.prn)")}},
      {"No pattern", {QStringLiteral("No pattern (*)")}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QtNameFilters(QString::fromUtf8(c.filter)), c.expected) << c.filter;
  }
}

// The file dialog lists each filter by its description alone, as the
// windows write it, starts on the requested one, and tells which one the
// user chose (the save adds ".ini" by it).
TEST(QtFileDialog, ListsEachFilterOnceAsTheWindowsWriteIt) {
  struct Case {
    const char* filter;
    QStringList shown;
  };
  const Case cases[] = {
      {"文本文件(*.txt)|*.txt|所有文件(*.*)|*.*",
       {QStringLiteral("文本文件(*.txt)"), QStringLiteral("所有文件(*.*)")}},
      {"Ini Files(*.ini)|*.ini|All Files(*.*)|*.*",
       {QStringLiteral("Ini Files(*.ini)"), QStringLiteral("All Files(*.*)")}},
      {"Ini文件(*.ini)|*.ini|所有文件(*.*)|*.*",
       {QStringLiteral("Ini文件(*.ini)"), QStringLiteral("所有文件(*.*)")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    for (const bool save : {false, true}) {
      QFileDialog dialog;
      dialog.setOption(QFileDialog::DontUseNativeDialog);
      FileChoiceRequest request(QStringLiteral("设备配置"), QString::fromUtf8(c.filter));
      request.filterIndex = 1;
      PrepareFileDialog(dialog, request, save);
      auto* list = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      ASSERT_NE(list, nullptr);
      QStringList shown;
      for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
      EXPECT_EQ(shown, c.shown);
      EXPECT_EQ(list->currentIndex(), 1);
      EXPECT_EQ(SelectedFilterIndex(dialog), 1);
      list->setCurrentIndex(0);
      EXPECT_EQ(SelectedFilterIndex(dialog), 0);
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设备配置"));
    }
  }
}

TEST(ScriptedPrompter, IsInForceWhileItLivesAndRecordsEveryCall) {
  Prompter& before = ActivePrompter();
  {
    testing::ScriptedPrompter prompter;
    EXPECT_EQ(&ActivePrompter(), &prompter);
    prompter.AnswerCancel();
    prompter.ChooseFile(QStringLiteral("/tmp/a.txt"), 1);
    ActivePrompter().ShowError(QStringLiteral("发送"), QStringLiteral("有非法字符,不能打印"));
    EXPECT_FALSE(ActivePrompter().AskOkCancel(QStringLiteral("确认退出"), QStringLiteral("q?"),
                                              PromptIcon::Question));
    const auto file = ActivePrompter().ChooseFileToSave({QString(), QStringLiteral("a|*.a")});
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->path, QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(file->filterIndex, 1);
    ASSERT_EQ(prompter.Calls().size(), 3u);
    EXPECT_EQ(prompter.Calls()[0].icon, PromptIcon::Error);
    EXPECT_EQ(prompter.Calls()[2].kind, testing::PromptKind::SaveFile);
    EXPECT_EQ(prompter.Calls()[2].request.filter, QStringLiteral("a|*.a"));
    EXPECT_EQ(prompter.Texts(),
              (QStringList{QStringLiteral("有非法字符,不能打印"), QStringLiteral("q?")}));
  }
  EXPECT_EQ(&ActivePrompter(), &before);
}

TEST(Prompter, NoneInstalledShowsNothingAnswersCancelAndChoosesNoFile) {
  Prompter* previous = SetActivePrompter(nullptr);
  ActivePrompter().ShowError(QStringLiteral("发送"), QStringLiteral("x"));
  EXPECT_FALSE(ActivePrompter().AskOkCancel(QStringLiteral("确认退出"), QStringLiteral("q?"),
                                            PromptIcon::Question));
  EXPECT_FALSE(ActivePrompter().ChooseFileToOpen({QString(), QStringLiteral("a|*.a")}));
  EXPECT_FALSE(ActivePrompter().ChooseFileToSave({QString(), QStringLiteral("a|*.a")}));
  SetActivePrompter(previous);
}

TEST(ScriptedPrompter, FailsLoudlyOnAnythingUnscripted) {
  EXPECT_NONFATAL_FAILURE(
      {
        testing::ScriptedPrompter prompter;
        EXPECT_FALSE(
            prompter.AskOkCancel(QStringLiteral("c"), QStringLiteral("t"), PromptIcon::None));
      },
      "no scripted answer");
  EXPECT_NONFATAL_FAILURE(
      {
        testing::ScriptedPrompter prompter;
        prompter.AnswerOk();
        EXPECT_FALSE(prompter.ChooseFileToOpen({}).has_value());
      },
      "for a question");
  EXPECT_NONFATAL_FAILURE(
      {
        testing::ScriptedPrompter prompter;
        prompter.AnswerOk();
      },
      "never asked for");
}

}  // namespace
}  // namespace kestra::ui
