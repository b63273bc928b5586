// kestra-cli's command line, read with CLI11:
//
//   kestra-cli [OPTIONS] COMMAND [ARGS]
//
// Options may stand before or after the command and its arguments; "--"
// ends them (a text to send that begins with '-'). A value follows its
// option as "--baud 9600" or "--baud=9600"; --port may be given several
// times and takes PORT,PORT,... as well. The words that are no option are
// the command and its arguments, which the command itself checks.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cmdline/read_command_line.h"

namespace kestra::cli {

struct CommandLine {
  cmdline::Reading reading;        // kHelp: the help; kVersion: "kestra-cli VERSION"
  GlobalOptions options;           // command is left empty
  std::vector<std::string> words;  // the command's name and its arguments
};

// args: the words after the program's name.
CommandLine ReadCliCommandLine(const std::vector<std::string>& args);

// What --help prints.
std::string CliHelp();

}  // namespace kestra::cli
