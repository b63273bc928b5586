// kestra-cli on a production line: port paths, the one-click commands, send,
// verified writes, diffs, batches of printers, JSON, the protocol log and dry
// runs; each run as a script runs it, against virtual printers on
// pseudo-terminals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "protocol/commands.h"
#include "sim/virtual_printer.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

using namespace std::chrono_literals;

// Bytes of the link test. Unless --no-link-test is given, they go out ahead of each command's own
// bytes, so expectations on Received() start with them.
const std::string kLinkTest = protocol::LinkTestCmd();

// Substring test used for every check on output and error text. A message may therefore carry more
// words around the part a test looks for.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Each test gets a fresh temporary folder for saved settings, page files and logs. Printers are
// made per test and live as long as the unique_ptr Printer returns.
class CliLinesTest : public ::testing::Test {
 protected:
  // Starts a virtual printer with the given profile, a default one if none is passed. A printer
  // that failed to start is recorded as a non-fatal failure with its error and is still returned.
  std::unique_ptr<sim::VirtualPrinter> Printer(model::PrinterProfile profile = {}) {
    auto printer = std::make_unique<sim::VirtualPrinter>(profile);
    EXPECT_TRUE(printer->Running()) << printer->Error();
    return printer;
  }
  // The printer's settings saved by config read, as a line engineer keeps them.
  std::string SavedFrom(sim::VirtualPrinter& printer, const char* name) {
    const std::string path = (folder_.path() / name).string();
    // config read writes the printer's words to PATH as an ini file; a non-zero status is reported
    // with its stderr.
    const CliRun read = RunCli({"--port", printer.DevicePath(), "config", "read", path});
    EXPECT_EQ(read.status, 0) << read.err;
    // Drops the read's bytes, so later checks of Received() see only what the command under test
    // sent.
    printer.ClearReceived();
    return path;
  }
  // Writes the bytes as they are, in binary mode with no newline translation. The stream is a
  // temporary, so the file is flushed and closed before the path is returned.
  std::string Write(const char* name, const std::string& bytes) {
    const std::string path = (folder_.path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  TempFolder folder_;
};

// Each word must appear in --help: the commands and options, the PORT,PORT batch form, the {port}
// text, exit status 4 for config diff, and the ranking of statuses that BatchStatus applies to a
// batch.
TEST_F(CliLinesTest, HelpDocumentsEveryCommandOptionAndStatusAndVersionSaysWhichBuild) {
  const CliRun help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* word :
       {"ports", "query version | fonts | graphics", "reset", "self-test", "clear-fonts",
        "send TEXT", "--hex", "--file PAGE", "--wait MS", "--hex-reply", "diff A.ini [B.ini]",
        "show [FILE.ini]", "--verify", "--yes", "--json", "--log FILE", "--dry-run", "--version",
        "--reconnect SECONDS", "PORT,PORT", "{port}", "4  config diff", "0 < 4 < 1 < 3"}) {
    EXPECT_TRUE(Has(help.out, word)) << word;
  }
  const CliRun version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("kestra-cli ")) << version.out;
}

TEST_F(CliLinesTest, APortPathMustLeadToACharacterDeviceAndAnyLinkToOneWorks) {
  auto printer = Printer();
  const std::filesystem::path link = folder_.path() / "kestra-printer";
  // A symbolic link to the pseudo-terminal. The CLI follows it, and stderr names both the link and
  // its target in the form LINK (DEVICE).
  std::filesystem::create_symlink(printer->DevicePath(), link);
  const CliRun viaLink = RunCli({"--port", link.string(), "query", "version"});
  EXPECT_EQ(viaLink.status, 0) << viaLink.err;
  EXPECT_EQ(viaLink.out, printer->Profile().versionText + "\n");
  EXPECT_TRUE(Has(viaLink.err, link.string() + " (" + printer->DevicePath() + ")")) << viaLink.err;

  // Clears the first run's bytes, so the last check proves that neither refused run sent anything.
  printer->ClearReceived();
  const std::string file = Write("not-a-port", "x");
  const std::string missing = (folder_.path() / "gone").string();
  struct Case {
    std::string port;
    const char* says;
  };
  // A regular file and a missing path are both refused with status 2 and a message that quotes the
  // path.
  for (const Case& c : {Case{file, "is not a character device"}, Case{missing, "does not exist"}}) {
    const CliRun run = RunCli({"--port", c.port, "reset"});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_TRUE(Has(run.err, "'" + c.port + "' " + c.says)) << run.err;
  }
  EXPECT_EQ(printer->Received(), "");
}

