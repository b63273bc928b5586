// A network printer through the real main window: chosen in the port dialog
// from the window's menu, it sets the window up as a serial printer does, a
// download goes to it and leaves it open, and a connection the printer
// resets is said once as a lost port, after which the dialog offers the same
// printer again and it opens at once. The printer is the virtual one served
// over TCP on 127.0.0.1.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/start_up.h"
#include "link/link_check.h"
#include "link/workers.h"
#include "sim/virtual_printer.h"
#include "support/fake_link_backends.h"
#include "support/loopback_client.h"
#include "support/own_link.h"
#include "support/plain_text.h"
#include "ui/common/translate.h"
#include "ui/download/down_dialog.h"
#include "ui/download/download_texts.h"
#include "ui/portset/set_port.h"
#include "ui/support/language_under_test.h"
#include "ui/support/main_form_controls.h"
#include "ui/support/modal_dialog_driver.h"
#include "ui/support/scripted_prompter.h"
#include "ui/terminal/chunked_text_edit.h"
#include "ui/terminal/main_form.h"

namespace kestra::ui::portset {
namespace {

using namespace std::chrono_literals;
using ui::testing::Controls;

const QString kNoOpenLink = QStringLiteral("端口名称：");

link::LinkBackends FakesOnTheRealClock(test::FakeLinkBackends& fakes) {
  link::LinkBackends backends = link::InstalledLinkBackends();
  fakes.InstallInto(backends);
  backends.clock = &link::SystemClock();
  return backends;
}

class MainFormNetworkTest : public ::testing::Test, protected test::OwnLink {
 protected:
  MainFormNetworkTest() : OwnLink(FakesOnTheRealClock(fakes_)) {
    app::ConnectAppDialogs(form_);
    form_.show();
  }
  ~MainFormNetworkTest() override {
    form_.Workers().ReceiveRunning = false;
    form_.Workers().SendActive = false;
    form_.Workers().WaitForAll([] { QCoreApplication::processEvents(); });
  }

  QString PrinterName() const { return QStringLiteral("127.0.0.1:%1").arg(printer_.TcpPort()); }
  QString OpenStatus() const { return "端口名称： 网络 " + PrinterName(); }

  // Chooses "网络" in the port dialog from the menu, types the printer's
  // address and presses OK.
  void OpenThePrinter() {
    ASSERT_TRUE(printer_.Running()) << printer_.Error();
    EXPECT_TRUE(ui::testing::OpenPortDialogFromTheMenu(form_, [&](TSetPort& dialog) {
      QTest::mouseClick(dialog.networkRadio, Qt::LeftButton, Qt::NoModifier,
                        QPoint(6, dialog.networkRadio->height() / 2));
      dialog.hostEdit->clear();
      QTest::keyClicks(dialog.hostEdit, QStringLiteral("127.0.0.1"));
      dialog.tcpPortEdit->clear();
      QTest::keyClicks(dialog.tcpPortEdit, QString::number(printer_.TcpPort()));
    })) << "the port dialog did not open";
    ASSERT_TRUE(PrinterLink().IsOpen()) << prompter_.Texts().join('|').toStdString();
  }

  // The printer resets the window's connection, as one switched off under a
  // job does, and this returns once it is gone. The printer serves one
  // connection at a time, so it takes up a second one, knocking after the
  // reset was asked for, only when the window's has ended.
  void ResetTheConnection() {
    const std::uint64_t before = printer_.Connections();
    printer_.SetDropAfter(0);
    test::LoopbackClient knock("127.0.0.1", printer_.TcpPort());
    ASSERT_TRUE(knock.Valid()) << knock.ConnectError();
    ASSERT_TRUE(printer_.WaitForConnections(before + 1, 30s)) << "the connection was not reset";
  }

