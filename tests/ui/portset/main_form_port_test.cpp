// The port dialog opened from the real main window ("端口设置"), driven while
// it runs modally: what each outcome does to the window's status bar, its
// receive pane and its commands.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <functional>

#include "app/start_up.h"
#include "link/link_state.h"
#include "link/workers.h"
#include "sim/virtual_printer.h"
#include "support/fake_link_backends.h"
#include "support/own_link.h"
#include "ui/portset/set_port.h"
#include "ui/support/main_form_controls.h"
#include "ui/support/modal_dialog_driver.h"
#include "ui/support/scripted_prompter.h"
#include "ui/terminal/main_form.h"

namespace kestra::ui::portset {
namespace {

using ui::testing::Controls;

// The installed backends with the fakes' parallel and USB ones, on the real
// clock (the link test runs against the printer).
link::LinkBackends FakesOnTheRealClock(test::FakeLinkBackends& fakes) {
  link::LinkBackends backends = link::InstalledLinkBackends();
  fakes.InstallInto(backends);
  backends.clock = &link::SystemClock();
  return backends;
}

class MainFormPortTest : public ::testing::Test, protected test::OwnLink {
 protected:
  MainFormPortTest() : OwnLink(FakesOnTheRealClock(fakes_)) {
    ::setenv("KESTRA_COM1", printer_.DevicePath().c_str(), 1);
    app::ConnectAppDialogs(form_);
    form_.show();
  }
  ~MainFormPortTest() override {
    form_.Workers().ReceiveRunning = false;
    ::unsetenv("KESTRA_COM1");
  }

  // Opens the port dialog from the window's menu and lets choose() set it up
  // before OK is pressed in it; returns once the dialog has closed (Cancel
  // closes it when OK left it open).
  void OpenPortSettings(const std::function<void(TSetPort&)>& choose) {
    EXPECT_TRUE(ui::testing::OpenPortDialogFromTheMenu(form_, choose))
        << "the port dialog did not open";
  }

  ui::testing::ScriptedPrompter prompter_;
  test::FakeLinkBackends fakes_;
  sim::VirtualPrinter printer_;
  ui::terminal::TMainForm form_{RealIo()};
};

TEST_F(MainFormPortTest, SerialThenParallelLinkSetTheWindowUp) {
  OpenPortSettings([](TSetPort&) {});
  ASSERT_TRUE(PrinterLink().IsOpen());
  EXPECT_EQ(form_.StatusPanelText(0), "端口名称： COM1");
  // (hideReceivePaneTool is enabled too, but hidden with the pane, and a hidden action reads
  // disabled.)
  for (QAction* action : {Controls(form_).showReceivePaneAction,
                          Controls(form_).showReceivePaneTool, Controls(form_).versionAction,
                          Controls(form_).fontListAction, Controls(form_).graphicsListAction}) {
    EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
  }
  for (QToolButton* button : {Controls(form_).versionButton, Controls(form_).graphicsListButton,
                              Controls(form_).fontListButton}) {
    EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
  }

  Controls(form_).showReceivePaneAction->trigger();
  ASSERT_TRUE(Controls(form_).showReceivePaneAction->isChecked());
  ASSERT_TRUE(form_.Workers().ReceivePaneShown);

  OpenPortSettings([](TSetPort& dialog) {
    QTest::mouseClick(dialog.parallelRadio, Qt::LeftButton, Qt::NoModifier,
                      QPoint(6, dialog.parallelRadio->height() / 2));
  });
  EXPECT_EQ(PrinterLink().Kind(), link::kPortParallel);
  EXPECT_EQ(form_.StatusPanelText(0), "端口名称： LPT1");
  EXPECT_FALSE(form_.Workers().ReceivePaneShown) << "the receive pane was hidden";
  EXPECT_FALSE(Controls(form_).showReceivePaneAction->isChecked());
  EXPECT_FALSE(Controls(form_).receivePanel->isVisible());
  for (QAction* action : {Controls(form_).showReceivePaneAction,
                          Controls(form_).showReceivePaneTool, Controls(form_).versionAction,
                          Controls(form_).fontListAction, Controls(form_).graphicsListAction}) {
    EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
  }
  for (QToolButton* button : {Controls(form_).versionButton, Controls(form_).graphicsListButton,
                              Controls(form_).fontListButton}) {
    EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
  }
  EXPECT_TRUE(prompter_.Calls().empty());
}

TEST_F(MainFormPortTest, FailedLinkTestDisablesTheReceiveSwitch) {
  OpenPortSettings([](TSetPort&) {});
  ASSERT_TRUE(Controls(form_).showReceivePaneTool->isEnabled());

  printer_.SetSilent(true);
  OpenPortSettings([](TSetPort&) {});
  EXPECT_FALSE(PrinterLink().IsOpen());
  EXPECT_EQ(form_.StatusPanelText(0), "端口名称： ");
  EXPECT_FALSE(Controls(form_).showReceivePaneTool->isEnabled());
  ASSERT_EQ(prompter_.Texts(), QStringList({"端口没有打开"}));
}

}  // namespace
}  // namespace kestra::ui::portset
