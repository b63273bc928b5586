// The one place the CLI fuzz target names kestra-cli's option parser. The
// program's argument loop fills GlobalOptions and hands them to ResolvePorts,
// which reads every port name and the serial line settings; when the option
// parsing changes, only this call changes.
#pragma once

#include <vector>

#include "cli/cli_command.h"

namespace kestra::fuzz {

inline Result<std::vector<cli::ResolvedPort>> ParseCliOptions(const cli::GlobalOptions& options) {
  return cli::ResolvePorts(options, "fuzz");
}

}  // namespace kestra::fuzz
