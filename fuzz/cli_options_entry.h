// The one place the CLI fuzz target names kestra-cli's option parser. The
// words go through the program's own reading of its command line (CLI11,
// cli/cli_command_line.h), and the options it fills to ResolvePorts, which
// reads every port name and the serial line settings; when the option
// parsing changes, only this call changes.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_command_line.h"

namespace kestra::fuzz {

inline Result<std::vector<cli::ResolvedPort>> ParseCliOptions(
    const std::vector<std::string>& words) {
  const cli::CommandLine line = cli::ReadCliCommandLine(words);
  if (line.reading.kind != cmdline::Reading::Kind::kRun) return Fail(line.reading.text);
  return cli::ResolvePorts(line.options, "fuzz");
}

}  // namespace kestra::fuzz
