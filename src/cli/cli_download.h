// `kestra-cli --port PORT download FILE`: the download dialog's transfer from
// a shell (link/file_download.h), so the printer gets the same bytes in the
// same pieces. The file is checked before the port is opened, so that a
// mistyped name touches no printer.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_command.h"

namespace kestra::cli {

int RunDownload(const GlobalOptions& options, const std::vector<std::string>& args);

}  // namespace kestra::cli
