// kestra-printer-sim run as a program, the way the README has a technician
// try a fault: started with --ignore-writes, it takes the word's writes and
// keeps its old value, so a verified write from kestra-cli names that word.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "link/unique_fd.h"
#include "sim/virtual_printer.h"
#include "support/temp_folder.h"

extern char** environ;

namespace kestra::test {
namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The program started with arguments, its standard output on a pipe;
// stopped with SIGTERM when this goes, if it still runs.
class SimProgram {
 public:
  explicit SimProgram(std::vector<std::string> args) {
    args.insert(args.begin(), KESTRA_PRINTER_SIM_PATH);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    out_.reset(out[0]);
    link::UniqueFd writeEnd(out[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), STDOUT_FILENO);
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
  // Everything it prints until it ends, and its exit status.
  std::string Rest() {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out_.get(), buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }
  int Wait() {
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  link::UniqueFd out_;
};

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

TEST(PrinterSimProgram, RefusesAnAddressOutsideTheWordsAndDocumentsTheOption) {
  for (const char* bad : {"80", "0x1FF", "1G", ""}) {
    SimProgram refused({"--ignore-writes", bad});
    EXPECT_EQ(refused.Rest(), "") << bad;  // no device served
    EXPECT_EQ(refused.Wait(), 2) << bad;
  }
  SimProgram help({"--help"});
  const std::string text = help.Rest();
  EXPECT_EQ(help.Wait(), 0);
  EXPECT_TRUE(Has(text, "--ignore-writes ADDRESS")) << text;
}

}  // namespace
}  // namespace kestra::test
