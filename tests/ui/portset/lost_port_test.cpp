// A USB serial adapter pulled out while the real main window sends a page,
// downloads a file, reads the configuration or only listens: the window says
// once that the port was lost, shows no open link, and opening the port again
// in the port dialog, once the adapter is back, works without a restart.
// The printer is the virtual one on a pseudo-terminal; the adapter is the
// serial backend that can be unplugged (every call then fails with ENODEV).
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "app/start_up.h"
#include "config/full_register_map.h"
#include "link/link.h"
#include "link/link_io.h"
#include "link/workers.h"
#include "sim/virtual_printer.h"
#include "support/fake_link_backends.h"
#include "support/plain_text.h"
#include "support/unpluggable_serial.h"
#include "ui/config/form_eeprom.h"
#include "ui/download/down_dialog.h"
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

class LostPortTest : public ::testing::Test {
 protected:
  LostPortTest() {
    ::setenv("KESTRA_COM1", printer_.DevicePath().c_str(), 1);
    app::ConnectAppDialogs(form_);
    form_.show();
  }
  ~LostPortTest() override {
    form_.Workers().ReceiveRunning = false;
    form_.Workers().SendActive = false;
    form_.Workers().WaitForAll([] { QCoreApplication::processEvents(); });
    if (pull_.joinable()) pull_.join();
    ::unsetenv("KESTRA_COM1");
  }

  // Opens the port dialog from the window's menu and presses OK with the
  // choices it shows (COM1, the link test on).
  void OpenPortAgain() {
    EXPECT_TRUE(ui::testing::OpenPortDialogFromTheMenu(form_)) << "the port dialog did not open";
  }

  // Pulls the adapter out once the printer has received more bytes to
  // go, so that it strikes in the middle of what the window does next.
  void PullOutAfter(std::size_t moreBytes) {
    const std::size_t target = printer_.Received().size() + moreBytes;
    pull_ = std::thread([this, target] {
      if (printer_.WaitForReceived(target, 60s)) serial_.SetUnplugged(true);
    });
  }

  // The window said once that COM1 was lost, has no link open and waits for
  // the adapter; then, with the adapter back, the port dialog (which ends
  // the wait) opens it again and a page goes out.
  void ExpectLostThenReconnects() {
    if (pull_.joinable()) pull_.join();
    EXPECT_EQ(prompter_.Texts(), QStringList{kLostCom1});
    EXPECT_FALSE(link_.IsOpen());
    EXPECT_EQ(form_.StatusPanelText(0), kAwaitingCom1);
    EXPECT_TRUE(form_.AwaitingPort());

    serial_.SetUnplugged(false);
    prompter_.ClearCalls();
    OpenPortAgain();
    ASSERT_TRUE(link_.IsOpen());
    EXPECT_EQ(form_.StatusPanelText(0), QStringLiteral("端口名称： COM1"));
    EXPECT_FALSE(link_.DeviceLost());
    EXPECT_FALSE(form_.AwaitingPort());

    const std::size_t before = printer_.Received().size();
    Controls(form_).sendEditor->SetText(QStringLiteral("back again"));
    Controls(form_).sendAction->trigger();
    EXPECT_TRUE(ui::testing::ServeWindowUntil([&] { return !form_.Workers().SendRunning(); }));
    EXPECT_TRUE(printer_.WaitForReceived(before + 10, 30s));
    EXPECT_EQ(printer_.Received().substr(before), "back again");
    EXPECT_TRUE(prompter_.Texts().isEmpty()) << prompter_.Texts().join('|').toStdString();
  }

  ui::testing::ScriptedPrompter prompter_;
  test::FakeLinkBackends fakes_;
  sim::VirtualPrinter printer_;
  test::UnpluggableSerialOpener serial_{*link::InstalledLinkBackends().serial};
  link::Link link_{fakes_.OverInstalled(serial_)};
  ui::terminal::TMainForm form_{link::RealLinkIo(link_)};
  std::thread pull_;
};

TEST_F(LostPortTest, PulledDuringASendStopsItWithOneMessage) {
  OpenPortAgain();
  ASSERT_TRUE(link_.IsOpen());
  const std::string page = test::PlainPrinterText(40000);
  Controls(form_).sendEditor->SetText(QString::fromLatin1(page));
  PullOutAfter(2000);
  Controls(form_).sendAction->trigger();
  ASSERT_TRUE(ui::testing::ServeWindowUntil([&] { return !form_.Workers().SendRunning(); }));
  EXPECT_LT(printer_.Received().size(), page.size()) << "the adapter went before the page did";
  EXPECT_FALSE(form_.PrinterActionsLocked());
  ExpectLostThenReconnects();
}

TEST_F(LostPortTest, PulledDuringADownloadClosesTheDialogWithOneMessage) {
  OpenPortAgain();
  ASSERT_TRUE(link_.IsOpen());
  const std::string path = ::testing::TempDir() + "lost_port_download.bin";
  const std::string bytes = test::PlainPrinterText(256 * 1024);
  std::ofstream(path, std::ios::binary) << bytes;
  prompter_.ChooseFile(QString::fromStdString(path));

  const bool driven = ui::testing::DriveModalDialog<download::TDownDialog>(
      *Controls(form_).downloadAction, [&](download::TDownDialog& dialog) {
        QTest::mouseClick(dialog.browseButton, Qt::LeftButton);
        PullOutAfter(16 * 1024);
        QTest::mouseClick(dialog.downloadButton, Qt::LeftButton);
        // The dialog closed itself; a dialog still up here would wait for good.
        if (dialog.isVisible()) dialog.close();
      });
  ASSERT_TRUE(driven) << "the download dialog did not open";
  EXPECT_LT(printer_.Received().size(), bytes.size());
  ExpectLostThenReconnects();
  std::remove(path.c_str());
}

TEST_F(LostPortTest, PulledDuringAConfigurationReadClosesTheDialogWithOneMessage) {
  OpenPortAgain();
  ASSERT_TRUE(link_.IsOpen());
  bool stillUp = false;
  const bool driven = ui::testing::DriveModalDialog<config::TFormEeprom>(
      *Controls(form_).deviceConfigAction, [&](config::TFormEeprom& dialog) {
        // Ten words or so into the read.
        PullOutAfter(100);
        QTest::mouseClick(dialog.readPrinterButton, Qt::LeftButton);
        stillUp = dialog.isVisible();
        if (stillUp) dialog.close();
      });
  ASSERT_TRUE(driven) << "the configuration dialog did not open";
  EXPECT_FALSE(stillUp) << "the dialog stayed up on a lost port";
  ExpectLostThenReconnects();
}

TEST_F(LostPortTest, PulledWhileOnlyListeningIsSaidByTheClock) {
  OpenPortAgain();
  ASSERT_TRUE(link_.IsOpen());
  Controls(form_).showReceivePaneAction->trigger();
  ASSERT_TRUE(form_.Workers().ReceivePaneShown);
  ASSERT_TRUE(printer_.SendNow("hello"));
  ASSERT_TRUE(
      ui::testing::ServeWindowUntil([&] { return !Controls(form_).receiveEditor->IsEmpty(); }));

  serial_.SetUnplugged(true);
  // The receive worker meets the dead port and notes it; the clock says it.
  ASSERT_TRUE(ui::testing::ServeWindowUntil([&] { return link_.DeviceLost(); }));
  Controls(form_).TickClock();
  Controls(form_).TickClock();
  ExpectLostThenReconnects();
}

}  // namespace
}  // namespace kestra::ui::portset
