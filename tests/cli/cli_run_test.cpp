// kestra-cli as a technician runs it: the built program started with
// arguments, against the virtual printer on a pseudo-terminal (serial) and a
// folder of pseudo-terminals standing in for usblp nodes (printer class).
// What reaches the printer, the exit status and the words on standard error.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "cli/run_cli.h"
#include "sim/virtual_printer.h"
#include "support/pty_peer.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

using namespace std::chrono_literals;

const std::string kLinkTestCmd = "\x02k";

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  // No STX or SOH, so the virtual printer takes it all as plain text.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(0x20 + (i * 7 + i / 95) % 95);
  return bytes;
}

class CliRunTest : public ::testing::Test {
 protected:
  std::string WriteFile(const std::string& bytes, const char* name = "font.bin") {
    const std::string path = (folder_.path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  TempFolder folder_;
};

TEST_F(CliRunTest, HelpListsTheCommandsOptionsPortNamesAndExitStatuses) {
  const CliRun run = RunCli({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* word : {"download", "--port", "--baud", "--data-bits", "--stop-bits", "--parity",
                           "--flow", "--no-link-test", "COMn", "LPT1", "QZUSB-n",
                           "KESTRA_USBLP_DIR", "Exit status", "38400", "config", "read OUT.ini"}) {
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  }
  EXPECT_TRUE(run.err.empty());
}

TEST_F(CliRunTest, CommandLineMistakesExitTwoAndFileMistakesThreeBeforeAnyPortIsOpened) {
  const std::string file = WriteFile("ABC");
  const std::string empty = WriteFile("", "empty.bin");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {{}, 2, "usage:"},
      {{"print", "x"}, 2, "unknown command 'print'"},
      {{"--speed", "9600", "download", file}, 2, "unknown option '--speed'"},
      {{"download", file}, 2, "needs --port"},
      {{"--port", "COM1", "download"}, 2, "one FILE"},
      {{"--port", "COM1", "download", file, file}, 2, "one FILE"},
      {{"--port", "printer", "download", file}, 2, "'printer' is not a port name"},
      {{"--port", "COM1", "--baud", "fast", "download", file}, 2, "--baud needs a number"},
      {{"--port", "COM1", "--baud=14400", "download", file}, 2, "--baud must be one of"},
      {{"--port", "COM1", "--parity", "mark", "download", file}, 2, "--parity must be"},
      {{"--port", "/dev/null/none", "download", (folder_.path() / "gone.bin").string()},
       3,
       "No such file or directory"},
      {{"--port", "COM1", "download", empty}, 3, "is empty"},
      {{"--port", "COM1", "download", folder_.path().string()}, 3, "Is a directory"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(c.args);
    SCOPED_TRACE(run.err);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.says), std::string::npos);
    EXPECT_TRUE(run.err.starts_with(c.status == 2 && c.args.empty() ? "usage:" : "kestra-cli: "));
  }
}

TEST_F(CliRunTest, APortThatDoesNotOpenExitsOne) {
  const std::string file = WriteFile("ABC");
  // A character device, but no serial port: the line settings do not take.
  const CliRun serial = RunCli({"--port", "/dev/null", "download", file});
  EXPECT_EQ(serial.status, 1) << serial.err;
  EXPECT_NE(serial.err.find("cannot open serial port"), std::string::npos) << serial.err;

  const CliRun usb =
      RunCli({"--port", "3", "download", file}, {"KESTRA_USBLP_DIR=" + folder_.path().string()});
  EXPECT_EQ(usb.status, 1) << usb.err;
  EXPECT_NE(usb.err.find("cannot open USB printer 3"), std::string::npos) << usb.err;
}

TEST_F(CliRunTest, ASerialDownloadReachesTheVirtualPrinterAfterTheLinkTest) {
  sim::VirtualPrinter printer;
  ASSERT_TRUE(printer.Running()) << printer.Error();
  const std::string bytes = Pattern(30000);
  const CliRun run =
      RunCli({"--port", printer.DevicePath(), "--baud", "115200", "download", WriteFile(bytes)});
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(printer.WaitForReceived(kLinkTestCmd.size() + bytes.size(), 10s));
  EXPECT_TRUE(printer.Received() == kLinkTestCmd + bytes) << "the printer received other bytes";
  // Not a terminal: one final line, no bar.
  EXPECT_EQ(run.err.find('\r'), std::string::npos);
  EXPECT_NE(run.err.find("(30000 bytes)"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST_F(CliRunTest, ComNamesGoThroughTheirEnvironmentVariableAndTheLinkTestCanBeSkipped) {
  sim::VirtualPrinter printer;
  ASSERT_TRUE(printer.Running()) << printer.Error();
  const std::string bytes = Pattern(777);
  const CliRun run = RunCli({"download", WriteFile(bytes), "--port=com3", "--no-link-test"},
                            {"KESTRA_COM3=" + printer.DevicePath()});
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(printer.WaitForReceived(bytes.size(), 10s)) << run.err << printer.Received().size();
  EXPECT_TRUE(printer.Received() == bytes);
  EXPECT_NE(run.err.find("to COM3 (" + printer.DevicePath() + ")"), std::string::npos) << run.err;
}

TEST_F(CliRunTest, ASilentPrinterFailsTheLinkTestAndGetsNothingElse) {
  sim::VirtualPrinter printer;
  ASSERT_TRUE(printer.Running()) << printer.Error();
  printer.SetSilent(true);
  const CliRun run = RunCli({"--port", printer.DevicePath(), "download", WriteFile(Pattern(100))});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("did not answer the link test"), std::string::npos) << run.err;
  EXPECT_EQ(printer.Received(), kLinkTestCmd);
}

TEST_F(CliRunTest, APrinterClassDownloadArrivesWholeAndAsksForAReconnect) {
  PtyPeer node;
  TempFolder nodes;
  std::filesystem::create_symlink(node.path(), nodes.path() / "lp0");
  const std::string bytes = Pattern(150000);
  auto arrived = std::async(std::launch::async, [&] { return node.ReceiveExactly(bytes.size()); });
  const CliRun run = RunCli({"--port", "1", "download", WriteFile(bytes)},
                            {"KESTRA_USBLP_DIR=" + nodes.path().string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(arrived.get() == bytes) << "the printer received other bytes";
  EXPECT_NE(run.err.find("reconnect the printer"), std::string::npos) << run.err;
}

// config read and write: the dialog's read-and-save and load-and-update, the
// file as the dialog writes it, and nothing left behind when the read fails.
class CliConfigTest : public CliRunTest {
 protected:
  std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(CliConfigTest, ReadSavesThePrintersWordsAndWriteGivesThemToAnotherPrinter) {
  sim::VirtualPrinter source;
  ASSERT_TRUE(source.Running()) << source.Error();
  source.SetWord(0x00, 0x0123);  // LabelLen, a text word
  source.SetWord(0x1D, 0xAB0F);  // bits no control owns go back unchanged
  const std::string file = (folder_.path() / "printer.ini").string();
  std::ofstream(file, std::ios::binary) << "[Mine]\r\nkeep=1\r\n";

  const CliRun read = RunCli({"--port", source.DevicePath(), "config", "read", file});
  ASSERT_EQ(read.status, 0) << read.err;
  const std::string saved = ReadText(file);
  EXPECT_TRUE(saved.starts_with("[Mine]\r\nkeep=1\r\n")) << "the save removed a section";
  EXPECT_NE(saved.find("[Label Len]\r\nLabelLen=0123\r\n"), std::string::npos) << saved;
  EXPECT_FALSE(std::filesystem::exists(file + ".kestra-tmp"));

  sim::VirtualPrinter target;
  ASSERT_TRUE(target.Running()) << target.Error();
  const CliRun write = RunCli({"--port", target.DevicePath(), "config", "write", file});
  ASSERT_EQ(write.status, 0) << write.err;
  EXPECT_EQ(target.Word(0x00), 0x0123);
  EXPECT_EQ(target.Word(0x1D), source.Word(0x1D));
  EXPECT_NE(write.err.find("reset the printer"), std::string::npos) << write.err;
}

TEST_F(CliConfigTest, LegacyTakesTheOlderPrintersWordsAndFile) {
  sim::VirtualPrinter source;
  ASSERT_TRUE(source.Running()) << source.Error();
  source.SetWord(0x00, 0x0321);
  source.SetWord(0x40, 0x0200);  // a word of the full map only
  const std::string file = (folder_.path() / "older.ini").string();
  const CliRun read = RunCli({"--port", source.DevicePath(), "--legacy", "config", "read", file});
  ASSERT_EQ(read.status, 0) << read.err;
  const std::string saved = ReadText(file);
  EXPECT_NE(saved.find("[Label Len]\r\nLabelLen=0321\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[FLAG1]"), std::string::npos) << "the legacy file carries FLAG1";
  EXPECT_EQ(saved.find("USB_DEVICE_ID"), std::string::npos) << "a full-map entry in a legacy file";

  sim::VirtualPrinter target;
  ASSERT_TRUE(target.Running()) << target.Error();
  const std::uint16_t untouched = target.Word(0x40);
  const CliRun write = RunCli({"--port", target.DevicePath(), "config", "write", "--legacy", file});
  ASSERT_EQ(write.status, 0) << write.err;
  // The legacy update ends with the command check switched on again and no
  // settling wait: the printer may still be reading when the program ends.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!target.Received().ends_with("\x02JX01") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(target.Received().ends_with("\x02JX01"));
  EXPECT_EQ(target.Word(0x00), 0x0321);
  EXPECT_EQ(target.Word(0x40), untouched);
}

TEST_F(CliConfigTest, AFailedReadLeavesNoFileAndMistakesExitBeforeThePort) {
  sim::VirtualPrinter silent;
  ASSERT_TRUE(silent.Running()) << silent.Error();
  silent.SetSilent(true);
  const std::string file = (folder_.path() / "never.ini").string();
  const CliRun read =
      RunCli({"--port", silent.DevicePath(), "--no-link-test", "config", "read", file});
  EXPECT_EQ(read.status, 1) << read.err;
  EXPECT_NE(read.err.find("failed at word 0x"), std::string::npos) << read.err;
  EXPECT_FALSE(std::filesystem::exists(file));

  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {{"--port", "COM1", "config"}, 2, "'read OUT.ini' or 'write IN.ini'"},
      {{"--port", "COM1", "config", "erase", file}, 2, "'read OUT.ini' or 'write IN.ini'"},
      {{"config", "read", file}, 2, "needs --port"},
      {{"--port", "/dev/null/none", "config", "write", file}, 3, "never.ini"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(c.args);
    SCOPED_TRACE(run.err);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.says), std::string::npos);
  }
}

}  // namespace
}  // namespace kestra::test
