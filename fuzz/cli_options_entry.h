// The one place the CLI fuzz target names kestra-cli's option parser. Today
// the program's argument loop fills GlobalOptions and hands them to
// ResolvePort, which reads the port name and the serial line settings; when
// the option parsing moves to another library only this call changes.
#pragma once

#include "cli/cli_command.h"

namespace kestra::fuzz {

inline int ParseCliOptions(const cli::GlobalOptions& options, cli::ResolvedPort& resolved) {
  return cli::ResolvePort(options, "fuzz", resolved);
}

}  // namespace kestra::fuzz
