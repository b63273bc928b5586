// The firmware upgrade from the main window as start-up wires it: "升级程序"
// sends the upgrade command, the download dialog comes up over the window,
// and the file chosen there reaches the virtual printer as its firmware
// image, byte for byte.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <string>

#include "app/start_up.h"
#include "link/link.h"
#include "link/link_io.h"
#include "link/port_open.h"
#include "link/serial_channel.h"
#include "sim/virtual_printer.h"
#include "ui/download/down_dialog.h"
#include "ui/support/main_form_controls.h"
#include "ui/support/scripted_prompter.h"
#include "ui/terminal/main_form.h"

namespace kestra::ui::download {
namespace {

using ui::testing::Controls;

using ui::testing::PromptKind;

constexpr std::int32_t kFlowNone = 2;
const std::string kUpgradeCmd = "\x02!\xAA\x55\xA5\x5A\r";

TEST(Upgrade, TheFileChosenAfterTheUpgradeCommandBecomesThePrintersFirmwareImage) {
  link::Link printerLink;
  sim::VirtualPrinter printer;
  ASSERT_TRUE(printer.Running()) << printer.Error();
  ui::testing::ScriptedPrompter prompter;
  QTemporaryDir folder;
  // Any bytes at all, the command bytes included: the printer parses none of it.
  std::string image(30000, '\0');
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 31 % 256);
  const QString path = folder.filePath(QStringLiteral("KP420-3.28.fw"));
  std::ofstream(path.toStdString(), std::ios::binary) << image;

  ui::terminal::TMainForm mainForm(link::RealLinkIo(printerLink));
  app::ConnectAppDialogs(mainForm);
  mainForm.show();
  ASSERT_TRUE(link::OpenSerial(printerLink, printer.DevicePath(), 115200, 8, 1, kFlowNone, 0));
  printerLink.SetKind(link::kPortSerial);
  printerLink.SetOpen(true);

  prompter.AnswerOk();  // "你将升级打印机监控程序,..."
  QWidget* owner = nullptr;
  bool sawDialog = false;
  std::string receivedWhenShown;
  std::function<void()> driveDialog = [&] {
    auto* dialog = qobject_cast<TDownDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      QTimer::singleShot(20, driveDialog);
      return;
    }
    sawDialog = true;
    owner = dialog->parentWidget();
    receivedWhenShown = printer.Received();
    prompter.ChooseFile(path);
    QTest::mouseClick(dialog->browseButton, Qt::LeftButton);
    QTest::mouseClick(dialog->downloadButton, Qt::LeftButton);
    dialog->close();
  };
  QTimer::singleShot(20, driveDialog);
  Controls(mainForm).upgradeAction->trigger();  // returns once the dialog has closed

  ASSERT_TRUE(sawDialog) << prompter.Texts().join(QStringLiteral(" / ")).toStdString();
  EXPECT_EQ(owner, &mainForm);
  EXPECT_EQ(receivedWhenShown, kUpgradeCmd);
  ASSERT_TRUE(printer.WaitForReceived(kUpgradeCmd.size() + image.size(), std::chrono::seconds(20)));
  EXPECT_TRUE(printer.FirmwareImage() == image) << "the image differs from the file";
  EXPECT_EQ(prompter.Texts(), QStringList({"你将升级打印机监控程序,并且请检查打印机型号是否正确!",
                                           "下载完毕!请执行其他操作!"}));
  EXPECT_TRUE(printerLink.IsOpen());

  prompter.AnswerOk();  // the exit question
  mainForm.close();
  link::CloseCurrentLink(printerLink);
}

}  // namespace
}  // namespace kestra::ui::download
