// `kestra --log FILE`: the window started with the protocol log in force, as
// the program sets it up before any window, writes a line for every transfer
// its commands make. Opening the port with the link test and one click on
// "查询版本号" leave the lines a service technician reads afterwards.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program_options.h"
#include "app/start_up.h"
#include "link/link.h"
#include "link/workers.h"
#include "protocol/protocol_log.h"
#include "sim/virtual_printer.h"
#include "ui/support/modal_dialog_driver.h"
#include "ui/support/scripted_prompter.h"
#include "ui/terminal/main_form.h"

namespace kestra::app {
namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The part of a line after its time: "serial TX 2 ...".
std::string AfterTime(const std::string& line) {
  const auto blank = line.find(' ');
  return blank == std::string::npos ? line : line.substr(blank + 1);
}

// Whether the lines hold one that reads exactly so after its time, at or
// after from; its index, or -1.
int Find(const std::vector<std::string>& lines, const std::string& wanted, int from = 0) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i) {
    if (AfterTime(lines[static_cast<std::size_t>(i)]) == wanted) return i;
  }
  return -1;
}

// The escaped texts of the received lines from index from on, joined.
std::string ReceivedTextFrom(const std::vector<std::string>& lines, int from) {
  std::string text;
  for (std::size_t i = static_cast<std::size_t>(from); i < lines.size(); ++i) {
    const std::string rest = AfterTime(lines[i]);
    if (!rest.starts_with("serial RX ")) continue;
    const auto textStart = rest.find(' ', std::string("serial RX ").size()) + 1;
    text += rest.substr(textStart, rest.find('\t') - textStart);
  }
  return text;
}

class WindowProtocolLog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(printer_.Running()) << printer_.Error();
    printer_.SetVersionText("KESTRA LOG-7 V1.0");
    ::setenv("KESTRA_COM1", printer_.DevicePath().c_str(), 1);
  }
  void TearDown() override { ::unsetenv("KESTRA_COM1"); }

  QTemporaryDir folder_;
  sim::VirtualPrinter printer_;
  ui::testing::ScriptedPrompter prompter_;
};

TEST_F(WindowProtocolLog, TheLinkTestAndAVersionQueryLeaveTheirLines) {
  const std::string path = folder_.filePath(QStringLiteral("wire.log")).toStdString();
  // What `kestra --log FILE` does before it creates the window.
  ASSERT_EQ(ParseCommandLine({"--log", QString::fromStdString(path)}).options.logPath, path);
  protocol::ProtocolLog log(path);
  ASSERT_TRUE(log.Opened()) << log.Error();
  {
    // The window's link, attached as the program attaches it: lines named by
    // the link's kind.
    link::Link printerLink;
    printerLink.AttachTransferLog(&log);
    ui::terminal::TMainForm form(link::RealLinkIo(printerLink));
    ConnectAppDialogs(form);
    form.show();

    // OK on the dialog's defaults: COM1, with the link test.
    ASSERT_TRUE(ui::testing::OpenPortDialogFromTheMenu(form)) << "the port dialog did not open";
    ASSERT_TRUE(printerLink.IsOpen()) << prompter_.Texts().join('|').toStdString();
    auto* version = form.findChild<QAbstractButton*>(QStringLiteral("btnQueryVersion"));
    ASSERT_NE(version, nullptr);
    const qsizetype boxes = prompter_.Texts().size();
    version->click();
    ASSERT_GT(prompter_.Texts().size(), boxes) << "the version query showed no box";
    EXPECT_TRUE(prompter_.Texts().last().contains(QStringLiteral("KESTRA LOG-7 V1.0")))
        << prompter_.Texts().last().toStdString();
    form.Workers().ReceiveRunning = false;
  }
  log.Flush();

  const std::vector<std::string> lines = Lines(path);
  const int linkTest = Find(lines, "serial TX 2 <\\x02>k\t02 6B\tLinkTestCmd");
  ASSERT_GE(linkTest, 0) << ::testing::PrintToString(lines);
  EXPECT_GE(Find(lines, "serial RX 1 Y\t59", linkTest), 0) << ::testing::PrintToString(lines);
  const int query = Find(lines, "serial TX 2 <\\x02>v\t02 76\tVersionCmd", linkTest);
  ASSERT_GE(query, 0) << ::testing::PrintToString(lines);
  EXPECT_TRUE(ReceivedTextFrom(lines, query).starts_with("KESTRA LOG-7 V1.0"))
      << ::testing::PrintToString(lines);
  // Every line: milliseconds with three decimals, the link kind, TX or RX.
  for (const std::string& line : lines) {
    EXPECT_NE(line.find('.'), std::string::npos) << line;
    EXPECT_TRUE(AfterTime(line).starts_with("serial TX ") ||
                AfterTime(line).starts_with("serial RX "))
        << line;
  }
}

}  // namespace
}  // namespace kestra::app
