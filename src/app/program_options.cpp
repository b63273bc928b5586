#include "app/program_options.h"

#include <algorithm>
#include <array>

namespace kestra::app {
namespace {

constexpr std::array kOptions{
    ProgramOption{"--demo", "",
                  "run the built-in virtual printer and point COM1 at it, so that every "
                  "command can be tried without a printer"},
    ProgramOption{"--demo-version", "TEXT",
                  "the virtual printer's answer to the version query (implies --demo); a text "
                  "beginning with VKTA selects the legacy configuration dialog"},
    ProgramOption{"--service", "",
                  "show the item \"sss\" at the end of the Tools menu, which opens the device "
                  "test (authentication, counters, device number)"},
    ProgramOption{"--help", "", "print this help and exit"},
    ProgramOption{"--version", "", "print the version and exit"},
};

// Descriptions start in this column; longer option names push theirs to the
// next line, the way GNU programs (and so help2man) lay them out.
constexpr std::size_t kDescriptionColumn = 24;
constexpr std::size_t kLineWidth = 79;

// The description broken at blanks into lines that end before kLineWidth,
// each continuation indented to the description column.
std::string Wrapped(const std::string& description) {
  std::string text;
  std::size_t column = kDescriptionColumn;
  std::size_t start = 0;
  while (start < description.size()) {
    std::size_t end = description.find(' ', start);
    if (end == std::string::npos) end = description.size();
    const std::string word = description.substr(start, end - start);
    if (column > kDescriptionColumn && column + 1 + word.size() > kLineWidth) {
      text += "\n" + std::string(kDescriptionColumn, ' ');
      column = kDescriptionColumn;
    } else if (column > kDescriptionColumn) {
      text += ' ';
      ++column;
    }
    text += word;
    column += word.size();
    start = end + 1;
  }
  return text;
}

bool Has(const std::vector<std::string>& arguments, const char* option) {
  return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
}

}  // namespace

std::span<const ProgramOption> ProgramOptions() {
  return kOptions;
}

std::string VersionLine() {
  return std::string("kestra ") + KESTRA_VERSION_TEXT;
}

std::string UsageText() {
  std::string text =
      "Usage: kestra [OPTION]...\n"
      "Service tool for thermal and thermal-transfer barcode label printers: connect\n"
      "one printer over a serial port, a parallel port or USB, send printer commands\n"
      "and watch the replies, edit the printer's configuration words and download\n"
      "files.\n\n"
      "Options:\n";
  for (const ProgramOption& option : kOptions) {
    std::string head = std::string("  ") + option.name;
    if (*option.argument != '\0') head += std::string(" ") + option.argument;
    if (head.size() + 2 > kDescriptionColumn) {
      head += "\n";
      head.append(kDescriptionColumn, ' ');
    } else {
      head.append(kDescriptionColumn - head.size(), ' ');
    }
    text += head + Wrapped(option.description) + "\n";
  }
  return text;
}

std::optional<std::string> InformationRequested(const std::vector<std::string>& arguments) {
  if (Has(arguments, "--help") || Has(arguments, "-h")) return UsageText();
  if (Has(arguments, "--version")) return VersionLine() + "\n";
  return std::nullopt;
}

}  // namespace kestra::app
