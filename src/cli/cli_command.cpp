#include "cli/cli_command.h"

#include <cstdio>

namespace kestra::cli {

void PrintError(const std::string& message) {
  std::fprintf(stderr, "kestra-cli: %s\n", message.c_str());
}

}  // namespace kestra::cli
