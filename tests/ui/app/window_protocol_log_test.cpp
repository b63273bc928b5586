// The window's session log: the one `kestra --log FILE` starts (the program
// opens it before any window and hands it to the window) and the one
// "通讯日志..." in the Tools menu starts and stops. Opening the port with the
// link test and one click on "查询版本号" leave the lines a service
// technician reads afterwards, named by the port the link has open.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QDir>
#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <memory>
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
#include "ui/terminal/terminal_texts.h"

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

// The escaped texts of the lines port received from index from on, joined.
std::string ReceivedTextFrom(const std::vector<std::string>& lines, const std::string& port,
                             int from) {
  const std::string received = port + " RX ";
  std::string text;
  for (std::size_t i = static_cast<std::size_t>(from); i < lines.size(); ++i) {
    const std::string rest = AfterTime(lines[i]);
    if (!rest.starts_with(received)) continue;
    const auto textStart = rest.find(' ', received.size()) + 1;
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

  // Opens COM1 from the port dialog with its defaults (the link test on) and
  // asks for the version; the port's name as the link gives it.
  std::string OpenAndAskVersion(ui::terminal::TMainForm& form, link::Link& printerLink) {
    EXPECT_TRUE(ui::testing::OpenPortDialogFromTheMenu(form)) << "the port dialog did not open";
    EXPECT_TRUE(printerLink.IsOpen()) << prompter_.Texts().join('|').toStdString();
    AskVersion(form);
    return printerLink.PortName();
  }
  void AskVersion(ui::terminal::TMainForm& form) {
    auto* version = form.findChild<QAbstractButton*>(QStringLiteral("btnQueryVersion"));
    ASSERT_NE(version, nullptr);
    const qsizetype boxes = prompter_.Texts().size();
    version->click();
    ASSERT_GT(prompter_.Texts().size(), boxes) << "the version query showed no box";
    EXPECT_TRUE(prompter_.Texts().last().contains(QStringLiteral("KESTRA LOG-7 V1.0")))
        << prompter_.Texts().last().toStdString();
  }
  // The lines of a version query after opening with the link test, each line
  // in the protocol log's format under port.
  static void ExpectLinkTestAndVersionLines(const std::vector<std::string>& lines,
                                            const std::string& port) {
    const int linkTest = Find(lines, port + " TX 2 <\\x02>k\t02 6B\tLinkTestCmd");
    ASSERT_GE(linkTest, 0) << ::testing::PrintToString(lines);
    EXPECT_GE(Find(lines, port + " RX 1 Y\t59", linkTest), 0) << ::testing::PrintToString(lines);
    const int query = Find(lines, port + " TX 2 <\\x02>v\t02 76\tVersionCmd", linkTest);
    ASSERT_GE(query, 0) << ::testing::PrintToString(lines);
    EXPECT_TRUE(ReceivedTextFrom(lines, port, query).starts_with("KESTRA LOG-7 V1.0"))
        << ::testing::PrintToString(lines);
    // Every line: milliseconds with three decimals, the port, TX or RX and
    // the byte count, as kestra-cli's --log writes them.
    const QRegularExpression format(
        QStringLiteral("^\\d+\\.\\d{3} %1 (TX|RX) \\d+ ")
            .arg(QRegularExpression::escape(QString::fromStdString(port))));
    for (const std::string& line : lines) {
      EXPECT_TRUE(format.match(QString::fromStdString(line)).hasMatch()) << line;
    }
  }

  QTemporaryDir folder_;
  sim::VirtualPrinter printer_;
  ui::testing::ScriptedPrompter prompter_;
};

TEST_F(WindowProtocolLog, TheLogOfTheCommandLineNamesThePortOfEachTransfer) {
  const std::string path = folder_.filePath(QStringLiteral("wire.log")).toStdString();
  // What `kestra --log FILE` does: the log is opened before the window and
  // handed to it.
  ASSERT_EQ(ParseCommandLine({"--log", QString::fromStdString(path)}).options.logPath, path);
  auto log = std::make_unique<protocol::ProtocolLog>(path);
  ASSERT_TRUE(log->Opened()) << log->Error();
  std::string port;
  {
    link::Link printerLink;
    ui::terminal::TMainForm form(link::RealLinkIo(printerLink));
    ConnectAppDialogs(form);
    form.AdoptSessionLog(std::move(log), QString::fromStdString(path));
    form.show();
    EXPECT_TRUE(form.SessionLogRunning());
    port = OpenAndAskVersion(form, printerLink);
    form.Workers().ReceiveRunning = false;
  }
  // The window closed its log, so every line is in the file.
  ASSERT_FALSE(port.empty());
  ExpectLinkTestAndVersionLines(Lines(path), port);
}

TEST_F(WindowProtocolLog, TheToolsMenuStartsAndStopsASessionLog) {
  const QString path = folder_.filePath(QStringLiteral("session.log"));
  link::Link printerLink;
  ui::terminal::TMainForm form(link::RealLinkIo(printerLink));
  ConnectAppDialogs(form);
  form.show();
  auto* item = form.findChild<QAction*>(QStringLiteral("m_commLog"));
  auto* panel = form.findChild<QLabel*>(QStringLiteral("StatusPanelLog"));
  ASSERT_NE(item, nullptr);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(item->text(), QStringLiteral("通讯日志..."));
  EXPECT_FALSE(panel->isVisible());

  prompter_.ChooseFile(path);
  item->trigger();
  ASSERT_TRUE(form.SessionLogRunning());
  ASSERT_FALSE(prompter_.Calls().empty());
  EXPECT_EQ(prompter_.Calls().back().kind, ui::testing::PromptKind::SaveFile);
  EXPECT_EQ(prompter_.Calls().back().request.caption, QStringLiteral("通讯日志"));
  EXPECT_TRUE(item->isChecked());
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->text(), QStringLiteral("通讯日志：session.log"));
  EXPECT_EQ(panel->toolTip(), QDir::toNativeSeparators(path));

  const std::string port = OpenAndAskVersion(form, printerLink);
  item->trigger();  // stops it: every line is in the file now
  EXPECT_FALSE(form.SessionLogRunning());
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(panel->isVisible());
  const std::vector<std::string> lines = Lines(path.toStdString());
  ExpectLinkTestAndVersionLines(lines, port);

  // Stopped is stopped: the next query leaves the file as it was.
  AskVersion(form);
  EXPECT_EQ(Lines(path.toStdString()), lines);
  form.Workers().ReceiveRunning = false;
}

