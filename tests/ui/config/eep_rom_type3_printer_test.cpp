// The legacy dialog as the main window opens it, on a real serial link to the
// virtual printer over a pseudo-terminal: a printer answering the version
// query with "VKTA..." gets the legacy dialog (and not the full one) when the
// link was opened with the link test, a read fills it and an update leaves
// the printer holding the words sent; opened without the test the same
// printer gets the full dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "app/start_up.h"
#include "config/legacy_register_map.h"
#include "config/register_engine.h"
#include "ui/config/eep_rom_type3.h"
#include "ui/config/form_eeprom.h"
#include "ui/config/option_group.h"
#include "ui/terminal/terminal_fixture.h"

namespace kestra::ui::config::testing {
namespace {

using ui::terminal::testing::PrinterTerminalTest;

class LegacyOnPrinter : public PrinterTerminalTest {
 protected:
  void SetUp() override {
    PrinterTerminalTest::SetUp();
    printer.SetVersionText("VKTA 2.10");
    LinkState().SerialPortName = "COM1";
    LinkState().VerifyOnOpen = true;
    app::ConnectAppDialogs(*form);
  }

  // Chooses "设备配置", runs script on whatever dialog comes up and closes it.
  void OpenDialog(const std::function<void(QWidget&)>& script) {
    bool ran = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr || ran) return;
      ran = true;
      script(*dialog);
      dialog->close();
    });
    poll.start(20);
    form->findChild<QAction*>(QStringLiteral("m_deviceSet"))->trigger();
    EXPECT_TRUE(ran) << "no configuration dialog came up";
  }
};

TEST_F(LegacyOnPrinter, AVktaPrinterGetsTheLegacyDialogAndTakesItsWords) {
  printer.SetWord(0x00, 0x0400);
  printer.SetWord(0x0A, 0x0001);
  printer.SetWord(0x0B, 0x0001);
  printer.SetWord(0x20, 0x0008);
  printer.SetWord(0x21, 0x0009);
  OpenDialog([&](QWidget& shown) {
    auto* dialog = qobject_cast<TEepRomType3*>(&shown);
    ASSERT_NE(dialog, nullptr) << "the full dialog opened instead";
    EXPECT_EQ(dialog->parentWidget(), form.get());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->StatusPanelText(0), QStringLiteral("端口名称 ： COM1"));
    dialog->btnReadPrintClick();
    auto* labelLength = qobject_cast<QLineEdit*>(dialog->SettingControl("LabelLen"));
    EXPECT_EQ(labelLength->text(), QStringLiteral("0400"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(dialog->SettingControl("PrintTicketNumber"))->text(),
              QStringLiteral("65537"));
    EXPECT_EQ(qobject_cast<OptionGroup*>(dialog->SettingControl("RgBaudeRate"))->Index(), 4);
    EXPECT_EQ(qobject_cast<OptionGroup*>(dialog->SettingControl("RgStopBit"))->Index(), 1);
    labelLength->setText(QStringLiteral("0123"));
    qobject_cast<OptionGroup*>(dialog->SettingControl("RgStopBit"))->SetIndex(0);
    qobject_cast<OptionGroup*>(dialog->SettingControl("RgBaudeRate"))->SetIndex(6);
    printer.ClearReceived();
    dialog->btnSetPrintClick();
  });
  ASSERT_EQ(prompter.Texts(), (QStringList{QStringLiteral("打印机配置信息读取完毕!"),
                                           QStringLiteral("更新完毕,请复位打印机使配置生效!")}));
  // No settle wait ends this update: give the line time to deliver the last
  // word and the closing command check.
  const std::string checkOn = protocol::CommandCheckPrefixCmd() + protocol::CommandCheckCmd(1);
  ASSERT_TRUE(printer.WaitForReceived(2 * checkOn.size() + 41 * 9, std::chrono::seconds(5)));
  EXPECT_EQ(printer.Word(0x00), 0x0123);
  EXPECT_EQ(printer.Word(0x21), 0x000B);
  EXPECT_EQ(printer.Word(0x20), 0x0008) << "the stop bit stays the printer's";
  EXPECT_TRUE(printer.Received().ends_with(checkOn));
}

TEST_F(LegacyOnPrinter, WithoutTheLinkTestTheSamePrinterGetsTheFullDialog) {
  LinkState().VerifyOnOpen = false;
  OpenDialog([&](QWidget& shown) {
    EXPECT_NE(qobject_cast<TFormEeprom*>(&shown), nullptr);
    EXPECT_EQ(qobject_cast<TEepRomType3*>(&shown), nullptr);
  });
}

}  // namespace
}  // namespace kestra::ui::config::testing
