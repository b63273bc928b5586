// kestra-cli as a technician runs it: the built program started with
// arguments, against the virtual printer on a pseudo-terminal (serial) and a
// folder of pseudo-terminals standing in for usblp nodes (printer class).
// What reaches the printer, the exit status and the words on standard error.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "cli/run_cli.h"
#include "link/unique_fd.h"
#include "sim/virtual_printer.h"
#include "support/plain_text.h"
#include "support/pty_peer.h"
#include "support/reachable_copy.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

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
      {{}, 2, "Usage:"},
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
    EXPECT_TRUE(run.err.starts_with(c.status == 2 && c.args.empty() ? "Usage:" : "kestra-cli: "));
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

// Run by an ordinary user (root opens anything): a serial port of the group
// dialout and a printer-class node of the group lp. The user runs a copy of
// kestra-cli that it can reach wherever the build lies.
TEST_F(CliRunTest, APortTheUserMayNotOpenNamesItsGroupAndTheFix) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root (to give nodes to the groups dialout and lp)";
  namespace fs = std::filesystem;
  const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(folder_.path(), open);
  const std::string file = WriteFile("ABC");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  // The serial port is a pseudo-terminal's device (a character device under
  // /dev, as --port wants), handed to the group dialout like an adapter's.
  const link::UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY));
  ASSERT_GE(master.get(), 0) << std::strerror(errno);
  ASSERT_EQ(::grantpt(master.get()), 0);
  ASSERT_EQ(::unlockpt(master.get()), 0);
  const std::string serial = ::ptsname(master.get());
  const std::string printer = WriteFile("", "lp0");
  // getgrnam answers in one static record: take each id before the next call.
  const struct group* dialout = ::getgrnam("dialout");
  if (dialout == nullptr) GTEST_SKIP() << "no group dialout here";
  ASSERT_EQ(::chown(serial.c_str(), 0, dialout->gr_gid), 0);
  const struct group* lp = ::getgrnam("lp");
  if (lp == nullptr) GTEST_SKIP() << "no group lp here";
  ASSERT_EQ(::chown(printer.c_str(), 0, lp->gr_gid), 0);
  ::chmod(serial.c_str(), 0660);
  ::chmod(printer.c_str(), 0660);

  const ReachableCopy cli(KESTRA_CLI_PATH);
  ASSERT_FALSE(cli.path().empty()) << cli.error();

  const UnprivilegedRun run = RunUnprivileged(
      [&] {
        const CliRun toSerial = RunCliAt(cli.path(), {"--port", serial, "download", file});
        const CliRun toPrinter = RunCliAt(cli.path(), {"--port", "1", "download", file},
                                          {"KESTRA_USBLP_DIR=" + folder_.path().string()});
        return std::to_string(toSerial.status) + "|" + toSerial.err + "|" +
               std::to_string(toPrinter.status) + "|" + toPrinter.err;
      },
      {{cli.path(), X_OK}, {folder_.path().string(), X_OK}, {file, R_OK}});
  if (!run.ran) GTEST_SKIP() << run.output;
  const std::string fix = ": add yourself to the group ";
  const std::string& port = serial;
  EXPECT_NE(
      run.output.find("1|kestra-cli: cannot open serial port " + port + ": Permission denied (" +
                      port + " belongs to the group dialout" + fix + "dialout, then log in again)"),
      std::string::npos)
      << run.output;
  EXPECT_NE(
      run.output.find("|1|kestra-cli: cannot open USB printer 1 in printer-class mode (the lp "
                      "nodes in " +
                      folder_.path().string() + "): " + printer + " belongs to the group lp" + fix +
                      "lp, then log in again"),
      std::string::npos)
      << run.output;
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

