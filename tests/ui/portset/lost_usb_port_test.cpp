// A USB printer unplugged while the real main window sends a page, downloads
// a file or only listens, on both USB kinds: the window says once that the
// port was lost, as for a pulled serial adapter, shows no open link, and
// opening the port again in the port dialog, once the printer is back,
// works without a restart. Printer-class mode runs on the usblp backend with
// the virtual printer's pseudo-terminal as its lp0 node; API mode on the
// in-memory library. Each library is wrapped so that the printer can be
// pulled out at a chosen byte (every call then fails with "no device").
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/start_up.h"
#include "config/full_register_map.h"
#include "link/clock.h"
#include "link/link.h"
#include "link/link_io.h"
#include "link/workers.h"
#include "sim/virtual_printer.h"
#include "support/fake_link_backends.h"
#include "support/plain_text.h"
#include "support/temp_folder.h"
#include "support/unpluggable_usb.h"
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

// The window on a link whose USB libraries can lose their printer. Only one
// kind has a printer in a test: API mode when the in-memory library has a
// device (the port dialog then offers nothing else), printer-class mode on
// the virtual printer otherwise.
class LostUsbPortTest : public ::testing::Test {
 protected:
  LostUsbPortTest() {
    std::filesystem::create_symlink(printer_.DevicePath(), nodes_.path() / "lp0");
    ::setenv("KESTRA_USBLP_DIR", nodes_.path().c_str(), 1);
    app::ConnectAppDialogs(form_);
    form_.show();
  }
  ~LostUsbPortTest() override {
    form_.Workers().ReceiveRunning = false;
    form_.Workers().SendActive = false;
    form_.Workers().WaitForAll([] { QCoreApplication::processEvents(); });
    ::unsetenv("KESTRA_USBLP_DIR");
  }

  link::LinkBackends Backends() {
    link::LinkBackends backends = link::InstalledLinkBackends();
    fakes_.InstallInto(backends);
    backends.clock = &link::SystemClock();
    backends.usbApi = &api_;
    backends.usbPrinter = &printerClass_;
    return backends;
  }

  // Opens the USB printer the port dialog lists, of whichever kind it offers.
  void OpenUsbPort() {
    const bool shown = ui::testing::OpenPortDialogFromTheMenu(form_, [](TSetPort& dialog) {
      QRadioButton* radio =
          dialog.usbApiRadio->isVisible() ? dialog.usbApiRadio : dialog.usbPrinterRadio;
      QTest::mouseClick(radio, Qt::LeftButton);
    });
    EXPECT_TRUE(shown) << "the port dialog did not open";
  }

  void UseApiMode() {
    fakes_.usbApi.AddDevice(0);
    apiMode_ = true;
  }
  test::UsbPlug& Plug() { return apiMode_ ? api_.plug : printerClass_.plug; }
  // The port as the status bar shows it.
  QString PortName() const { return apiMode_ ? "QZUSB-1" : "类模式USB-1"; }
  // What reached the printer.
  std::string Received() { return apiMode_ ? fakes_.usbApi.Written(0) : printer_.Received(); }

  // The window said once that the port was lost, has no link open and waits
  // for the printer; then, with the printer back, the port dialog (which
  // ends the wait) opens it again and a page goes out.
  void ExpectLostThenReconnects() {
    EXPECT_EQ(
        prompter_.Texts(),
        QStringList{QStringLiteral("端口%1已断开,请检查设备连接后重新打开端口!").arg(PortName())});
    EXPECT_FALSE(link_.IsOpen());
    EXPECT_EQ(form_.StatusPanelText(0), QStringLiteral("等待端口%1重新连接…").arg(PortName()));
    EXPECT_TRUE(form_.AwaitingPort());

    Plug().SetUnplugged(false);
    prompter_.ClearCalls();
    OpenUsbPort();
    ASSERT_TRUE(link_.IsOpen());
    EXPECT_EQ(form_.StatusPanelText(0), QStringLiteral("端口名称： ") + PortName());
    EXPECT_FALSE(link_.DeviceLost());

    const std::size_t before = Received().size();
    Controls(form_).sendEditor->SetText(QStringLiteral("back again"));
    Controls(form_).sendAction->trigger();
    EXPECT_TRUE(ui::testing::ServeWindowUntil([&] { return !form_.Workers().SendRunning(); }));
    if (!apiMode_) {
      EXPECT_TRUE(printer_.WaitForReceived(before + 10, 30s));
    }
    EXPECT_EQ(Received().substr(before), "back again");
    EXPECT_TRUE(prompter_.Texts().isEmpty()) << prompter_.Texts().join('|').toStdString();
  }

