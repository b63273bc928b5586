// The real main window waiting for a lost port and opening it again by
// itself: the box about the loss shows once, however long the wait; status
// panel 0 says what the window waits for; once the device is back the port
// is open again with the same settings, the status bar says so, the receive
// pane goes on receiving, and a version query works. Nothing that failed
// with the port is sent again. The stop item and the port dialog end the
// wait.
//
// The printer is the virtual one on a real pseudo-terminal behind a symbolic
// link, which COM1 names (KESTRA_COM1). It goes away in two ways: the
// adapter that can be unplugged (every call fails with ENODEV, opening too),
// or the printer's line hanging up for good while a new printer appears
// behind the same path, as an adapter plugged back in does behind its
// /dev/serial/by-id name.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/start_up.h"
#include "link/link.h"
#include "link/link_check.h"
#include "link/link_io.h"
#include "link/workers.h"
#include "sim/virtual_printer.h"
#include "support/fake_link_backends.h"
#include "support/plain_text.h"
#include "support/temp_folder.h"
#include "support/unpluggable_serial.h"
#include "ui/portset/set_port.h"
#include "ui/support/main_form_controls.h"
#include "ui/support/modal_dialog_driver.h"
#include "ui/support/scripted_prompter.h"
#include "ui/terminal/chunked_text_edit.h"
#include "ui/terminal/main_form.h"

namespace kestra::ui::portset {
namespace {

using namespace std::chrono_literals;
using ui::testing::Controls;

const QString kLostCom1 = QStringLiteral("端口COM1已断开,请检查设备连接后重新打开端口!");
const QString kAwaitingCom1 = QStringLiteral("等待端口COM1重新连接…");
const QString kCom1Open = QStringLiteral("端口名称： COM1");
const QString kCom1Back = QStringLiteral("端口COM1已重新连接");

// Serves the window for about ms, so its timers fire as they would.
void ServeFor(std::chrono::milliseconds ms) {
  const auto until = std::chrono::steady_clock::now() + ms;
  ui::testing::ServeWindowUntil([&] { return std::chrono::steady_clock::now() >= until; });
}

class ReconnectPortTest : public ::testing::Test {
 protected:
  ReconnectPortTest() {
    std::filesystem::create_symlink(printer_->DevicePath(), portPath_);
    ::setenv("KESTRA_COM1", portPath_.c_str(), 1);
    app::ConnectAppDialogs(form_);
    form_.show();
  }
  ~ReconnectPortTest() override {
    form_.Workers().ReceiveRunning = false;
    form_.Workers().SendActive = false;
    form_.Workers().WaitForAll([] { QCoreApplication::processEvents(); });
    ::unsetenv("KESTRA_COM1");
  }

  void OpenPort() {
    ASSERT_TRUE(ui::testing::OpenPortDialogFromTheMenu(form_)) << "the port dialog did not open";
    ASSERT_TRUE(link_.IsOpen());
  }

  // Shows the receive pane and sees a first greeting arrive in it.
  void ShowReceivePaneWithAGreeting() {
    Controls(form_).showReceivePaneAction->trigger();
    ASSERT_TRUE(form_.Workers().ReceivePaneShown);
    ASSERT_TRUE(printer_->SendNow("hello"));
    ASSERT_TRUE(ui::testing::ServeWindowUntil(
        [&] { return form_.ReceivePaneBytesText().find("hello") != std::string::npos; }));
  }

  // The receive worker meets the dead port; the clock says it once and the
  // window starts waiting.
  void LoseThePortWhileListening() {
    ASSERT_TRUE(ui::testing::ServeWindowUntil([&] { return link_.DeviceLost(); }));
    Controls(form_).TickClock();
    ASSERT_EQ(prompter_.Texts(), QStringList{kLostCom1});
    ASSERT_TRUE(form_.AwaitingPort());
    EXPECT_FALSE(link_.IsOpen());
    EXPECT_EQ(form_.StatusPanelText(0), kAwaitingCom1);
    EXPECT_TRUE(Controls(form_).stopReconnectAction->isVisible());
    EXPECT_TRUE(Controls(form_).stopReconnectAction->isEnabled());
  }

  void ExpectReopenedByItself() {
    ASSERT_TRUE(ui::testing::ServeWindowUntil([&] { return link_.IsOpen(); }))
        << "the port was not opened again";
    EXPECT_FALSE(form_.AwaitingPort());
    EXPECT_FALSE(link_.DeviceLost());
    EXPECT_EQ(form_.StatusPanelText(0), kCom1Open);
    EXPECT_EQ(form_.StatusPanelText(1), kCom1Back);
    EXPECT_FALSE(Controls(form_).stopReconnectAction->isVisible());
    EXPECT_EQ(prompter_.Texts(), QStringList{kLostCom1}) << "a box on success, or a second one";
  }

  // The version query from the Tools menu, answered by printer, in its box.
  void ExpectVersionQueryWorks(sim::VirtualPrinter& printer) {
    prompter_.ClearCalls();
    Controls(form_).versionAction->trigger();
    ASSERT_EQ(prompter_.Texts().size(), 1);
    EXPECT_TRUE(
        prompter_.Texts().front().contains(QString::fromStdString(printer.Profile().versionText)))
        << prompter_.Texts().front().toStdString();
  }

