// Starts the built kestra-cli with arguments and extra environment, and
// collects its exit status and both outputs: the command line as a
// technician's script runs it.
#pragma once

#include <string>
#include <vector>

#include "support/run_program.h"

namespace kestra::test {

using CliRun = ProgramRun;

// Killed after two generous minutes.
CliRun RunCli(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// The same with a copy of the program at program (see support/reachable_copy.h).
CliRun RunCliAt(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& env = {});

}  // namespace kestra::test