  void SendIsCutShort() {
    OpenUsbPort();
    ASSERT_TRUE(link_.IsOpen());
    const std::string page = test::PlainPrinterText(40000);
    Controls(form_).sendEditor->SetText(QString::fromLatin1(page));
    Plug().UnplugAfter(2000);
    Controls(form_).sendAction->trigger();
    ASSERT_TRUE(ui::testing::ServeWindowUntil([&] { return !form_.Workers().SendRunning(); }));
    if (!apiMode_) {
      EXPECT_TRUE(printer_.WaitForReceived(2000, 30s));
    }
    EXPECT_EQ(Received(), page.substr(0, 2000)) << "the bytes before the unplug, and no more";
    EXPECT_FALSE(form_.PrinterActionsLocked());
    ExpectLostThenReconnects();
  }

  void DownloadIsCutShort() {
    OpenUsbPort();
    ASSERT_TRUE(link_.IsOpen());
    const std::string path = (nodes_.path() / "download.bin").string();
    const std::string bytes = test::PlainPrinterText(256 * 1024);
    std::ofstream(path, std::ios::binary) << bytes;
    prompter_.ChooseFile(QString::fromStdString(path));

    const bool driven = ui::testing::DriveModalDialog<download::TDownDialog>(
        *Controls(form_).downloadAction, [&](download::TDownDialog& dialog) {
          QTest::mouseClick(dialog.browseButton, Qt::LeftButton);
          Plug().UnplugAfter(16 * 1024);
          QTest::mouseClick(dialog.downloadButton, Qt::LeftButton);
          // The dialog closed itself; a dialog still up here would wait for good.
          if (dialog.isVisible()) dialog.close();
        });
    ASSERT_TRUE(driven) << "the download dialog did not open";
    if (!apiMode_) {
      EXPECT_TRUE(printer_.WaitForReceived(16 * 1024, 30s));
    }
    EXPECT_EQ(Received(), bytes.substr(0, 16 * 1024));
    ExpectLostThenReconnects();
  }

  void ListeningMeetsTheUnplug() {
    OpenUsbPort();
    ASSERT_TRUE(link_.IsOpen());
    Controls(form_).showReceivePaneAction->trigger();
    ASSERT_TRUE(form_.Workers().ReceivePaneShown);
    if (apiMode_) {
      fakes_.usbApi.QueueReply(0, test::Reply("hello"));
    } else {
      ASSERT_TRUE(printer_.SendNow("hello"));
    }
    ASSERT_TRUE(
        ui::testing::ServeWindowUntil([&] { return !Controls(form_).receiveEditor->IsEmpty(); }));

    Plug().SetUnplugged(true);
    // The receive worker meets the dead printer and notes it; the clock says it.
    ASSERT_TRUE(ui::testing::ServeWindowUntil([&] { return link_.DeviceLost(); }));
    Controls(form_).TickClock();
    Controls(form_).TickClock();
    ExpectLostThenReconnects();
  }

  ui::testing::ScriptedPrompter prompter_;
  test::TempFolder nodes_;
  test::FakeLinkBackends fakes_;
  sim::VirtualPrinter printer_;
  test::UnpluggableUsbApi api_{fakes_.usbApi};
  test::UnpluggableUsbPrinter printerClass_{*link::InstalledLinkBackends().usbPrinter};
  bool apiMode_ = false;
  link::Link link_{Backends()};
  ui::terminal::TMainForm form_{link::RealLinkIo(link_)};
};

TEST_F(LostUsbPortTest, PrinterClassPulledDuringASendStopsItWithOneMessage) {
  SendIsCutShort();
}

TEST_F(LostUsbPortTest, PrinterClassPulledDuringADownloadClosesTheDialogWithOneMessage) {
  DownloadIsCutShort();
}

TEST_F(LostUsbPortTest, PrinterClassPulledWhileOnlyListeningIsSaidByTheClock) {
  ListeningMeetsTheUnplug();
}

TEST_F(LostUsbPortTest, ApiModePulledDuringASendStopsItWithOneMessage) {
  UseApiMode();
  SendIsCutShort();
}

TEST_F(LostUsbPortTest, ApiModePulledDuringADownloadClosesTheDialogWithOneMessage) {
  UseApiMode();
  DownloadIsCutShort();
}

TEST_F(LostUsbPortTest, ApiModePulledWhileOnlyListeningIsSaidByTheClock) {
  UseApiMode();
  ListeningMeetsTheUnplug();
}

}  // namespace
}  // namespace kestra::ui::portset
