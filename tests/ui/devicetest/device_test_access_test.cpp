// How a technician reaches the device test: the Tools menu's "sss" item,
// hidden unless the program was started with --service, opens the dialog
// modally over the main window; start-up keeps one more instance hidden. And
// the whole dialog through that item against the virtual printer over a
// pseudo-terminal.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/demo_printer.h"
#include "app/program_options.h"
#include "app/start_up.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/port_open.h"
#include "model/printer_model.h"
#include "support/test_label.h"
#include "ui/devicetest/service_window.h"
#include "ui/portset/set_port.h"
#include "ui/support/main_form_controls.h"
#include "ui/terminal/terminal_fixture.h"

namespace kestra::ui::devicetest {
namespace {

using ui::testing::Controls;

using namespace std::chrono_literals;
using ui::terminal::testing::PrinterTerminalTest;
using ui::terminal::testing::TerminalTest;

struct ArgumentsCase {
  const char* name;
  QStringList arguments;
  bool wanted;
  bool refused;  // the program does not start at all
};

class ServiceOption : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ServiceOption, IsRecognisedAmongTheOthers) {
  const app::CommandLine commandLine = app::ParseCommandLine(GetParam().arguments);
  EXPECT_EQ(commandLine.options.serviceItems, GetParam().wanted);
  EXPECT_EQ(commandLine.exitStatus == app::kUsageErrorStatus, GetParam().refused)
      << commandLine.text;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ServiceOption,
    ::testing::Values(ArgumentsCase{"None", {}, false, false},
                      ArgumentsCase{"DemoOnly", {"--demo"}, false, false},
                      ArgumentsCase{"Service", {"--service"}, true, false},
                      ArgumentsCase{"DemoAndService", {"--demo", "--service"}, true, false},
                      ArgumentsCase{"Misspelt", {"--services"}, false, true}),
    [](const ::testing::TestParamInfo<ArgumentsCase>& info) {
      return std::string(info.param.name);
    });

// Runs check on the device test dialog once it is up, then closes it; the
// trigger returns after that.
void WithDialogUp(const std::function<void()>& trigger,
                  const std::function<void(TTestDevice&)>& check, QWidget* expectedOwner) {
  bool seen = false;
  QObject whileTriggered;  // no check runs after the trigger has returned
  QTimer::singleShot(50, &whileTriggered, [&] {
    QWidget* shown = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<TTestDevice*>(shown);
    if (dialog == nullptr) {
      ADD_FAILURE() << "no device test dialog came up";
      if (shown != nullptr) shown->close();
      return;
    }
    seen = true;
    EXPECT_EQ(dialog->parentWidget(), expectedOwner);
    EXPECT_TRUE(dialog->isModal());
    check(*dialog);
    dialog->close();
  });
  trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

class DeviceTestAccess : public TerminalTest {};

TEST_F(DeviceTestAccess, TheItemIsHiddenUnlessServiceItemsAreShown) {
  MakeForm();
  EXPECT_EQ(Controls(*form).deviceTestAction->text(), QStringLiteral("sss"));
  EXPECT_TRUE(Controls(*form).toolsMenu->actions().contains(Controls(*form).deviceTestAction));
  EXPECT_FALSE(Controls(*form).deviceTestAction->isVisible());
  app::ShowServiceItems(*form);
  EXPECT_TRUE(Controls(*form).deviceTestAction->isVisible());
}

TEST_F(DeviceTestAccess, StartUpKeepsOneInstanceHidden) {
  MakeForm();
  app::CreateHiddenDialogs(*form);
  QCoreApplication::processEvents();
  const QList<TTestDevice*> instances = form->findChildren<TTestDevice*>();
  ASSERT_EQ(instances.size(), 1);
  EXPECT_FALSE(instances.front()->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DeviceTestAccess, TheItemOpensTheDialogModallyOverTheMainWindow) {
  MakeForm();
  app::ConnectAppDialogs(*form);
  app::ShowServiceItems(*form);
  QString caption;
  WithDialogUp([&] { Controls(*form).deviceTestAction->trigger(); },
               [&](TTestDevice& dialog) { caption = dialog.windowTitle(); }, form.get());
  EXPECT_EQ(caption, QStringLiteral("设备测试"));
  // Created for the one showing and destroyed when it closed.
  QCoreApplication::processEvents();
  EXPECT_TRUE(form->findChildren<TTestDevice*>().isEmpty());
}

// The main window with its start-up dialogs on the virtual printer.
class DeviceTestOnPrinter : public PrinterTerminalTest {
 protected:
  void SetUp() override {
    PrinterTerminalTest::SetUp();
    app::ConnectAppDialogs(*form);
    app::ShowServiceItems(*form);
    // What the port dialog leaves in force after a serial open.
    PrinterLink().PutLimitInForce(2000);
  }

  void RunDialog(const std::function<void(TTestDevice&)>& check) {
    WithDialogUp([this] { Controls(*form).deviceTestAction->trigger(); }, check, form.get());
  }
};

TEST_F(DeviceTestOnPrinter, ThePrinterRecordsThe232ByteJobForOneCopy) {
  RunDialog([](TTestDevice& dialog) { dialog.printButton->click(); });
  ASSERT_TRUE(printer.WaitForReceived(232, 10s));
  EXPECT_EQ(printer.Received(), model::testing::TestLabelJob("Q0001"));
  EXPECT_EQ(printer.LabelCounter(), 1u);
  EXPECT_TRUE(prompter.Calls().empty());
}

TEST_F(DeviceTestOnPrinter, EveryButtonWorksAgainstThePrinter) {
  QString auth, amounts, number, firmware;
  RunDialog([&](TTestDevice& dialog) {
    dialog.authenticateButton->click();
    auth = dialog.authResultEdit->text();
    dialog.queryAmountButton->click();
    amounts = dialog.amountMemo->toPlainText();
    dialog.readNumberButton->click();
    number = dialog.deviceNumberEdit->text();
    dialog.deviceNumberEdit->setText("202499999999");
    dialog.writeNumberButton->click();
    dialog.queryFirmwareButton->click();
    firmware = dialog.firmwareEdit->text();
    dialog.clearAmountButton->click();
    dialog.copiesEdit->setText("3");
    dialog.printButton->click();
  });
  EXPECT_TRUE(auth.startsWith(QStringLiteral("认证成功,返回值为:  "))) << auth.toStdString();
  EXPECT_TRUE(amounts.startsWith("00000100 00000200")) << amounts.toStdString();
  EXPECT_EQ(number, "202400000001");
  EXPECT_EQ(firmware, "KFW-3.27.0");
  EXPECT_EQ(prompter.Texts(),
            (QStringList{QStringLiteral("写设备号成功"), QStringLiteral("清空金额成功!")}));
  ASSERT_TRUE(printer.WaitForCommands(33, 10s));
  EXPECT_EQ(printer.Profile().deviceNumber, "202499999999");
  for (std::uint32_t amount : printer.Profile().amounts) EXPECT_EQ(amount, 0u);
  EXPECT_EQ(printer.LabelCounter(), 3u);
}

TEST_F(DeviceTestOnPrinter, ASilentPrinterGetsItsQueriesAnsweredWithNoData) {
  printer.SetSilent(true);
  RunDialog([](TTestDevice& dialog) {
    dialog.authenticateButton->click();
    dialog.queryFirmwareButton->click();
  });
  ASSERT_EQ(prompter.Calls().size(), 2u);
  EXPECT_EQ(prompter.Calls()[0].caption, QStringLiteral("设备认证"));
  EXPECT_EQ(prompter.Calls()[0].text, QStringLiteral("没有收到数据"));
  EXPECT_EQ(prompter.Calls()[1].caption, QStringLiteral("Kestra条码打印机调测软件"));
  EXPECT_EQ(prompter.Calls()[1].text, QStringLiteral("没有收到数据!"));
}

TEST_F(DeviceTestOnPrinter, AHungUpLineFailsEveryButtonUnderItsOwnTitle) {
  printer.HangUp();
  RunDialog([](TTestDevice& dialog) {
    dialog.authenticateButton->click();
    dialog.queryAmountButton->click();
    dialog.clearAmountButton->click();
    dialog.printButton->click();
    dialog.readNumberButton->click();
    dialog.deviceNumberEdit->setText("202400000001");
    dialog.writeNumberButton->click();
    dialog.queryFirmwareButton->click();
  });
  const QStringList captions = {"设备认证", "查询金额", "清空金额",  "打印",
                                "读设备号", "写设备号", "查询版本号"};
  ASSERT_EQ(prompter.Calls().size(), static_cast<std::size_t>(captions.size()));
  for (qsizetype i = 0; i < captions.size(); ++i) {
    EXPECT_EQ(prompter.Calls()[static_cast<std::size_t>(i)].caption, captions[i]);
    EXPECT_EQ(prompter.Calls()[static_cast<std::size_t>(i)].text, QStringLiteral("发送数据失败"));
  }
}

// `kestra --demo --service`: the port dialog's defaults connect to the demo
// printer, and every button of the dialog behind "sss" works against it with
// the write time limit the port dialog left in force.
TEST_F(DeviceTestAccess, EveryButtonWorksAgainstTheDemoPrinter) {
  // As main installs it: the printer's port in front of the system's.
  link::LinkBackends backends = link::InstalledLinkBackends();
  const auto printer = app::StartDemoPrinter("", *backends.serial);
  backends.serial = printer.get();
  UseLinkBackends(backends);
  form = std::make_unique<ui::terminal::TMainForm>(RealIo());
  app::CreateHiddenDialogs(*form);
  app::ConnectAppDialogs(*form);
  app::ShowServiceItems(*form);
  form->show();
  {
    ui::portset::TSetPort portDialog(PrinterLink());
    portDialog.show();
    QTest::mouseClick(portDialog.okButton, Qt::LeftButton);
  }
  ASSERT_TRUE(PrinterLink().IsOpen()) << prompter.Texts().join('|').toStdString();

  QString auth, firmware;
  WithDialogUp([this] { Controls(*form).deviceTestAction->trigger(); },
               [&](TTestDevice& dialog) {
                 dialog.authenticateButton->click();
                 auth = dialog.authResultEdit->text();
                 dialog.queryAmountButton->click();
                 dialog.clearAmountButton->click();
                 dialog.printButton->click();
                 dialog.readNumberButton->click();
                 dialog.writeNumberButton->click();
                 dialog.queryFirmwareButton->click();
                 firmware = dialog.firmwareEdit->text();
               },
               form.get());
  EXPECT_TRUE(auth.startsWith(QStringLiteral("认证成功"))) << auth.toStdString();
  EXPECT_EQ(firmware, "KFW-3.27.0");
  EXPECT_EQ(prompter.Texts(),
            (QStringList{QStringLiteral("清空金额成功!"), QStringLiteral("写设备号成功")}));
  // The port answers as each command is written, so all are in by now.
  printer->Inspect([](const model::PrinterModel& model) {
    EXPECT_GE(model.Commands().size(), 34u);  // the link test and 33 of the dialog's
    EXPECT_EQ(model.LabelCounter(), 1u) << "the test label printed once";
  });

  form.reset();
  link::CloseCurrentLink(PrinterLink());
  ::unsetenv("KESTRA_COM1");
}

}  // namespace
}  // namespace kestra::ui::devicetest
