// Starts the built window program `kestra` the way a desktop, a script or a
// build step (help2man) does. It runs without a display, without the tester's
// settings and KESTRA_* variables, and with a fresh folder for its own
// settings, so it behaves alike on every machine.
#pragma once

#include <string>
#include <vector>

#include "support/run_program.h"

namespace kestra::app::testing {

// Runs kestra with the arguments and the extra environment ("NAME=VALUE")
// until it ends; or, when stopOnceErrorHolds is given, until its standard
// error holds that text, and then stops it (a window runs until closed).
test::ProgramRun RunKestra(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment = {},
                           const std::string& stopOnceErrorHolds = "");

}  // namespace kestra::app::testing