// A printer whose rate code is none of the offered rates: its file holds no
// rate, and writing it back would set another one. Both steps say which.
TEST_F(CliConfigTest, ARateTheFileCannotHoldIsNamedOnReadAndOnWrite) {
  sim::VirtualPrinter source;
  ASSERT_TRUE(source.Running()) << source.Error();
  source.SetWord(0x21, 0x0003);
  const std::string file = (folder_.path() / "odd-rate.ini").string();
  const CliRun read = RunCli({"--port", source.DevicePath(), "config", "read", file});
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.err.find("the printer's rate code 0003 is none of the offered rates: the file "
                          "holds no rate, and writing it back sets 9600\n"),
            std::string::npos)
      << read.err;
  EXPECT_EQ(ReadText(file).find("Bund Set"), std::string::npos);

  sim::VirtualPrinter target;
  ASSERT_TRUE(target.Running()) << target.Error();
  const CliRun write = RunCli({"--port", target.DevicePath(), "config", "write", file});
  ASSERT_EQ(write.status, 0) << write.err;
  EXPECT_NE(write.err.find(file + " holds no rate (no BundSet entry): writing it sets 9600"),
            std::string::npos)
      << write.err;
  EXPECT_EQ(target.Word(0x21), 0x0007);

  // Saved over a file with an older rate, the message names that rate.
  const std::string older = (folder_.path() / "older-rate.ini").string();
  std::ofstream(older, std::ios::binary) << "[Bund Set]\r\nBundSet=0008\r\n";
  const CliRun over = RunCli({"--port", source.DevicePath(), "--legacy", "config", "read", older});
  ASSERT_EQ(over.status, 0) << over.err;
  EXPECT_NE(over.err.find("writing it back sets 19200, from the file's earlier entry "
                          "BundSet=0008\n"),
            std::string::npos)
      << over.err;
  const CliRun again =
      RunCli({"--port", target.DevicePath(), "--legacy", "config", "write", older});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err.find("holds no rate"), std::string::npos) << again.err;
}

TEST_F(CliConfigTest, AWordLongerThanFourDigitsIsSentByItsNumberOrNotAtAll) {
  sim::VirtualPrinter target;
  ASSERT_TRUE(target.Running()) << target.Error();
  const std::string file = (folder_.path() / "long.ini").string();
  std::ofstream(file, std::ios::binary) << "[Label Len]\r\nLabelLen=00400\r\n";
  const CliRun write = RunCli({"--port", target.DevicePath(), "config", "write", file});
  ASSERT_EQ(write.status, 0) << write.err;
  EXPECT_EQ(target.Word(0x00), 0x0400);

  std::ofstream(file, std::ios::binary) << "[Label Len]\r\nLabelLen=10400\r\n";
  target.ClearReceived();
  const CliRun refused = RunCli({"--port", target.DevicePath(), "config", "write", file});
  EXPECT_EQ(refused.status, 3) << refused.err;
  EXPECT_NE(refused.err.find("(0x00): \"10400\""), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("nothing was sent"), std::string::npos) << refused.err;
  EXPECT_EQ(target.Received().find("\x02KE"), std::string::npos);
  EXPECT_EQ(target.Word(0x00), 0x0400);
}

