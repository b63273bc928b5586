// The window's one-click printer commands from a shell:
//
//   query version|fonts|graphics   prints the printer's reply (GBK as UTF-8)
//   reset                          the printer restarts
//   self-test                      the printer prints its self-test page
//   clear-fonts --yes              erases the downloaded fonts (the printer
//                                  then needs about ten minutes)
//
// Each runs the catalogue's exchange (protocol/exchange.h) that the window's
// button runs: the same bytes, write time limit, drain and wait before the
// single read. A query whose reply does not come within that wait fails;
// the window then shows nothing, a script needs to know.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_command.h"

namespace kestra::cli {

int RunQuery(const GlobalOptions& options, const std::vector<std::string>& args);
int RunReset(const GlobalOptions& options, const std::vector<std::string>& args);
int RunSelfTest(const GlobalOptions& options, const std::vector<std::string>& args);
int RunClearFonts(const GlobalOptions& options, const std::vector<std::string>& args);

}  // namespace kestra::cli
