/*
 * Holds the fixed table of kestra-cli's eight commands, in the order --help lists them, and looks
 * commands up by name. Commands() hands the table out as a span for the help's commands section.
 * FindCommand compares names exactly and returns a pointer into the static table, which stays
 * valid for the program's whole run.
 */
#include "cli/cli_command_table.h"

#include <array>

#include "cli/cli_config.h"
#include "cli/cli_download.h"
#include "cli/cli_ports.h"
#include "cli/cli_printer_commands.h"
#include "cli/cli_send.h"

namespace kestra::cli {
namespace {

// The row order is the help's order; the array's size must equal the number of rows.
constexpr std::array<Command, 8> kCommands = {
    Command{"ports", "", "list the ports a printer could be on, and whether you may open them",
            &RunPorts},
    Command{"query", "version | fonts | graphics",
            "print the printer's version, its font list or its graphics list", &RunQuery},
    Command{"reset", "", "restart the printer", &RunReset},
    Command{"self-test", "", "have the printer print its self-test page", &RunSelfTest},
    Command{"clear-fonts", "--yes",
            "erase every downloaded font (the printer needs about ten minutes)", &RunClearFonts},
    Command{"send", "TEXT | --hex HEX | --file PAGE",
            "send a page: escaped text ('<\\x02>v'), hex ('02 76') or a saved page file", &RunSend},
    Command{"config",
            "read OUT.ini | write IN.ini [--verify] | diff A.ini [B.ini] | show [FILE.ini]",
            "read the printer's configuration words into an INI file, write a file's "
            "settings to the printer, show the settings that differ, or show them all",
            &RunConfig},
    Command{"download", "FILE",
            "send FILE to the printer unchanged (fonts, firmware after the upgrade command)",
            &RunDownload},
};

}  // namespace

std::span<const Command> Commands() {
  return kCommands;
}

const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    // An exact, case-sensitive match; with two rows of the same name, the first would win.
    if (name == command.name) return &command;
  }
  return nullptr;
}

}  // namespace kestra::cli
