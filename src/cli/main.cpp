// kestra-cli: the printer's link and commands from a shell, on the same core
// code as the windows, with no GUI.
//
//   kestra-cli [OPTIONS] COMMAND [ARGS]
//
// The command line is read by cli_command_line.cpp; a command is a row of
// the table in cli_command_table.cpp and a file of its own.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_command_line.h"
#include "cli/cli_command_table.h"
#include "link/link.h"
#include "platform/real_backends.h"
#include "protocol/protocol_log.h"

namespace kestra::cli {
namespace {

int Usage(const std::string& message) {
  PrintError(message + " (see --help)");
  return kExitUsage;
}

// Runs the command with the protocol log in force when one was asked for.
// The log is opened first: one that cannot be written stops the command
// before any port is opened.
int RunWithLog(const Command& command, const GlobalOptions& options,
               const std::vector<std::string>& args) {
  if (options.logPath.empty()) return command.run(options, args);
  protocol::ProtocolLog log(options.logPath);
  if (!log.Opened()) {
    PrintError("cannot write the log " + options.logPath + ": " + log.Error());
    return kExitFileError;
  }
  GlobalOptions logged = options;
  logged.transferLog = &log;
  return command.run(logged, args);
}

int Main(int argc, char* argv[]) {
  CommandLine line = ReadCliCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.reading.kind) {
    case cmdline::Reading::Kind::kHelp:
      std::fputs(line.reading.text.c_str(), stdout);
      return kExitSuccess;
    case cmdline::Reading::Kind::kVersion:
      std::printf("%s\n", line.reading.text.c_str());
      return kExitSuccess;
    case cmdline::Reading::Kind::kMistake:
      return Usage(line.reading.text);
    case cmdline::Reading::Kind::kRun:
      break;
  }
  if (line.words.empty()) {
    std::fputs(CliHelp().c_str(), stderr);
    return kExitUsage;
  }
  const Command* command = FindCommand(line.words.front());
  if (command == nullptr) return Usage("unknown command '" + line.words.front() + "'");
  const std::vector<std::string> args(line.words.begin() + 1, line.words.end());
  line.options.command = command->name;
  if (!args.empty() && line.words.front() == "config") line.options.command += " " + args.front();
  return RunWithLog(*command, line.options, args);
}

}  // namespace
}  // namespace kestra::cli

int main(int argc, char* argv[]) {
  // The program's parts are chosen here: the operating system's link backends.
  kestra::link::InstallLinkBackends(kestra::platform::RealLinkBackends());
  return kestra::cli::Main(argc, argv);
}
