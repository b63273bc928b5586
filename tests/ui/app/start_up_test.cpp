// The main window as start-up leaves it: "关于..." opens the About box over
// it, and Enter closes the box again.
#include "app/start_up.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "app/about_box.h"
#include "app/program_options.h"
#include "link/link_state.h"
#include "link/workers.h"
#include "ui/support/main_form_controls.h"
#include "ui/terminal/main_form.h"

namespace kestra::app {
namespace {

using ui::testing::Controls;

// The expected limits read the setting as a whole number after trimming blanks, multiplied by 1 <<
// 20: "8" gives 8388608 and " 256 " gives 256 << 20. Unset, empty, zero, negative and non-numeric
// settings keep the form's default, and so does an amount as large as "5000".
TEST(StartUp, ReceivePaneLimitComesFromItsSettingWhenThatIsAnAmount) {
  struct Case {
    const char* setting;
    qsizetype limit;
  };
  constexpr qsizetype kDefault = ui::terminal::TMainForm::kDefaultReceivePaneLimit;
  const Case cases[] = {
      {nullptr, kDefault},       {"8", qsizetype{8} << 20}, {" 256 ", qsizetype{256} << 20},
      {"1", qsizetype{1} << 20}, {"0", kDefault},           {"-3", kDefault},
      {"5000", kDefault},        {"lots", kDefault},        {"", kDefault},
  };
  link::Link printerLink;
  for (const Case& c : cases) {
    // A fresh form for each case, so a limit applied in an earlier case cannot carry over into the
    // next.
    ui::terminal::TMainForm mainForm(link::RealLinkIo(printerLink));
    ApplyReceivePaneLimit(mainForm, c.setting);
    // Streaming a null char pointer is not allowed, so an unset setting is named "(unset)" in the
    // failure message instead.
    EXPECT_EQ(mainForm.ReceivePaneLimit(), c.limit) << (c.setting ? c.setting : "(unset)");
  }
}

TEST(StartUp, AboutOpensTheAboutBoxModallyOverTheMainWindow) {
  link::Link printerLink;
  ui::terminal::TMainForm mainForm(link::RealLinkIo(printerLink));
  ConnectAppDialogs(mainForm);
  mainForm.show();

  QString caption;
  QWidget* owner = nullptr;
  bool modal = false;
  // The About box runs modally, so the trigger() call below does not return until the box has
  // closed. The checks therefore run from a timer queued beforehand, which the box's own event
  // loop fires 50 ms later.
  QTimer::singleShot(50, [&] {
    QWidget* shown = QApplication::activeModalWidget();
    auto* box = qobject_cast<TAboutBox*>(shown);
    if (box == nullptr) {
      ADD_FAILURE() << "no About box came up";
      // Closing whatever other modal widget came up ends its loop, so trigger() returns and the
      // test fails instead of hanging.
      if (shown != nullptr) shown->close();  // whatever it is, do not hang on it
      return;
    }
    caption = box->windowTitle();
    owner = box->parentWidget();
    modal = box->isModal();
    // Enter closes the box, and that is what lets the trigger() call below return.
    QTest::keyClick(box, Qt::Key_Return);
  });
  Controls(mainForm).aboutAction->trigger();  // returns once the box has closed
  EXPECT_EQ(caption, QStringLiteral("关于"));
  EXPECT_EQ(owner, &mainForm);
  EXPECT_TRUE(modal);
  // Once the box has closed, no modal widget may be left open.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  mainForm.hide();
}

TEST(StartUp, TheLogOptionNamesItsFileInEitherSpelling) {
  // An empty path means no log. "--log FILE" and "--log=FILE" name the same file, and a "--demo"
  // before either does not change the result.
  const std::pair<QStringList, std::string> cases[] = {
      {{}, ""},
      {{"--demo"}, ""},
      {{"--log", "wire.log"}, "wire.log"},
      {{"--demo", "--log=/tmp/w.log"}, "/tmp/w.log"},
  };
  for (const auto& [arguments, path] : cases) {
    const CommandLine commandLine = ParseCommandLine(arguments);
    // A falsy exitStatus means the start goes on; text is only printed as the failure message.
    EXPECT_FALSE(commandLine.exitStatus) << commandLine.text;
    EXPECT_EQ(commandLine.options.logPath, path);
  }
  // No file named: the start stops there, rather than running without the log.
  EXPECT_EQ(ParseCommandLine({"--log"}).exitStatus, kUsageErrorStatus);
}

}  // namespace
}  // namespace kestra::app
