// The Qt prompter's filter translation and its buttons' words, and the
// scripted prompter's strictness that every window test relies on.
#include "ui/common/qt_prompter.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <optional>

#include "app/interface_language.h"
#include "ui/support/language_under_test.h"
#include "ui/support/modal_dialog_driver.h"
#include "ui/support/scripted_prompter.h"

namespace kestra::ui {
namespace {

// Each description|pattern pair becomes one Qt filter "description (patterns)", so
// "Labels|*.txt;*.prn" gives "Labels (*.txt *.prn)". "*.*" becomes "*", a description with no
// pattern gets "(*)", and an empty string gives an empty list.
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
      // The English interface's, with a space before the pattern.
      {"Text files (*.txt)|*.txt|All files (*.*)|*.*",
       {QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*.*)")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    // Both the open and the save form are checked, since PrepareFileDialog takes the save flag and
    // must list the filters the same way in each.
    for (const bool save : {false, true}) {
      QFileDialog dialog;
      // The combo is looked up by its object name, which only Qt's widget-based dialog has, so the
      // native dialog is turned off.
      dialog.setOption(QFileDialog::DontUseNativeDialog);
      FileChoiceRequest request(QStringLiteral("设备配置"), QString::fromUtf8(c.filter));
      // The index counts from zero: 1 asks for the second pair, the all-files entry, and the combo
      // must start on it.
      request.filterIndex = 1;
      PrepareFileDialog(dialog, request, save);
      auto* list = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      ASSERT_NE(list, nullptr);
      QStringList shown;
      for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
      EXPECT_EQ(shown, c.shown);
      EXPECT_EQ(list->currentIndex(), 1);
      EXPECT_EQ(SelectedFilterIndex(dialog), 1);
      // Changing the combo must change what SelectedFilterIndex reads back, so it follows the
      // user's choice rather than echoing the request.
      list->setCurrentIndex(0);
      EXPECT_EQ(SelectedFilterIndex(dialog), 0);
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设备配置"));
    }
  }
}

// A question's buttons read in the interface's language, whatever Qt's own
// translation would call them.
TEST(QtPrompterButtons, AreWordedInTheInterfacesLanguage) {
  struct Case {
    bool english;
    const char* ok;
    const char* cancel;
  };
  const Case cases[] = {{false, "确定", "取消"}, {true, "OK", "Cancel"}};
  for (const Case& c : cases) {
    // A program run all in English has no Chinese to go back to.
    if (!c.english && testing::InEnglish()) continue;
    std::optional<app::InterfaceTranslation> english;
    // A translation is installed only when the run isn't already English; the optional holds it
    // for this iteration alone.
    if (c.english && !testing::InEnglish()) english.emplace(app::InterfaceLanguage::kEnglish);
    QtPrompter prompter;
    QAction ask;
    // The answer starts true, so the later EXPECT_FALSE shows that the Cancel click reached
    // AskOkCancel's result.
    bool answer = true;
    // AskOkCancel blocks in a modal box, so it is started through the action handed to
    // DriveModalDialog, which works the box while it is open.
    QObject::connect(&ask, &QAction::triggered, [&] {
      answer = prompter.AskOkCancel(QStringLiteral("c"), QStringLiteral("t"), PromptIcon::None);
    });
    QString ok;
    QString cancel;
    ASSERT_TRUE(testing::DriveModalDialog<QMessageBox>(ask, [&](QMessageBox& box) {
      ok = box.button(QMessageBox::Ok)->text();
      cancel = box.button(QMessageBox::Cancel)->text();
      box.button(QMessageBox::Cancel)->click();
    }));
    EXPECT_FALSE(answer);
    EXPECT_EQ(ok, QString::fromUtf8(c.ok));
    EXPECT_EQ(cancel, QString::fromUtf8(c.cancel));
  }
}

TEST(ScriptedPrompter, IsInForceWhileItLivesAndRecordsEveryCall) {
  Prompter& before = ActivePrompter();
  {
    // Constructing the scripted prompter makes it the active one, and leaving the block puts the
    // earlier one back.
    testing::ScriptedPrompter prompter;
    EXPECT_EQ(&ActivePrompter(), &prompter);
    // Answers are queued ahead: the cancel serves the question and the chosen file serves the
    // save, while the error needs no answer but is still recorded.
    prompter.AnswerCancel();
    prompter.ChooseFile(QStringLiteral("/tmp/a.txt"), 1);
    ActivePrompter().ShowError(QStringLiteral("发送"), QStringLiteral("有非法字符,不能打印"));
    EXPECT_FALSE(ActivePrompter().AskOkCancel(QStringLiteral("确认退出"), QStringLiteral("q?"),
                                              PromptIcon::Question));
    const auto file = ActivePrompter().ChooseFileToSave({QString(), QStringLiteral("a|*.a")});
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->path, QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(file->filterIndex, 1);
    // The three calls are the error, the question and the save, in order; Texts lists only the two
    // message texts.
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
  // SetActivePrompter returns the prompter it replaced, so the test can restore it; with none
  // installed, ActivePrompter still returns an object that shows nothing.
  Prompter* previous = SetActivePrompter(nullptr);
  ActivePrompter().ShowError(QStringLiteral("发送"), QStringLiteral("x"));
  EXPECT_FALSE(ActivePrompter().AskOkCancel(QStringLiteral("确认退出"), QStringLiteral("q?"),
                                            PromptIcon::Question));
  // The empty optional converts to false: no file was chosen.
  EXPECT_FALSE(ActivePrompter().ChooseFileToOpen({QString(), QStringLiteral("a|*.a")}));
  EXPECT_FALSE(ActivePrompter().ChooseFileToSave({QString(), QStringLiteral("a|*.a")}));
  SetActivePrompter(previous);
}

TEST(ScriptedPrompter, FailsLoudlyOnAnythingUnscripted) {
  // Each block must raise exactly one nonfatal failure containing the given words: a question with
  // nothing scripted, then a queued OK met by a file request.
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
  // A queued answer that is never used is reported when the prompter is destroyed at the end of
  // the block.
  EXPECT_NONFATAL_FAILURE(
      {
        testing::ScriptedPrompter prompter;
        prompter.AnswerOk();
      },
      "never asked for");
}

}  // namespace
}  // namespace kestra::ui
