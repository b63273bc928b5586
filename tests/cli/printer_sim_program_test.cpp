// kestra-printer-sim run as a program, the way the README has a technician
// try a fault: started with --ignore-writes, it takes the word's writes and
// keeps its old value, so a verified write from kestra-cli names that word;
// started with --word and --words, it holds those words, as kestra-cli reads
// them back; started with --tcp 0, it serves on a free port of the loopback
// address and prints it, dropping the connection after --drop-after's
// bytes; and a command line it cannot take is named, exit 2.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "codec/escape_hex.h"
#include "link/unique_fd.h"
#include "protocol/commands.h"
#include "sim/virtual_printer.h"
#include "support/loopback_client.h"
#include "support/temp_folder.h"

extern char** environ;

namespace kestra::test {
namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The program started with arguments, its standard output and standard
// error on pipes; stopped with SIGTERM when this goes, if it still runs.
class SimProgram {
 public:
  explicit SimProgram(std::vector<std::string> args) {
    args.insert(args.begin(), KESTRA_PRINTER_SIM_PATH);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    out_.reset(out[0]);
    link::UniqueFd writeEnd(out[1]);
    if (::pipe2(err, O_CLOEXEC) != 0) return;
    err_.reset(err[0]);
    link::UniqueFd errorWriteEnd(err[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorWriteEnd.get(), STDERR_FILENO);
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~SimProgram() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    Wait();
  }
  SimProgram(const SimProgram&) = delete;
  SimProgram& operator=(const SimProgram&) = delete;

  // The first line it prints: the device path, once it serves.
  std::string Line() {
    std::string line;
    char c = 0;
    while (::read(out_.get(), &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  // Everything it prints until it ends, on standard output and on standard
  // error (read after it: the program says little there), and its exit
  // status.
  std::string Rest() { return ReadToEnd(out_.get()); }
  std::string Errors() { return ReadToEnd(err_.get()); }
  int Wait() {
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  static std::string ReadToEnd(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }

  pid_t pid_ = -1;
  link::UniqueFd out_;
  link::UniqueFd err_;
};

// What the printer on path holds in the word at address, read with the
// catalogue's register read sent by kestra-cli.
std::string WordOnPrinter(const std::string& path, const char* address) {
  const CliRun run = RunCli({"--port", path, "send", "--hex",
                             codec::BytesToHex(protocol::RegisterReadCmd(address)), "--wait", "300",
                             "--no-link-test"});
  return std::to_string(run.status) + " " + run.out + run.err;
}

TEST(PrinterSimProgram, IgnoresWritesToTheWordItIsToldAndVerifyNamesIt) {
  TempFolder folder;
  // Settings whose label length differs from what the printer holds.
  sim::VirtualPrinter source;
  ASSERT_TRUE(source.Running()) << source.Error();
  source.SetWord(0x00, 0x0123);
  const std::string file = (folder.path() / "line.ini").string();
  const CliRun saved = RunCli({"--port", source.DevicePath(), "config", "read", file});
  ASSERT_EQ(saved.status, 0) << saved.err;

  SimProgram stubborn({"--ignore-writes", "0x00"});
  const std::string stubbornPath = stubborn.Line();
  ASSERT_TRUE(stubbornPath.starts_with("/dev/")) << stubbornPath;
  const CliRun caught = RunCli({"--port", stubbornPath, "config", "write", file, "--verify"});
  EXPECT_EQ(caught.status, 1) << caught.err;
  EXPECT_TRUE(Has(caught.err, "word 0x00 (Label Len/LabelLen, ")) << caught.err;
  EXPECT_TRUE(Has(caught.err, "did not take 1 of the")) << caught.err;

  // Another word's fault leaves the label length alone: the same write checks.
  SimProgram other({"--ignore-writes", "02"});
  const std::string otherPath = other.Line();
  ASSERT_TRUE(otherPath.starts_with("/dev/")) << otherPath;
  const CliRun clean = RunCli({"--port", otherPath, "config", "write", file, "--verify"});
  EXPECT_EQ(clean.status, 0) << clean.err;
}

TEST(PrinterSimProgram, StartsWithTheWordsItIsGivenInTheirOrder) {
  TempFolder folder;
  const std::string file = (folder.path() / "line3.words").string();
  std::ofstream(file) << "# line 3\n\n1E=1234\n  05 = 0x00FF\n";
  SimProgram printer({"--word", "1E=00A5", "--words", file, "--word", "0x05=7", "--word", "18=19"});
  const std::string path = printer.Line();
  ASSERT_TRUE(path.starts_with("/dev/")) << path << printer.Errors();
  struct Case {
    const char* address;
    const char* holds;
  };
  const Case cases[] = {
      {"1E", "1234"},  // the file came after --word 1E=00A5
      {"05", "0007"},  // --word 0x05=7 came after the file
      {"18", "0019"},
      {"00", "0400"},  // given nothing: the default
  };
  for (const Case& c : cases) {
    const std::string read = WordOnPrinter(path, c.address);
    EXPECT_TRUE(read.starts_with("0 " + std::string(c.holds))) << c.address << ": " << read;
  }
}

// The port in "tcp://127.0.0.1:PORT", 0 when the line is not that.
std::uint16_t LoopbackPort(const std::string& line) {
  std::smatch match;
  if (!std::regex_match(line, match, std::regex(R"(tcp://127\.0\.0\.1:([1-9][0-9]{0,4}))"))) {
    return 0;
  }
  return static_cast<std::uint16_t>(std::stoul(match[1].str()));
}

TEST(PrinterSimProgram, ServesOverTcpOnAFreeLoopbackPortItPrints) {
  SimProgram printer({"--tcp", "0", "--word", "1E=1234"});
  const std::string line = printer.Line();
  const std::uint16_t port = LoopbackPort(line);
  ASSERT_NE(port, 0) << line << printer.Errors();
  // One connection after another, each answered: the printer goes back to
  // listening when the tool closes.
  for (int round = 0; round < 2; ++round) {
    LoopbackClient client("127.0.0.1", port);
    ASSERT_TRUE(client.Valid()) << round;
    const std::string ask = protocol::RegisterReadCmd("1E");
    ASSERT_EQ(client.Write(ask), ask.size());
    EXPECT_EQ(client.ReadUntil(6), "1234\r\n") << round;
  }
}

TEST(PrinterSimProgram, DropsTheConnectionAfterTheBytesItIsToldAndRecordsJustThose) {
  TempFolder folder;
  const std::string record = (folder.path() / "received.bin").string();
  {
    SimProgram printer({"--tcp", "0", "--drop-after", "3", "--record", record});
    const std::string line = printer.Line();
    const std::uint16_t port = LoopbackPort(line);
    ASSERT_NE(port, 0) << line << printer.Errors();
    LoopbackClient dropped("127.0.0.1", port);
    ASSERT_TRUE(dropped.Valid());
    dropped.Write("abcdefghij");
    EXPECT_EQ(dropped.WaitForEnd(), LoopbackClient::End::kReset);
    // Once only: the next connection is served.
    LoopbackClient next("127.0.0.1", port);
    ASSERT_TRUE(next.Valid());
    ASSERT_EQ(next.Write(protocol::LinkTestCmd()), 2u);
    EXPECT_EQ(next.ReadUntil(1), "Y");
  }  // stopped with SIGTERM, which writes the record
  std::ifstream in(record, std::ios::binary);
  std::ostringstream received;
  received << in.rdbuf();
  EXPECT_EQ(received.str(), "abc" + protocol::LinkTestCmd());
}

TEST(PrinterSimProgram, SaysWhyItCannotListenOnTheTcpPort) {
  sim::VirtualPrinter holder(sim::TcpListen{});
  ASSERT_TRUE(holder.Running()) << holder.Error();
  const std::string port = std::to_string(holder.TcpPort());
  SimProgram refused({"--tcp", port});
  EXPECT_EQ(refused.Rest(), "");
  const std::string errors = refused.Errors();
  const std::string says =
      "kestra-printer-sim: cannot listen on the TCP port: bind 127.0.0.1 port " + port + ": ";
  EXPECT_TRUE(errors.starts_with(says)) << errors;
  EXPECT_EQ(refused.Wait(), 1);
}

TEST(PrinterSimProgram, RefusesBadValuesNamingTheOptionAndDocumentsEveryOption) {
  TempFolder folder;
  const std::string bad = (folder.path() / "bad.words").string();
  std::ofstream(bad) << "00=0123\n01=fast\n";
  const std::string missing = (folder.path() / "none.words").string();
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--ignore-writes", "80"}, "--ignore-writes: '80' is no word address"},
      {{"--ignore-writes", "0x1FF"}, "--ignore-writes: '0x1FF' is no word address"},
      {{"--ignore-writes", "1G"}, "--ignore-writes: '1G' is no word address"},
      {{"--ignore-writes", ""}, "--ignore-writes: '' is no word address"},
      {{"--word", "1E"}, "--word: '1E' is not ADDR=VALUE"},
      {{"--word", "80=0001"}, "--word: '80' is no word address (hex 00 to 7F)"},
      {{"--word=1E=12345"}, "--word: '12345' is no word value (1 to 4 hex digits)"},
      {{"--word"}, "--word needs a value"},
      {{"--words", bad}, "--words: " + bad + ", line 2: 'fast' is no word value"},
      {{"--words", missing}, "--words: " + missing + ": No such file or directory"},
      {{"--stream", "fast"}, "--stream needs a rate in bytes a second, not 'fast'"},
      {{"--link=", "/tmp/x"}, "--link needs a value"},
      {{"--tcp", "0", "--link", "/tmp/x"}, "--link and --tcp do not go together"},
      {{"--link", "/tmp/x", "--tcp", "9100"}, "--link and --tcp do not go together"},
      {{"--tcp", "65536"}, "--tcp needs a port from 0 to 65535, not '65536'"},
      {{"--tcp", "-1"}, "--tcp needs a port from 0 to 65535, not '-1'"},
      {{"--tcp", "http"}, "--tcp needs a port from 0 to 65535, not 'http'"},
      {{"--listen", "::1"}, "--listen needs --tcp PORT"},
      {{"--tcp", "0", "--listen", "localhost"},
       "--listen needs an IPv4 or IPv6 address, not 'localhost'"},
      {{"--drop-after", "1k"}, "--drop-after needs a number of bytes, not '1k'"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"serve"}, "unexpected argument 'serve'"},
  };
  for (const Case& c : cases) {
    SimProgram refused(c.args);
    SCOPED_TRACE(c.says);
    EXPECT_EQ(refused.Rest(), "");  // no device served
    const std::string errors = refused.Errors();
    EXPECT_TRUE(errors.starts_with("kestra-printer-sim: " + c.says)) << errors;
    EXPECT_EQ(refused.Wait(), 2);
  }
  SimProgram help({"--help"});
  const std::string text = help.Rest();
  EXPECT_EQ(help.Wait(), 0);
  EXPECT_TRUE(text.starts_with("Usage: kestra-printer-sim [OPTIONS]\n")) << text;
  for (const char* entry :
       {"  --version-text TEXT  ", "  --link PATH          ", "  --stream RATE        ",
        "  --ignore-writes ADDRESS\n", "  --word ADDR=VALUE    ", "  --words FILE         ",
        "  --record FILE        ", "  --tcp PORT           ", "  --listen ADDRESS     ",
        "  --drop-after N       ", "  -h, --help           ", "  --version            ",
        "\nWords: ", "\nNetwork: ", "\nExit status:\n"}) {
    EXPECT_TRUE(Has(text, entry)) << entry << "\n" << text;
  }
}

}  // namespace
}  // namespace kestra::test
