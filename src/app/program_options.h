// The options `kestra` takes, written once as a table: --help prints it and
// the manual page is made from that output (help2man), so the two always
// agree. --help and --version are answered before Qt starts, so they work
// without a display (help2man runs them at build time).
//
// The other options are read where they act: --demo and --demo-version by
// app/demo_printer, --service by app/start_up. Qt's own options (-platform,
// -style, ...) pass through to QApplication untouched.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestra::app {

struct ProgramOption {
  const char* name;      // "--demo-version"
  const char* argument;  // "TEXT", or empty when the option takes none
  const char* description;
};

std::span<const ProgramOption> ProgramOptions();

// "kestra 3.27": what --version prints (the About box shows the same number).
std::string VersionLine();

// The --help text: a usage line, what the program is, the option table.
std::string UsageText();

// When the arguments (without the program name) ask for --help or --version:
// the text to print on standard output before exiting with status 0.
// --help wins when both are given.
std::optional<std::string> InformationRequested(const std::vector<std::string>& arguments);

}  // namespace kestra::app
