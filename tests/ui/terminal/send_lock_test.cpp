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
             form->portSettingsAction, form->portSettingsTool, form->resetAction,
             form->selfTestAction, form->upgradeAction, form->deviceConfigAction,
             form->deviceConfigTool, form->downloadAction, form->downloadTool, form->versionAction,
             form->fontListAction, form->graphicsListAction, form->clearFontsAction,
             form->deviceTestAction, form->resetButton, form->selfTestButton, form->versionButton,
             form->fontListButton, form->graphicsListButton}) {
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
  for (QAction* action : {form->versionAction, form->fontListAction, form->graphicsListAction}) {
    action->setEnabled(false);
  }
  form->versionButton->setEnabled(false);
  const std::map<QString, bool> before = EnabledStates();
  ASSERT_EQ(before.size(), 19u);

  std::string page;
  for (int i = 0; i < 400; ++i) page += "^XA^FO50,50^FDLabel line^FS\r\n";
  SetSendText(page);
  printer.SetSlowReading(16, 5ms);

  form->sendAction->trigger();
  ASSERT_TRUE(WaitFor([&] { return printer.Received().size() >= 64; }));
  ASSERT_TRUE(form->Workers().SendRunning()) << "the page went out before the checks";

  EXPECT_TRUE(form->PrinterActionsLocked());
  for (const auto& [name, control] : PrinterControls()) {
    EXPECT_FALSE(Enabled(control)) << name.toStdString() << " stays usable during a send";
  }
  // What a technician might press meanwhile goes nowhere.
  form->versionAction->trigger();
  form->resetAction->trigger();
  form->clearFontsAction->trigger();
  QTest::mouseClick(form->selfTestButton, Qt::LeftButton);
  QTest::mouseClick(form->fontListButton, Qt::LeftButton);
  // While locked, the port dialog's enabling is kept for later.
  form->fontListAction->setEnabled(true);

  ASSERT_TRUE(WaitFor([&] { return !form->Workers().SendRunning(); }, 60000));
  printer.SetSlowReading(0, 0ms);
  ASSERT_TRUE(printer.WaitForReceived(page.size(), 5s));

  EXPECT_EQ(printer.Received(), page) << "something was written between the page's bytes";
  EXPECT_TRUE(prompter.Calls().empty());
  EXPECT_FALSE(form->PrinterActionsLocked());
  std::map<QString, bool> expected = before;
  expected[form->fontListAction->objectName()] = true;
  EXPECT_EQ(EnabledStates(), expected);
}

}  // namespace
}  // namespace kestra::ui::terminal::testing
