// Every command kestra-cli has, in the order --help lists them: its name,
// the arguments it takes and one line on what it does. Adding a command is
// a row here and a file of its own (cli_download.cpp).
#pragma once

#include <span>
#include <string_view>

#include "cli/cli_command.h"

namespace kestra::cli {

std::span<const Command> Commands();

// The command of that name; null for none.
const Command* FindCommand(std::string_view name);

}  // namespace kestra::cli