  // The window said once that the printer was lost and waits for it; the
  // technician stops the wait, and no link is open. Then the port dialog,
  // shown again, offers the same printer, which opens at OK alone, and a
  // page goes out to it.
  void ExpectLostThenReconnects() {
    EXPECT_EQ(prompter_.Texts(),
              QStringList{"端口网络 " + PrinterName() + "已断开,请检查设备连接后重新打开端口!"});
    EXPECT_EQ(form_.StatusPanelText(0), "等待端口网络 " + PrinterName() + "重新连接…");
    ASSERT_TRUE(form_.AwaitingPort());
    Controls(form_).stopReconnectAction->trigger();
    EXPECT_FALSE(form_.AwaitingPort());
    EXPECT_FALSE(PrinterLink().IsOpen());
    EXPECT_EQ(form_.StatusPanelText(0), kNoOpenLink);

    prompter_.ClearCalls();
    bool offered = false;
    EXPECT_TRUE(ui::testing::OpenPortDialogFromTheMenu(form_, [&](TSetPort& dialog) {
      offered = dialog.networkRadio->isChecked() && dialog.hostEdit->text() == "127.0.0.1" &&
                dialog.tcpPortEdit->text() == QString::number(printer_.TcpPort());
    }));
    EXPECT_TRUE(offered) << "the dialog did not offer the printer that was lost";
    ASSERT_TRUE(PrinterLink().IsOpen());
    EXPECT_EQ(form_.StatusPanelText(0), OpenStatus());
    EXPECT_FALSE(PrinterLink().DeviceLost());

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
  sim::VirtualPrinter printer_{sim::TcpListen{"127.0.0.1", 0}};
  ui::terminal::TMainForm form_{RealIo()};
};

TEST_F(MainFormNetworkTest, NetworkPrinterSetsTheWindowUpAsASerialOneDoes) {
  OpenThePrinter();
  EXPECT_EQ(form_.StatusPanelText(0), OpenStatus());
  EXPECT_EQ(PrinterLink().Kind(), link::kPortNetwork);
  for (QAction* action : {Controls(form_).showReceivePaneAction,
                          Controls(form_).showReceivePaneTool, Controls(form_).versionAction,
                          Controls(form_).fontListAction, Controls(form_).graphicsListAction}) {
    EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
  }
  for (QToolButton* button : {Controls(form_).versionButton, Controls(form_).graphicsListButton,
                              Controls(form_).fontListButton}) {
    EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
  }

  // The receive pane shows what the printer sends of its own accord.
  Controls(form_).showReceivePaneAction->trigger();
  ASSERT_TRUE(form_.Workers().ReceivePaneShown);
  ASSERT_TRUE(printer_.SendNow("hello"));
  EXPECT_TRUE(ui::testing::ServeWindowUntil(
      [&] { return Controls(form_).receiveEditor->toPlainText() == QStringLiteral("hello"); }));
  EXPECT_TRUE(prompter_.Calls().empty()) << prompter_.Texts().join('|').toStdString();
}

TEST_F(MainFormNetworkTest, ADownloadGoesInWholeAndLeavesThePrinterOpen) {
  OpenThePrinter();
  printer_.ClearReceived();
  const std::string path = ::testing::TempDir() + "network_download.bin";
  const std::string bytes = test::PlainPrinterText(5000);
  std::ofstream(path, std::ios::binary) << bytes;
  prompter_.ChooseFile(QString::fromStdString(path));

  const bool driven = ui::testing::DriveModalDialog<download::TDownDialog>(
      *Controls(form_).downloadAction, [&](download::TDownDialog& dialog) {
        QTest::mouseClick(dialog.browseButton, Qt::LeftButton);
        QTest::mouseClick(dialog.downloadButton, Qt::LeftButton);
        dialog.close();
      });
  ASSERT_TRUE(driven) << "the download dialog did not open";
  // Its name has "Whole" in it, so the test runs in English too: the box is
  // expected in the language of the run, the status bar's Chinese only in Chinese.
  EXPECT_EQ(prompter_.Texts(), QStringList{ui::Tr("Download", download::texts::kDoneCarryOn)});
  EXPECT_TRUE(printer_.WaitForReceived(bytes.size(), 30s));
  EXPECT_EQ(printer_.Received(), bytes);
  EXPECT_TRUE(PrinterLink().IsOpen());
  if (!ui::testing::InEnglish()) {
    EXPECT_EQ(form_.StatusPanelText(0), OpenStatus());
  }
  std::remove(path.c_str());
}

// A reset leaves a network link open, as a serial one: a printer whose
// network card restarts with it is found lost at the next exchange.
TEST_F(MainFormNetworkTest, ThePrinterResetCommandLeavesTheConnectionOpen) {
  OpenThePrinter();
  printer_.ClearReceived();
  Controls(form_).resetButton->click();
  EXPECT_TRUE(printer_.WaitForReceived(2, 30s));
  EXPECT_EQ(printer_.Received(), "\x01#");
  EXPECT_TRUE(prompter_.Calls().empty()) << prompter_.Texts().join('|').toStdString();
  EXPECT_TRUE(PrinterLink().IsOpen());
  EXPECT_EQ(PrinterLink().Kind(), link::kPortNetwork);
  EXPECT_EQ(form_.StatusPanelText(0), OpenStatus());
  EXPECT_TRUE(Controls(form_).resetButton->isEnabled());
}

TEST_F(MainFormNetworkTest, AConnectionResetWhileOnlyListeningIsSaidByTheClock) {
  OpenThePrinter();
  Controls(form_).showReceivePaneAction->trigger();
  ASSERT_TRUE(form_.Workers().ReceivePaneShown);

  ResetTheConnection();
  // The receive worker meets the reset connection and notes it; the clock says it.
  ASSERT_TRUE(ui::testing::ServeWindowUntil([&] { return PrinterLink().DeviceLost(); }));
  Controls(form_).TickClock();
  Controls(form_).TickClock();
  ExpectLostThenReconnects();
}

TEST_F(MainFormNetworkTest, AConnectionResetBeforeASendStopsItWithOneMessage) {
  OpenThePrinter();
  ResetTheConnection();
  Controls(form_).sendEditor->SetText(QString::fromLatin1(test::PlainPrinterText(2000)));
  Controls(form_).sendAction->trigger();
  ASSERT_TRUE(ui::testing::ServeWindowUntil([&] { return !form_.Workers().SendRunning(); }));
  EXPECT_FALSE(form_.PrinterActionsLocked());
  ExpectLostThenReconnects();
}

}  // namespace
}  // namespace kestra::ui::portset
