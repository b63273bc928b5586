// What every kestra-cli command shares: the exit statuses, the options that
// come before (or after) the command name, and the shape of a command, so
// that adding one is a table row in main.cpp and a file of its own.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_port.h"

namespace kestra::cli {

// The program's exit statuses, the same for every command.
enum ExitStatus : int {
  kExitSuccess = 0,
  kExitLinkFailure = 1,  // the port did not open, the printer did not answer or take the data
  kExitUsage = 2,        // the command line itself is wrong
  kExitFileError = 3,    // a file could not be read (or written)
};

struct GlobalOptions {
  std::string port;  // empty when --port was not given
  SerialLineOptions line;
  bool linkTest = true;  // the serial link test after the open
  bool legacy = false;   // config: the legacy dialog's words and file ("VKTA" printers)
};

struct Command {
  const char* name;
  const char* synopsis;  // the arguments after the name, for the usage text
  const char* summary;   // one line for --help
  // args are what follows the command name, options taken out. Returns an
  // ExitStatus; messages go to standard error.
  int (*run)(const GlobalOptions& options, const std::vector<std::string>& args);
};

// Every message starts with the program's name, as shell tools do.
void PrintError(const std::string& message);

// The port and serial line settings the options name.
struct ResolvedPort {
  PortName port;
  link::SerialListPositions positions;
};

// Reads --port and the line settings for command; a mistake is printed and
// its status (kExitUsage) returned, otherwise kExitSuccess.
int ResolvePort(const GlobalOptions& options, const char* command, ResolvedPort& resolved);

}  // namespace kestra::cli
