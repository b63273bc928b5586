// The configuration dialog as the main window opens it, on a real serial link
// to the virtual printer over a pseudo-terminal: "设备配置" brings the dialog
// up modally over the window, a full read fills it from the printer's words,
// and a full update leaves the printer holding exactly the words sent.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <map>
#include <string>

#include "app/start_up.h"
#include "config/register_engine.h"
#include "config/value_text.h"
#include "ui/config/form_eeprom.h"
#include "ui/config/option_group.h"
#include "ui/terminal/terminal_fixture.h"

namespace kestra::ui::config::testing {
namespace {

using ui::terminal::testing::PrinterTerminalTest;

class EepromOnPrinter : public PrinterTerminalTest {
 protected:
  void SetUp() override {
    PrinterTerminalTest::SetUp();
    LinkState().SerialPortName = "COM1";
    app::ConnectAppDialogs(*form);
  }

  // Chooses "设备配置" and runs script on the dialog once it is up; returns
  // when the dialog has closed.
  void OpenDialog(const std::function<void(TFormEeprom&)>& script) {
    bool ran = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<TFormEeprom*>(QApplication::activeModalWidget());
      if (dialog == nullptr || ran) return;
      ran = true;
      script(*dialog);
      dialog->close();
    });
    poll.start(20);
    form->findChild<QAction*>(QStringLiteral("m_deviceSet"))->trigger();
    EXPECT_TRUE(ran) << "no configuration dialog came up";
  }

  // The words the printer was sent with RegisterWriteCmd, by address.
  std::map<int, std::uint16_t> WrittenWords() const {
    std::map<int, std::uint16_t> written;
    const std::string received = printer.Received();
    for (std::size_t at = received.find("\x02KE"); at != std::string::npos;
         at = received.find("\x02KE", at + 1)) {
      const auto address = kestra::config::ParseHexWord(received.substr(at + 3, 2));
      const auto value = kestra::config::ParseHexWord(received.substr(at + 5, 4));
      if (address && value) written[*address] = *value;
    }
    return written;
  }
};

TEST_F(EepromOnPrinter, TheActionOpensTheDialogModallyCentredOverTheWindow) {
  form->resize(800, 600);
  OpenDialog([&](TFormEeprom& dialog) {
    EXPECT_EQ(dialog.parentWidget(), form.get());
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设备配置"));
    EXPECT_LE((dialog.geometry().center() - form->geometry().center()).manhattanLength(), 40);
    EXPECT_EQ(dialog.StatusPanelText(0), QStringLiteral("端口名称 ： COM1"));
    EXPECT_TRUE(dialog.readPrinterButton->isEnabled());
  });
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(prompter.Calls().empty());
}

TEST_F(EepromOnPrinter, AFullReadAndUpdateLeaveThePrinterHoldingTheWordsSent) {
  printer.SetWord(0x00, 0x0400);
  printer.SetWord(0x40, 0x0212);
  printer.SetWord(0x21, 0x000C);
  printer.SetWord(0x0A, 0x0002);
  printer.SetWord(0x0B, 0x0000);
  OpenDialog([&](TFormEeprom& dialog) {
    dialog.btnReadPrintClick();
    auto* labelLength = qobject_cast<QLineEdit*>(dialog.SettingControl("LabelLen"));
    EXPECT_EQ(labelLength->text(), QStringLiteral("0400"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.SettingControl("PrintTicketNumber"))->text(),
              QStringLiteral("0002"));
    EXPECT_EQ(qobject_cast<OptionGroup*>(dialog.SettingControl("RgBaudeRate"))->Index(), 5);
    labelLength->setText(QStringLiteral("0123"));
    qobject_cast<OptionGroup*>(dialog.SettingControl("RgPrnMode"))->SetIndex(0);
    printer.ClearReceived();
    dialog.btnSetPrintClick();
  });
  ASSERT_EQ(prompter.Texts(),
            (QStringList{QStringLiteral("打印机配置信息读取完毕!"),
                         QStringLiteral("更新完毕,请在打印机进退纸动作后复位打印机使配置生效!")}));
  const std::map<int, std::uint16_t> written = WrittenWords();
  EXPECT_EQ(written.size(), 87u) << "every word of the update, each once";
  for (const auto& [address, value] : written) {
    EXPECT_EQ(printer.Word(address), value) << std::hex << address;
  }
  EXPECT_EQ(printer.Word(0x00), 0x0123);
  EXPECT_EQ(printer.Word(0x0A), 0x0002);
  EXPECT_EQ(printer.Word(0x21), 0x000C);
}

// The bits of a word that no control shows are the printer's, not the
// dialog's: read in one opening, they go back with an update typed by hand in
// the next, since the window keeps them for its link.
TEST_F(EepromOnPrinter, HiddenBitsReadInOneOpeningGoBackWithAnUpdateInTheNext) {
  printer.SetWord(0x32, static_cast<std::uint16_t>(0xAB00 | (printer.Word(0x32) & 0x00FF)));
  OpenDialog([&](TFormEeprom& dialog) { dialog.btnReadPrintClick(); });
  printer.SetWord(0x32, printer.Word(0x32) & 0x00FF);

  OpenDialog([&](TFormEeprom& dialog) {
    // A fresh opening shows no values: every word is typed again.
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
      if (edit->text().isEmpty()) edit->setText(QStringLiteral("0000"));
    }
    dialog.btnSetPrintClick();
  });
  ASSERT_EQ(prompter.Texts().last(),
            QStringLiteral("更新完毕,请在打印机进退纸动作后复位打印机使配置生效!"))
      << prompter.Texts().join('|').toStdString();
  EXPECT_EQ(printer.Word(0x32) & 0xFF00, 0xAB00);
}

}  // namespace
}  // namespace kestra::ui::config::testing
