#include "cli/cli_command.h"

#include <cstdio>

namespace kestra::cli {

void PrintError(const std::string& message) {
  std::fprintf(stderr, "kestra-cli: %s\n", message.c_str());
}

int ResolvePort(const GlobalOptions& options, const char* command, ResolvedPort& resolved) {
  if (options.port.empty()) {
    PrintError(std::string(command) + " needs --port PORT (see --help)");
    return kExitUsage;
  }
  const std::optional<PortName> port = ParsePortName(options.port);
  if (!port) {
    PrintError("'" + options.port +
               "' is not a port name: use COMn, a /dev/ path, LPT1, LPT2, QZUSB-n or a "
               "printer-class number");
    return kExitUsage;
  }
  std::string lineError;
  const std::optional<link::SerialListPositions> positions = LinePositions(options.line, lineError);
  if (!positions) {
    PrintError(lineError);
    return kExitUsage;
  }
  resolved = {*port, *positions};
  return kExitSuccess;
}

}  // namespace kestra::cli
