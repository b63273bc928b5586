// The window against the virtual printer over a real pseudo-terminal, opened
// through the serial channel as the port dialog would: pages go out byte by
// byte, the printer's answer lands in the receive pane, a dead line is told.
#include <QAction>
#include <QCheckBox>
#include <chrono>

#include "link/serial_channel.h"
#include "sim/virtual_printer.h"
#include "terminal_fixture.h"
#include "ui/terminal/terminal_texts.h"

namespace kestra::ui::terminal::testing {
namespace {

using namespace std::chrono_literals;

class VirtualPrinterSendTest : public PrinterTerminalTest {
 protected:
  bool SendFinished() {
    return WaitFor(
        [&] { return !form->Workers().SendRunning() && Controls(*form).sendTool->isEnabled(); });
  }
};

TEST_F(VirtualPrinterSendTest, PagesArriveInOrderAndTheAnswerShowsInThePane) {
  printer.SetVersionText("KESTRA V3.27\r\n");
  Controls(*form).showReceivePaneTool->trigger();

  SetSendText("<\\x02>v");
  Controls(*form).sendTool->trigger();
  ASSERT_TRUE(SendFinished());
  ASSERT_TRUE(printer.WaitForReceived(2, 10s));
  EXPECT_EQ(printer.Received(), "\x02v");
  ASSERT_TRUE(WaitFor([&] { return PaneText() == "KESTRA V3.27\r\n"; })) << PaneText();

  printer.ClearReceived();
  Controls(*form).sendHexViewCheck->setChecked(true);
  SetSendText("01 02 03");
  Controls(*form).sendAction->trigger();
  ASSERT_TRUE(SendFinished());
  ASSERT_TRUE(printer.WaitForReceived(3, 10s));
  EXPECT_EQ(printer.Received(), "\x01\x02\x03");
  EXPECT_TRUE(prompter.Calls().empty());
}

// A line that hung up fails every call with EIO, as a USB serial adapter
// does once it is pulled out: the send stops and the window says once that
// the port was lost, and closes it.
TEST_F(VirtualPrinterSendTest, AHungUpLineEndsTheSendWithOneMessage) {
  LinkState().SerialPortName = "COM1";
  printer.HangUp();
  SetSendText("ABC");
  Controls(*form).sendTool->trigger();
  ASSERT_TRUE(SendFinished());
  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(prompter.Calls()[0].text, QStringLiteral("端口COM1已断开,请检查设备连接后重新打开端口!"));
  EXPECT_EQ(prompter.Calls()[0].caption, QString::fromUtf8(texts::kWindowTitle));
  EXPECT_FALSE(PrinterLink().IsOpen());
  EXPECT_EQ(LinkState().ComHandle.load(), nullptr);
  // The window waits for the port to come back until told otherwise.
  EXPECT_EQ(form->StatusPanelText(0), QString::fromUtf8(texts::kAwaitingPort).arg("COM1"));
  EXPECT_TRUE(form->AwaitingPort());
  Controls(*form).stopReconnectAction->trigger();
  EXPECT_FALSE(form->AwaitingPort());
  EXPECT_EQ(form->StatusPanelText(0), QString::fromUtf8(texts::kPortNamePanel));
}

TEST_F(VirtualPrinterSendTest, ExitClosesTheSerialLink) {
  prompter.AnswerOk();
  Controls(*form).exitAction->trigger();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(LinkState().ComHandle.load(), nullptr);
  EXPECT_FALSE(link::WriteData(PrinterLink(), "x", 1, 0));
}

}  // namespace
}  // namespace kestra::ui::terminal::testing
