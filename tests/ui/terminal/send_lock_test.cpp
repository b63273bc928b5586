// While a send runs, nothing else reaches the printer: every action that
// would write to it outside the send is locked for the send's length and gets
// back the state the link's kind gave it when the send ends.
#include <QAction>
#include <QActionGroup>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <map>

#include "terminal_fixture.h"

namespace kestra::ui::terminal::testing {
namespace {

using namespace std::chrono_literals;

class SendLockTest : public PrinterTerminalTest {
 protected:
  // Every control that talks to the printer outside a send, by objectName.
  std::map<QString, QObject*> PrinterControls() {
    std::map<QString, QObject*> controls;
    for (QObject* control : std::initializer_list<QObject*>{
             Controls(*form).portSettingsAction, Controls(*form).portSettingsTool,
             Controls(*form).resetAction, Controls(*form).selfTestAction,
             Controls(*form).upgradeAction, Controls(*form).deviceConfigAction,
             Controls(*form).deviceConfigTool, Controls(*form).downloadAction,
             Controls(*form).downloadTool, Controls(*form).versionAction,
             Controls(*form).fontListAction, Controls(*form).graphicsListAction,
             Controls(*form).clearFontsAction, Controls(*form).deviceTestAction,
             Controls(*form).resetButton, Controls(*form).selfTestButton,
             Controls(*form).versionButton, Controls(*form).fontListButton,
             Controls(*form).graphicsListButton}) {
      controls[control->objectName()] = control;
    }
    return controls;
  }

  static bool Enabled(QObject* control) {
    if (auto* action = qobject_cast<QAction*>(control)) return action->isEnabled();
    return qobject_cast<QWidget*>(control)->isEnabled();
  }

  std::map<QString, bool> EnabledStates() {
    std::map<QString, bool> states;
    for (const auto& [name, control] : PrinterControls()) states[name] = Enabled(control);
    return states;
  }
};

TEST_F(SendLockTest, ASendLocksEveryPrinterActionAndOnlyThePageArrives) {
  // The link kind decided these before the send: a parallel-like state with
  // the reading commands off, so that unlocking must not simply enable all.
  for (QAction* action : {Controls(*form).versionAction, Controls(*form).fontListAction,
                          Controls(*form).graphicsListAction}) {
    action->setEnabled(false);
  }
  Controls(*form).versionButton->setEnabled(false);
  const std::map<QString, bool> before = EnabledStates();
  ASSERT_EQ(before.size(), 19u);

  std::string page;
  for (int i = 0; i < 400; ++i) page += "^XA^FO50,50^FDLabel line^FS\r\n";
  SetSendText(page);
  printer.SetSlowReading(16, 5ms);

  Controls(*form).sendAction->trigger();
  ASSERT_TRUE(WaitFor([&] { return printer.Received().size() >= 64; }));
  ASSERT_TRUE(form->Workers().SendRunning()) << "the page went out before the checks";

  EXPECT_TRUE(form->PrinterActionsLocked());
  for (const auto& [name, control] : PrinterControls()) {
    EXPECT_FALSE(Enabled(control)) << name.toStdString() << " stays usable during a send";
  }
  // What a technician might press meanwhile goes nowhere.
  Controls(*form).versionAction->trigger();
  Controls(*form).resetAction->trigger();
  Controls(*form).clearFontsAction->trigger();
  QTest::mouseClick(Controls(*form).selfTestButton, Qt::LeftButton);
  QTest::mouseClick(Controls(*form).fontListButton, Qt::LeftButton);
  // While locked, the port dialog's enabling is kept for later.
  Controls(*form).fontListAction->setEnabled(true);

  ASSERT_TRUE(WaitFor([&] { return !form->Workers().SendRunning(); }, 60000));
  printer.SetSlowReading(0, 0ms);
  ASSERT_TRUE(printer.WaitForReceived(page.size(), 5s));

  EXPECT_EQ(printer.Received(), page) << "something was written between the page's bytes";
  EXPECT_TRUE(prompter.Calls().empty());
  EXPECT_FALSE(form->PrinterActionsLocked());
  std::map<QString, bool> expected = before;
  expected[Controls(*form).fontListAction->objectName()] = true;
  EXPECT_EQ(EnabledStates(), expected);
}

}  // namespace
}  // namespace kestra::ui::terminal::testing
