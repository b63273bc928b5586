// kestra-cli config: the configuration dialog's read-and-save and
// load-and-update from a shell, on the same register engine, sequences and
// file code, so the printer sees the same bytes and the file holds the same
// entries as with the dialog; and what the dialog lets a person see by eye,
// in text: every setting, and the settings in which two configurations
// differ.
//
//   config read OUT.ini    reads every word, then saves them into OUT.ini
//                          (other sections of an existing file stay); with
//                          several ports OUT holds {port}
//   config write IN.ini    loads IN.ini, then updates the printer (the
//                          command-check frame, every word, the end command
//                          and the 3 s the printer needs to take them);
//                          --verify then reads back every word written
//   config diff A [B]      the settings that differ between two files, or
//                          between the printer and a file; exit 4 when any
//   config show [FILE]     every setting by tab, caption and value
//
// A printer rate code that is none of the offered rates cannot be saved:
// "read" says so and names the rate writing the file back will set; "write"
// of a file without a rate names the rate it sets.
//
// --legacy runs the legacy dialog's map instead (the 43 words of printers
// whose version begins "VKTA", its own file entries and update frame).
#pragma once

#include <string>
#include <vector>

#include "cli/cli_command.h"

namespace kestra::cli {

int RunConfig(const GlobalOptions& options, const std::vector<std::string>& args);

}  // namespace kestra::cli
