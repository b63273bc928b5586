// The language changes what the windows show, never what the printer is
// sent: the same operations, done once in Chinese and once in English on the
// virtual printer, give it the same bytes. The operations are those whose
// bytes come from what a window shows: a send page, the printer command
// buttons, and a configuration read and update, whose words come from the
// choices of translated lists.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <chrono>
#include <functional>
#include <string>

#include "app/interface_language.h"
#include "app/start_up.h"
#include "ui/config/form_eeprom.h"
#include "ui/config/option_group.h"
#include "ui/support/modal_dialog_driver.h"
#include "ui/terminal/terminal_fixture.h"

namespace kestra::ui::terminal::testing {
namespace {

using namespace std::chrono_literals;

class SameBytesInBothLanguages : public PrinterTerminalTest {
 protected:
  void SetUp() override {
    PrinterTerminalTest::SetUp();
    LinkState().SerialPortName = "COM1";
    app::ConnectAppDialogs(*form);
  }

  // A window made anew, after the language changed: every text is
  // translated as a window is built.
  void RemakeWindow() {
    form.reset();
    form = std::make_unique<TMainForm>(RealIo());
    form->show();
    PrinterLink().SetKind(link::kPortSerial);
    PrinterLink().SetOpen(true);
    LetTheLinkRead();
    app::ConnectAppDialogs(*form);
  }

  // Chooses "设备配置" and runs script on the dialog once it is up.
  void InConfigurationDialog(const std::function<void(config::TFormEeprom&)>& script) {
    EXPECT_TRUE(
        ui::testing::DriveModalDialog<config::TFormEeprom>(*Controls(*form).deviceConfigAction,
                                                           [&](config::TFormEeprom& dialog) {
                                                             script(dialog);
                                                             dialog.close();
                                                           }))
        << "no configuration dialog came up";
  }

  // Everything the printer received for the operations, in order.
  std::string Operate() {
    printer.ClearReceived();
    std::size_t expected = 0;
    const auto sent = [&](std::size_t count) {
      expected += count;
      return printer.WaitForReceived(expected, 10s);
    };
    SetSendText("<\\x02>v");
    Controls(*form).sendTool->trigger();
    // The page goes out on the send worker, which the window's events drive.
    EXPECT_TRUE(WaitFor(
        [&] { return !form->Workers().SendRunning() && Controls(*form).sendTool->isEnabled(); }));
    EXPECT_TRUE(sent(2));
    for (QToolButton* button : {Controls(*form).resetButton, Controls(*form).selfTestButton}) {
      button->click();
      EXPECT_TRUE(sent(2));
      EXPECT_TRUE(WaitFor([&] { return button->isEnabled(); }));
    }
    InConfigurationDialog([&](config::TFormEeprom& dialog) {
      dialog.btnReadPrintClick();
      qobject_cast<QLineEdit*>(dialog.SettingControl("LabelLen"))->setText(QStringLiteral("0123"));
      // A list whose items are translated: the word follows the position.
      qobject_cast<config::OptionGroup*>(dialog.SettingControl("RgPrnMode"))->SetIndex(0);
      qobject_cast<config::OptionGroup*>(dialog.SettingControl("RgBaudeRate"))->SetIndex(7);
      dialog.btnSetPrintClick();
    });
    return printer.Received();
  }
};

TEST_F(SameBytesInBothLanguages, TheSameOperationsSendThePrinterTheSameBytes) {
  const std::string inChinese = Operate();
  const QStringList chineseBoxes = prompter.Texts();
  prompter.ClearCalls();

  std::string inEnglish;
  QStringList englishBoxes;
  {
    const app::InterfaceTranslation english(app::InterfaceLanguage::kEnglish);
    ASSERT_TRUE(english.Loaded());
    RemakeWindow();
    inEnglish = Operate();
    englishBoxes = prompter.Texts();
  }

  EXPECT_GT(inChinese.size(), 200u) << "the configuration went both ways";
  EXPECT_EQ(inEnglish, inChinese);
  // The same boxes came up, each in its language.
  EXPECT_EQ(englishBoxes.size(), chineseBoxes.size());
}

}  // namespace
}  // namespace kestra::ui::terminal::testing