TEST_F(CliConfigTest, AFailedReadLeavesNoFileAndMistakesExitBeforeThePort) {
  sim::VirtualPrinter silent;
  ASSERT_TRUE(silent.Running()) << silent.Error();
  silent.SetSilent(true);
  const std::string file = (folder_.path() / "never.ini").string();
  const CliRun read =
      RunCli({"--port", silent.DevicePath(), "--no-link-test", "config", "read", file});
  EXPECT_EQ(read.status, 1) << read.err;
  EXPECT_NE(read.err.find("failed after 0 words: no answer to the read of word 0x"),
            std::string::npos)
      << read.err;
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

// The fault matrix of the command line: config read (with the link test) and
// a download against a printer that is silent, hangs up midway, answers
// garbage, byte by byte or late. Each run ends in its time, exits 1 with a
// message that says what failed and leaves no file from a failed read.
// An unplugged adapter cannot be staged for another process (it is staged in
// the serial backend of the test's own process: cli_lost_port_test.cpp). A
// printer holding XOFF cannot be staged before the program opens the port
// (the open empties the line); it is sent midway, in tests of its own below,
// since each waits out a 50 s write limit.
enum class CliFault { kNone, kSilent, kHangsUp, kGarbage, kByteByByte, kLate };

struct CliFaultCell {
  const char* name;
  CliFault fault;
  int readStatus;
  const char* readMessage;
  int downloadStatus;
  const char* downloadMessage;
};

constexpr CliFaultCell kCliFaultCells[] = {
    {"none", CliFault::kNone, 0, " words from ", 0, "downloaded"},
    {"silent", CliFault::kSilent, 1, "did not answer the link test", 0, "downloaded"},
    {"hangs up", CliFault::kHangsUp, 1, " words: ", 1, "did not take the data"},
    {"garbage", CliFault::kGarbage, 1, "did not answer the link test", 0, "downloaded"},
    {"byte by byte", CliFault::kByteByByte, 0, " words from ", 0, "downloaded"},
    {"late", CliFault::kLate, 1, " words: no answer to the read of word 0x", 0, "downloaded"},
};

// Starts the fault; a hang-up waits in its own thread until the printer has
// received afterBytes, so that it strikes in the middle of the command.
std::thread StageFault(sim::VirtualPrinter& printer, CliFault fault, std::size_t afterBytes) {
  switch (fault) {
    case CliFault::kNone:
      break;
    case CliFault::kSilent:
      printer.SetSilent(true);
      break;
    case CliFault::kHangsUp:
      return std::thread([&printer, afterBytes] {
        if (printer.WaitForReceived(afterBytes, 60s)) printer.HangUp();
      });
    case CliFault::kGarbage:
      printer.SetGarbled(true);
      break;
    case CliFault::kByteByByte:
      printer.SetReplyChunks(1, 20ms);
      break;
    case CliFault::kLate:
      printer.SetReplyDelay(500ms);
      break;
  }
  return std::thread();
}

TEST_F(CliRunTest, ConfigReadInEveryFaultEndsInTimeAndSaysWhatFailed) {
  for (const CliFaultCell& cell : kCliFaultCells) {
    SCOPED_TRACE(cell.name);
    sim::VirtualPrinter printer;
    ASSERT_TRUE(printer.Running()) << printer.Error();
    // Each word answered after 20 ms, so the hang-up strikes while words are
    // still being read (after the link test and ten words).
    if (cell.fault == CliFault::kHangsUp) printer.SetReplyDelay(20ms);
    std::thread staged = StageFault(printer, cell.fault, 2 + 10 * 5);
    const std::string out = (folder_.path() / "read.ini").string();
    const auto start = std::chrono::steady_clock::now();
    const CliRun run = RunCli({"--port", printer.DevicePath(), "config", "read", out});
    const auto took = std::chrono::steady_clock::now() - start;
    if (staged.joinable()) staged.join();
    EXPECT_EQ(run.status, cell.readStatus) << run.err;
    EXPECT_NE(run.err.find(cell.readMessage), std::string::npos) << run.err;
    EXPECT_EQ(std::filesystem::exists(out), cell.readStatus == 0) << "a failed read saves nothing";
    // The link test's second, then at most 94 words of 250 ms and their writes.
    EXPECT_LT(took, 1s + 94 * 300ms + 5s);
    std::filesystem::remove(out);
  }
}

TEST_F(CliRunTest, DownloadInEveryFaultEndsInTimeAndSaysWhatFailed) {
  // Plain text, so the printer has nothing to answer; long enough that the
  // hang-up strikes midway.
  const std::string bytes = PlainPrinterText(200000);
  const std::string file = WriteFile(bytes);
  for (const CliFaultCell& cell : kCliFaultCells) {
    SCOPED_TRACE(cell.name);
    sim::VirtualPrinter printer;
    ASSERT_TRUE(printer.Running()) << printer.Error();
    std::thread staged = StageFault(printer, cell.fault, 1000);
    const auto start = std::chrono::steady_clock::now();
    const CliRun run = RunCli({"--port", printer.DevicePath(), "--no-link-test", "download", file});
    const auto took = std::chrono::steady_clock::now() - start;
    if (staged.joinable()) staged.join();
    EXPECT_EQ(run.status, cell.downloadStatus) << run.err;
    EXPECT_NE(run.err.find(cell.downloadMessage), std::string::npos) << run.err;
    if (cell.downloadStatus == 0) {
      EXPECT_TRUE(printer.WaitForReceived(bytes.size(), 10s));
      EXPECT_TRUE(printer.Received() == bytes) << "the printer received other bytes";
    }
    EXPECT_LT(took, 50s);
  }
}

// A printer whose buffer fills midway sends XOFF; on a port opened with
// software flow the write that meets it waits its whole limit (50 s, both for
// a register read and for each byte of a download), then the command exits 1
// saying what failed. Once the printer sends XON the same command goes
// through. The XOFF is sent when the printer has received afterBytes, from a
// thread that notes when it went out.
class CliXoffTest : public CliRunTest {
 protected:
  static constexpr auto kWriteLimit = 50s;

  std::thread HoldXoffAfter(sim::VirtualPrinter& printer, std::size_t afterBytes) {
    return std::thread([this, &printer, afterBytes] {
      if (printer.WaitForReceived(afterBytes, 60s) && printer.SendXoff()) {
        heldFrom_ = std::chrono::steady_clock::now();
      }
    });
  }
  // How long the command went on after the XOFF was on the line.
  std::chrono::milliseconds HeldFor(std::chrono::steady_clock::time_point ended) const {
    EXPECT_NE(heldFrom_, std::chrono::steady_clock::time_point{}) << "the XOFF was never sent";
    return std::chrono::duration_cast<std::chrono::milliseconds>(ended - heldFrom_);
  }

  std::chrono::steady_clock::time_point heldFrom_{};
};

TEST_F(CliXoffTest, ConfigReadHeldByXoffMidwayExitsOneNamingTheWordAfterItsWriteLimit) {
  sim::VirtualPrinter printer;
  ASSERT_TRUE(printer.Running()) << printer.Error();
  const std::string out = (folder_.path() / "read.ini").string();
  const std::vector<std::string> args = {
      "--port", printer.DevicePath(), "--flow", "software", "config", "read", out};
  // After the link test and ten words.
  std::thread xoff = HoldXoffAfter(printer, kLinkTestCmd.size() + 10 * 5);
  const CliRun run = RunCli(args);
  const auto ended = std::chrono::steady_clock::now();
  xoff.join();
  const auto held = HeldFor(ended);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find(" words: the read command for word 0x"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(out)) << "a failed read saves nothing";
  // The word whose command met the XOFF, perhaps one answered word before it,
  // and the program's start and end.
  EXPECT_GE(held, kWriteLimit - 100ms) << run.err;
  EXPECT_LT(held, kWriteLimit + 300ms + 5s) << run.err;

  ASSERT_TRUE(printer.SendXon());
  const CliRun again = RunCli(args);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(std::filesystem::exists(out));
}

TEST_F(CliXoffTest, DownloadHeldByXoffMidwayExitsOneAfterOneBytesLimit) {
  const std::string bytes = PlainPrinterText(20000);
  const std::string file = WriteFile(bytes);
  sim::VirtualPrinter printer;
  ASSERT_TRUE(printer.Running()) << printer.Error();
  const std::vector<std::string> args = {
      "--port", printer.DevicePath(), "--flow", "software", "--no-link-test", "download", file};
  std::thread xoff = HoldXoffAfter(printer, 1000);
  const CliRun run = RunCli(args);
  const auto ended = std::chrono::steady_clock::now();
  xoff.join();
  const auto held = HeldFor(ended);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("did not take the data: the write failed after "), std::string::npos)
      << run.err;
  EXPECT_LT(printer.Received().size(), bytes.size());
  EXPECT_GE(held, kWriteLimit - 100ms) << run.err;
  EXPECT_LT(held, kWriteLimit + 5s) << run.err;

  // Cleared first, so that a held byte the XON let go would show.
  printer.ClearReceived();
  ASSERT_TRUE(printer.SendXon());
  const CliRun again = RunCli(args);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(printer.WaitForReceived(bytes.size(), 10s));
  EXPECT_TRUE(printer.Received() == bytes) << "the printer received other bytes";
}

}  // namespace
}  // namespace kestra::test