  ui::testing::ScriptedPrompter prompter_;
  test::FakeLinkBackends fakes_;
  test::TempFolder folder_;
  std::string portPath_ = (folder_.path() / "printer").string();
  std::unique_ptr<sim::VirtualPrinter> printer_ = std::make_unique<sim::VirtualPrinter>();
  test::UnpluggableSerialOpener serial_{*link::InstalledLinkBackends().serial};
  link::Link link_{fakes_.OverInstalled(serial_)};
  ui::terminal::TMainForm form_{link::RealLinkIo(link_)};
};

TEST_F(ReconnectPortTest, AnAdapterPluggedBackIsOpenedAgainByItselfAndReceivingGoesOn) {
  OpenPort();
  ShowReceivePaneWithAGreeting();
  serial_.SetUnplugged(true);
  LoseThePortWhileListening();

  // Still out over several looks: one box, still waiting, nothing open.
  ServeFor(4 * std::chrono::milliseconds(ui::terminal::TMainForm::kReconnectPollMs));
  EXPECT_EQ(prompter_.Texts(), QStringList{kLostCom1}) << "the box came again";
  EXPECT_TRUE(form_.AwaitingPort());
  EXPECT_FALSE(link_.IsOpen());

  printer_->ClearReceived();
  serial_.SetUnplugged(false);
  ExpectReopenedByItself();
  // Opened as the port dialog opened it: the link test first.
  ASSERT_TRUE(printer_->WaitForReceived(link::LinkTestCmd().size(), 30s));
  EXPECT_EQ(printer_->Received().substr(0, link::LinkTestCmd().size()), link::LinkTestCmd());
  // The pane kept what it had and goes on receiving.
  EXPECT_NE(form_.ReceivePaneBytesText().find("hello"), std::string::npos);
  ASSERT_TRUE(printer_->SendNow("again"));
  EXPECT_TRUE(ui::testing::ServeWindowUntil(
      [&] { return form_.ReceivePaneBytesText().find("again") != std::string::npos; }));
  ExpectVersionQueryWorks(*printer_);
}

TEST_F(ReconnectPortTest, APrinterBackBehindTheSamePathIsOpenedAndAnswersTheVersionQuery) {
  OpenPort();
  ShowReceivePaneWithAGreeting();
  printer_->HangUp();
  LoseThePortWhileListening();
  printer_.reset();
  std::filesystem::remove(portPath_);
  ServeFor(2 * std::chrono::milliseconds(ui::terminal::TMainForm::kReconnectPollMs));
  EXPECT_TRUE(form_.AwaitingPort());

  sim::VirtualPrinter back;
  std::filesystem::create_symlink(back.DevicePath(), portPath_);
  ExpectReopenedByItself();
  ExpectVersionQueryWorks(back);
}

TEST_F(ReconnectPortTest, APageCutOffByTheLossIsNotSentAgain) {
  OpenPort();
  const std::string page = test::PlainPrinterText(40000);
  Controls(form_).sendEditor->SetText(QString::fromLatin1(page));
  // Pulled out 2000 bytes into the page, while the window serves its send.
  const std::size_t pullAt = printer_->Received().size() + 2000;
  std::thread pull([&] {
    if (printer_->WaitForReceived(pullAt, 60s)) serial_.SetUnplugged(true);
  });
  Controls(form_).sendAction->trigger();
  const bool ended = ui::testing::ServeWindowUntil([&] { return !form_.Workers().SendRunning(); });
  pull.join();
  ASSERT_TRUE(ended);
  EXPECT_LT(printer_->Received().size(), page.size()) << "the adapter went after the page";
  ASSERT_EQ(prompter_.Texts(), QStringList{kLostCom1});
  ASSERT_TRUE(form_.AwaitingPort());

  // Whatever was still on its way to the printer has arrived by now.
  ServeFor(300ms);
  printer_->ClearReceived();
  serial_.SetUnplugged(false);
  ExpectReopenedByItself();
  ServeFor(4 * std::chrono::milliseconds(ui::terminal::TMainForm::kReconnectPollMs));
  EXPECT_EQ(printer_->Received(), link::LinkTestCmd()) << "more than the link test went out";
}

TEST_F(ReconnectPortTest, TheStopItemEndsTheWait) {
  OpenPort();
  ShowReceivePaneWithAGreeting();
  serial_.SetUnplugged(true);
  LoseThePortWhileListening();

  Controls(form_).stopReconnectAction->trigger();
  EXPECT_FALSE(form_.AwaitingPort());
  EXPECT_FALSE(Controls(form_).stopReconnectAction->isVisible());
  EXPECT_EQ(form_.StatusPanelText(0), QStringLiteral("端口名称："));
  serial_.SetUnplugged(false);
  ServeFor(4 * std::chrono::milliseconds(ui::terminal::TMainForm::kReconnectPollMs));
  EXPECT_FALSE(link_.IsOpen()) << "the port was opened after the wait was stopped";
  EXPECT_EQ(prompter_.Texts(), QStringList{kLostCom1});
}

TEST_F(ReconnectPortTest, ThePortDialogReplacesTheWait) {
  OpenPort();
  ShowReceivePaneWithAGreeting();
  serial_.SetUnplugged(true);
  LoseThePortWhileListening();

  // The technician cancels the dialog: no link, and no wait either.
  EXPECT_TRUE(ui::testing::DriveModalDialog<TSetPort>(
      *Controls(form_).portSettingsAction,
      [](TSetPort& dialog) { QTest::mouseClick(dialog.cancelButton, Qt::LeftButton); }));
  EXPECT_FALSE(form_.AwaitingPort());
  EXPECT_FALSE(Controls(form_).stopReconnectAction->isVisible());
  serial_.SetUnplugged(false);
  ServeFor(4 * std::chrono::milliseconds(ui::terminal::TMainForm::kReconnectPollMs));
  EXPECT_FALSE(link_.IsOpen());
}

}  // namespace
}  // namespace kestra::ui::portset
