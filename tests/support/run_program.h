// Runs a built program (kestra, kestra-cli) as a script or a desktop would and
// collects its exit status and both outputs, for the tests that check a
// program from outside: its exit statuses, its messages, what it refuses
// before it opens anything.
#pragma once

#include <string>
#include <vector>

namespace kestra::test {

struct ProgramRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
  bool stopped = false;  // it was still running when stopOnceErrorHolds came
};

// argv[0] is the program's path; environment ("NAME=VALUE") is all it gets.
// Runs it until it ends; or, when stopOnceErrorHolds is given, until its
// standard error holds that text, and then stops it with SIGTERM (a window
// runs until closed). Killed after two generous minutes either way: a
// command whose write the printer holds with XOFF runs for that write's 50 s
// limit.
ProgramRun RunProgram(const std::vector<std::string>& argv,
                      const std::vector<std::string>& environment,
                      const std::string& stopOnceErrorHolds = "");

// The test program's own environment, one "NAME=VALUE" each.
std::vector<std::string> OwnEnvironment();

}  // namespace kestra::test
