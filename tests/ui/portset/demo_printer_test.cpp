// `kestra --demo`: the options, and the promise behind them: with the demo
// printer started, the port dialog's defaults connect at once and the printer
// answers with the version text it was given.
#include "app/demo_printer.h"

#include <gtest/gtest.h>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/program_options.h"
#include "link/link.h"
#include "link/port_open.h"
#include "protocol/commands.h"
#include "ui/portset/set_port.h"
#include "ui/support/scripted_prompter.h"

namespace kestra::app {
namespace {

struct ArgumentsCase {
  QStringList arguments;
  bool wanted;
  std::string versionText;
  bool refused;
};

class DemoArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(DemoArgumentsTest, Parse) {
  const ArgumentsCase& c = GetParam();
  const CommandLine commandLine = ParseCommandLine(c.arguments);
  EXPECT_EQ(commandLine.options.demo, c.wanted);
  EXPECT_EQ(commandLine.options.demoVersionText, c.versionText);
  EXPECT_EQ(commandLine.exitStatus == kUsageErrorStatus, c.refused) << commandLine.text;
}

INSTANTIATE_TEST_SUITE_P(
    Options, DemoArgumentsTest,
    ::testing::Values(ArgumentsCase{{}, false, "", false},
                      ArgumentsCase{{"-style", "fusion"}, false, "", false},
                      ArgumentsCase{{"--demo"}, true, "", false},
                      ArgumentsCase{
                          {"--demo", "--demo-version", "VKTA 1.0"}, true, "VKTA 1.0", false},
                      ArgumentsCase{{"--demo-version", "X2"}, true, "X2", false},
                      ArgumentsCase{{"--demo-version=VKTA-7"}, true, "VKTA-7", false},
                      ArgumentsCase{{"--demo", "--demo-version"}, false, "", true}));

TEST(DemoPrinter, StartsOnlyWhenTheOptionsAskForIt) {
  ::setenv("KESTRA_COM1", "/dev/ttyUSB7", 1);
  EXPECT_EQ(StartDemoPrinterIfWanted({false, "VKTA 1.0", true, "wire.log", {}},
                                     *link::InstalledLinkBackends().serial),
            nullptr);
  EXPECT_STREQ(std::getenv("KESTRA_COM1"), "/dev/ttyUSB7") << "COM1 stays where it was";
  ::unsetenv("KESTRA_COM1");
}

// Sends one command and gathers its answer until it is at least size bytes
// long (or five seconds have gone).
std::string Ask(link::Link& printerLink, const std::string& command, std::size_t size) {
  if (!link::WriteData(printerLink, command.data(), static_cast<std::int32_t>(command.size()),
                       2000)) {
    return "";
  }
  std::string reply;
  for (int tries = 0; tries < 50 && reply.size() < size; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    reply += link::ReadData(printerLink).text;
  }
  return reply;
}

TEST(DemoPrinter, DialogDefaultsConnectToItAndItAnswersTheGivenVersion) {
  ui::testing::ScriptedPrompter prompter;
  // What main does for --demo-version "VKTA demo 9": the printer's port in
  // front of the system's serial ports.
  link::LinkBackends backends = link::InstalledLinkBackends();
  auto printer = StartDemoPrinterIfWanted({true, "VKTA demo 9", false, "", {}}, *backends.serial);
  ASSERT_TRUE(printer);
  EXPECT_EQ(std::getenv("KESTRA_COM1"), printer->DevicePath());
  backends.serial = printer.get();
  link::Link printerLink(backends);

  {
    ui::portset::TSetPort dialog(printerLink);
    dialog.show();
    QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible()) << prompter.Texts().join('|').toStdString();
  }
  ASSERT_TRUE(printerLink.IsOpen());
  EXPECT_TRUE(printerLink.Status().verifiedOnOpen) << "the link test ran";

  EXPECT_EQ(Ask(printerLink, protocol::VersionCmd(), 11), "VKTA demo 9");

  link::CloseCurrentLink(printerLink);
  ::unsetenv("KESTRA_COM1");
}

}  // namespace
}  // namespace kestra::app