TEST_F(CliLinesTest, TheOneClickCommandsSendTheWindowsBytes) {
  struct Case {
    std::vector<std::string> args;
    std::string bytes;  // after the link test
    std::string out;
  };
  const model::PrinterProfile profile;
  // Each row holds the arguments, the bytes expected after the link test, and standard output. The
  // version reply gains a newline, the font and graphics lists come out as the profile holds them,
  // and the three actions print nothing.
  const Case cases[] = {
      {{"query", "version"}, protocol::VersionCmd(), profile.versionText + "\n"},
      {{"query", "fonts"}, protocol::FontListCmd(), profile.fontListText},
      {{"query", "graphics"}, protocol::GraphicsListCmd(), profile.graphicsListText},
      {{"reset"}, protocol::ResetCmd(), ""},
      {{"self-test"}, protocol::SelfTestCmd(), ""},
      {{"clear-fonts", "--yes"}, protocol::ClearFontsCmd(), ""},
  };
  for (const Case& c : cases) {
    // A fresh printer per case, so Received() holds only this case's link test and command.
    auto printer = Printer();
    std::vector<std::string> args = {"--port", printer->DevicePath()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = RunCli(args);
    SCOPED_TRACE(c.args.front() + ": " + run.err);
    EXPECT_EQ(run.status, 0);
    // Waits up to 5 s for the link test plus the command bytes before comparing. On a timeout,
    // ASSERT ends this test.
    ASSERT_TRUE(printer->WaitForReceived(kLinkTest.size() + c.bytes.size(), 5s));
    EXPECT_EQ(printer->Received(), kLinkTest + c.bytes);
    // The replies' CR LF are the printer's own; the text goes out as it came.
    EXPECT_EQ(run.out, c.out);
  }
}

TEST_F(CliLinesTest, ClearFontsAsksForYesAndAQueryWithoutAReplyFails) {
  auto printer = Printer();
  // Without --yes, clear-fonts is a usage error (status 2) whose message names --yes. The port is
  // not opened, so the printer receives nothing.
  const CliRun refused = RunCli({"--port", printer->DevicePath(), "clear-fonts"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_TRUE(Has(refused.err, "--yes")) << refused.err;
  EXPECT_EQ(printer->Received(), "") << "clear-fonts without --yes opened the port";

  // A silent printer takes bytes but never replies. With --no-link-test the version query is the
  // first exchange, so the failure is that query's 100 ms wait and status 1.
  printer->SetSilent(true);
  const CliRun silent =
      RunCli({"--port", printer->DevicePath(), "--no-link-test", "query", "version"});
  EXPECT_EQ(silent.status, 1);
  EXPECT_TRUE(Has(silent.err, "did not answer within 100 ms")) << silent.err;
}

TEST_F(CliLinesTest, SendTakesEscapedTextHexOrAPageFileAndShowsTheReply) {
  // The page file holds the same two bytes as the escaped text and the hex forms, so every row
  // must put VersionCmd on the wire.
  const std::string page = Write("page.txt", std::string("\x02v", 2));
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::string version = model::PrinterProfile{}.versionText;
  // Without --wait nothing is printed. With --wait 400 the reply is shown as text, or with
  // --hex-reply as hex bytes, each followed by a space.
  const Case cases[] = {
      {{"send", "<\\x02>v"}, ""},
      {{"send", "--hex", "02 76"}, ""},
      {{"send", "--file", page}, ""},
      {{"send", "<\\x02>v", "--wait", "400"}, version + "\n"},
      {{"send", "--hex", "02 76", "--wait", "400", "--hex-reply"},
       "4B 45 53 54 52 41 20 4B 50 2D 34 32 30 20 56 33 2E 32 37 \n"},
  };
  for (const Case& c : cases) {
    auto printer = Printer();
    std::vector<std::string> args = {"--port", printer->DevicePath(), "--no-link-test"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = RunCli(args);
    SCOPED_TRACE(run.err);
    EXPECT_EQ(run.status, 0);
    // Only two bytes are awaited, because --no-link-test leaves just the sent bytes.
    ASSERT_TRUE(printer->WaitForReceived(2, 5s));
    EXPECT_EQ(printer->Received(), protocol::VersionCmd());
    EXPECT_EQ(run.out, c.out);
  }
  // Hex digits without a separating space are refused with status 2. /dev/null is a character
  // device, so the status comes from the hex text, not from the port check.
  const CliRun badHex = RunCli({"--port", "/dev/null", "send", "--hex", "0276"});
  EXPECT_EQ(badHex.status, 2) << badHex.err;
}

TEST_F(CliLinesTest, VerifyNamesTheWordThePrinterDidNotTake) {
  auto source = Printer();
  source->SetWord(0x00, 0x0123);  // LabelLen
  // The saved file now carries 0123 at word 0x00, so writing it to a default printer changes that
  // word.
  const std::string file = SavedFrom(*source, "line.ini");

  auto good = Printer();
  // A normal printer takes every word. --verify reads the words back, reports them the same and
  // exits 0.
  const CliRun clean = RunCli({"--port", good->DevicePath(), "config", "write", file, "--verify"});
  EXPECT_EQ(clean.status, 0) << clean.err;
  EXPECT_TRUE(Has(clean.err, "read back the same")) << clean.err;

  // With ignoredWriteAddress the virtual printer drops writes to word 0x00, so the read-back
  // differs there. The error gives the address, the caption, the value sent and a count of words
  // not taken, with status 1.
  model::PrinterProfile stubborn;
  stubborn.ignoredWriteAddress = 0x00;
  auto bad = Printer(stubborn);
  const std::uint16_t kept = bad->Word(0x00);
  const CliRun caught = RunCli({"--port", bad->DevicePath(), "config", "write", file, "--verify"});
  EXPECT_EQ(caught.status, 1) << caught.err;
  EXPECT_TRUE(Has(caught.err, "word 0x00 (Label Len/LabelLen, ")) << caught.err;
  EXPECT_TRUE(Has(caught.err, "): sent 0123, the printer holds ")) << caught.err;
  EXPECT_TRUE(Has(caught.err, "did not take 1 of the")) << caught.err;
  // The printer still holds the value it had before the write.
  EXPECT_EQ(bad->Word(0x00), kept);
}

TEST_F(CliLinesTest, DiffShowsTheSettingsThatDifferAndWritesNothing) {
  auto first = Printer();
  auto second = Printer();
  // Only the second printer has word 0x00 changed, so the two saved files differ in that one word.
  second->SetWord(0x00, 0x0123);
  const std::string a = SavedFrom(*first, "a.ini");
  const std::string b = SavedFrom(*second, "b.ini");

  // Diffing two files gives status 4 when settings differ and one line per differing word in A ->
  // B order: 0400 from a.ini, then 0123 from b.ini.
  const CliRun files = RunCli({"config", "diff", a, b});
  EXPECT_EQ(files.status, 4) << files.err;
  EXPECT_TRUE(Has(files.out, "(Label Len/LabelLen): 0400 -> 0123\n")) << files.out;
  // A single newline in all of the output means no other word and no header line was printed.
  EXPECT_EQ(std::count(files.out.begin(), files.out.end(), '\n'), 1) << files.out;

  // A file diffed against itself gives status 0 and no output.
  const CliRun same = RunCli({"config", "diff", a, a});
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, "");

  // With --port and one file, the printer's value comes first (0123 on the printer), then the
  // file's (0400 in a.ini).
  const CliRun printer = RunCli({"--port", second->DevicePath(), "config", "diff", a});
  EXPECT_EQ(printer.status, 4) << printer.err;
  EXPECT_TRUE(Has(printer.out, "(Label Len/LabelLen): 0123 -> 0400\n")) << printer.out;
  // Every command the printer saw is checked, so a single register write anywhere fails the test.
  for (const model::SimCommand& command : second->Commands()) {
    EXPECT_NE(command.kind, model::CommandKind::kRegisterWrite) << "diff wrote to the printer";
  }

  // show reads one file and prints its settings under their tab captions as UTF-8 text.
  const CliRun show = RunCli({"config", "show", b});
  EXPECT_EQ(show.status, 0) << show.err;
  EXPECT_TRUE(Has(show.out, "(Label Len/LabelLen): 0123\n")) << show.out;
  EXPECT_TRUE(show.out.starts_with("[常用设置]\n")) << "settings come under their tab";
  // Captions, items and texts all read as UTF-8: nothing shown as an escape.
  EXPECT_FALSE(Has(show.out, "<\\x")) << show.out;
}

TEST_F(CliLinesTest, ABatchRunsEveryPrinterAndOneSilentPrinterFailsOnlyItself) {
  auto one = Printer();
  auto silent = Printer();
  auto three = Printer();
  silent->SetSilent(true);
  // The two --port options, the second a comma list, give three ports in the order typed.
  const CliRun run = RunCli({"--port", one->DevicePath(), "--port",
                             silent->DevicePath() + "," + three->DevicePath(), "query", "version"});
  EXPECT_EQ(run.status, 1) << run.err;
  // Both answering printers received the link test and then the version query.
  for (auto* printer : {one.get(), three.get()}) {
    ASSERT_TRUE(printer->WaitForReceived(kLinkTest.size() + 2, 5s));
    EXPECT_EQ(printer->Received(), kLinkTest + protocol::VersionCmd());
  }
  // The silent printer receives only the link test; with no answer it is sent nothing more.
  EXPECT_EQ(silent->Received(), kLinkTest);
  // Stderr marks each port ok or FAILED, then a summary counts ports and gives the batch exit
  // status.
  EXPECT_TRUE(Has(run.err, silent->DevicePath() + ": FAILED")) << run.err;
  EXPECT_TRUE(Has(run.err, one->DevicePath() + ": ok")) << run.err;
  EXPECT_TRUE(Has(run.err, "3 ports: 2 succeeded, 1 failed (exit 1)")) << run.err;
  // Standard output carries only the answering ports' headers and replies, none for the failed
  // port.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4) << run.out;  // two headers, two replies
}

// A line of printers checked against the golden file: one differs, one does
// not answer. The run must say that a printer failed (1), not merely that
// settings differ (4), or a script would take the silent printer as checked.
TEST_F(CliLinesTest, ADiffOverABatchWithASilentPrinterExitsOneNotFour) {
  auto golden = Printer();
  const std::string file = SavedFrom(*golden, "golden.ini");
  auto differs = Printer();
  differs->SetWord(0x00, 0x0123);
  auto silent = Printer();
  silent->SetSilent(true);
  // In the summary the differing printer counts as not succeeded, since its own status is 4. It
  // still prints its diff line, and BatchStatus ranks the silent printer's 1 above 4.
  const CliRun run = RunCli(
      {"--port", differs->DevicePath() + "," + silent->DevicePath(), "config", "diff", file});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(Has(run.out, "(Label Len/LabelLen): 0123 -> 0400\n")) << run.out;
  EXPECT_TRUE(Has(run.err, silent->DevicePath() + ": FAILED")) << run.err;
  EXPECT_TRUE(Has(run.err, "did not answer the link test")) << run.err;
  EXPECT_TRUE(Has(run.err, "2 ports: 0 succeeded, 2 failed (exit 1)")) << run.err;

  // Without the silent printer the same diff says the settings differ.
  const CliRun answered = RunCli({"--port", differs->DevicePath() + "," + golden->DevicePath(),
                                  "config", "diff", file});
  EXPECT_EQ(answered.status, 4) << answered.err;
}

TEST_F(CliLinesTest, JsonIsOneDocumentWithAResultPerPort) {
  auto one = Printer();
  auto silent = Printer();
  silent->SetSilent(true);
  // --json replaces the text output with one JSON document on stdout. It holds the command name,
  // the batch status, and one entry per port in the order the ports were given.
  const CliRun run = RunCli({"--json", "--port", one->DevicePath(), "--port", silent->DevicePath(),
                             "query", "version"});
  EXPECT_EQ(run.status, 1) << run.err;
  const nlohmann::json document = nlohmann::json::parse(run.out);
  EXPECT_EQ(document["command"], "query");
  EXPECT_EQ(document["status"], 1);
  ASSERT_EQ(document["ports"].size(), 2u);
  const nlohmann::json& good = document["ports"][0];
  EXPECT_EQ(good["port"], one->DevicePath());
  EXPECT_EQ(good["status"], 0);
  // A query's reply goes under data, as the version text without the newline that the text output
  // adds.
  EXPECT_EQ(good["data"]["version"], one->Profile().versionText);
  EXPECT_TRUE(good["seconds"].is_number());
  const nlohmann::json& bad = document["ports"][1];
  EXPECT_EQ(bad["status"], 1);
  // A failed port carries its status and the reason as message.
  EXPECT_TRUE(Has(bad["message"].get<std::string>(), "did not answer the link test"));
}

TEST_F(CliLinesTest, TheLogHasALineForEveryTransferAndAnUnwritableLogStopsFirst) {
  auto printer = Printer();
  const std::string log = (folder_.path() / "wire.log").string();
  // config show without a file reads from the printer, so the log covers the link test and
  // register reads.
  const CliRun run = RunCli({"--port", printer->DevicePath(), "--log", log, "config", "show"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Each line names the port between spaces, then TX or RX, the byte count, the bytes as escaped
  // text, a tab and the same bytes in hex. A TX line adds a tab, the command name and its
  // arguments.
  ASSERT_GE(lines.size(), 4u);
  const std::string port = " " + printer->DevicePath() + " ";
  EXPECT_TRUE(Has(lines[0], port + "TX 2 <\\x02>k\t02 6B\tLinkTestCmd")) << lines[0];
  EXPECT_TRUE(Has(lines[1], port + "RX 1 Y\t59")) << lines[1];
  EXPECT_TRUE(Has(lines[2], port + "TX 5 <\\x02>Ke")) << lines[2];
  EXPECT_TRUE(Has(lines[2], "\tRegisterReadCmd 0x")) << lines[2];
  EXPECT_TRUE(Has(lines[3], port + "RX 6 ")) << lines[3];
  EXPECT_TRUE(Has(lines[3], "<\\x0D><\\x0A>\t")) << lines[3];

  printer->ClearReceived();
  // A folder as the log path cannot be opened for writing: status 3, and the printer receives
  // nothing, so the log is opened before the port.
  const CliRun refused =
      RunCli({"--port", printer->DevicePath(), "--log", folder_.path().string(), "reset"});
  EXPECT_EQ(refused.status, 3) << refused.err;
  EXPECT_TRUE(Has(refused.err, "cannot write the log")) << refused.err;
  EXPECT_EQ(printer->Received(), "");
}

TEST_F(CliLinesTest, DryRunSaysWhatWouldBeSentAndOpensNothing) {
  auto source = Printer();
  const std::string file = SavedFrom(*source, "dry.ini");
  auto printer = Printer();
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // Each row gives the text the dry run prints for that command: the command name, any arguments
  // and the byte count, or for download the file. Reads are listed the same way.
  const Case cases[] = {
      {{"config", "write", file}, "RegisterWriteCmd 0x00=0400  9 bytes"},
      {{"reset"}, "ResetCmd  2 bytes"},
      {{"clear-fonts"}, "ClearFontsCmd  2 bytes"},
      {{"send", "<\\x02>v"}, "page bytes, one write each  2 bytes"},
      {{"download", file}, "data of " + file + "  "},
      // Reads change nothing, but a dry run opens nothing for them either.
      {{"config", "read", file + ".new"}, "RegisterReadCmd 0x7f  5 bytes"},
      {{"query", "version"}, "VersionCmd  2 bytes"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--dry-run", "--port", printer->DevicePath()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = RunCli(args);
    SCOPED_TRACE(c.args.front() + ": " + run.err);
    EXPECT_EQ(run.status, 0);
    // Each dry run lists the link test and says that nothing was opened.
    EXPECT_TRUE(Has(run.out, "LinkTestCmd  2 bytes")) << run.out;
    EXPECT_TRUE(Has(run.out, c.says)) << run.out;
    EXPECT_TRUE(Has(run.out, "(nothing opened)")) << run.out;
  }
  // After every row the printer has received nothing, so no dry run opened its port.
  EXPECT_EQ(printer->Received(), "");
}

}  // namespace
}  // namespace kestra::test