TEST_F(WindowProtocolLog, AFileThatCannotBeWrittenIsNamedWithTheReason) {
  const QString path = folder_.filePath(QStringLiteral("no such folder/session.log"));
  link::Link printerLink;
  ui::terminal::TMainForm form(link::RealLinkIo(printerLink));
  form.show();
  auto* item = form.findChild<QAction*>(QStringLiteral("m_commLog"));
  ASSERT_NE(item, nullptr);

  prompter_.ChooseFile(path);
  item->trigger();
  EXPECT_FALSE(form.SessionLogRunning());
  EXPECT_FALSE(item->isChecked());
  ASSERT_FALSE(prompter_.Calls().empty());
  const ui::testing::PromptCall& box = prompter_.Calls().back();
  EXPECT_EQ(box.kind, ui::testing::PromptKind::Message);
  EXPECT_EQ(box.caption, QStringLiteral("通讯日志"));
  EXPECT_TRUE(box.text.startsWith(QStringLiteral("无法写入通讯日志文件%1：").arg(path)))
      << box.text.toStdString();
  EXPECT_GT(box.text.size(), QStringLiteral("无法写入通讯日志文件%1：").arg(path).size())
      << "the system's reason is missing";

  // A cancelled dialog starts nothing and says nothing.
  prompter_.ClearCalls();
  prompter_.CancelFileDialog();
  item->trigger();
  EXPECT_FALSE(form.SessionLogRunning());
  EXPECT_FALSE(item->isChecked());
  EXPECT_EQ(prompter_.Texts().size(), 0);
}

}  // namespace
}  // namespace kestra::app
