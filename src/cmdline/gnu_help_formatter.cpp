/*
 * Builds the --help text in the layout of GNU tools. make_help writes, in order, the Usage line,
 * the app's description, the program's own sections, CLI11's option groups and the footer;
 * make_option_name gives each option's entry its names. Wrapped lays out free text for those
 * sections.
 */
#include "cmdline/gnu_help_formatter.h"

#include <sstream>
#include <string>
#include <utility>

namespace kestra::cmdline {

GnuHelpFormatter::GnuHelpFormatter(std::string usage, std::string sections, std::size_t column)
    : usage_(std::move(usage)), sections_(std::move(sections)) {
  // Sets where CLI11's formatter starts each option's description.
  column_width(column);
}

std::string GnuHelpFormatter::make_help(const CLI::App* app, std::string name,
                                        CLI::AppFormatMode mode) const {
  std::string help = "Usage: " + name + " " + usage_ + "\n";
  help += app->get_description() + "\n";
  if (!sections_.empty()) help += "\n" + sections_;
  help += make_groups(app, mode);
  const std::string footer = app->get_footer();
  if (!footer.empty()) help += "\n" + footer + "\n";
  return help;
}

std::string GnuHelpFormatter::make_option_name(const CLI::Option* option, bool positional) const {
  // Positionals keep CLI11's own naming; only options get the dashed, comma-joined form.
  if (positional) return CLI::Formatter::make_option_name(option, positional);
  std::string names;
  for (const std::string& name : option->get_snames()) {
    names += (names.empty() ? "-" : ", -") + name;
  }
  for (const std::string& name : option->get_lnames()) {
    names += (names.empty() ? "--" : ", --") + name;
  }
  return names;
}

std::string Wrapped(const std::string& text, std::size_t indent, std::size_t width) {
  std::istringstream words(text);
  std::string wrapped;
  std::string line;
  for (std::string word; words >> word;) {
    // A word breaks the line only when the line already holds one, so a word wider than width
    // stands alone, unsplit. With indent 2, width 10 and "abc defgh": 2+3+1+5=11 > 10, giving "
    // abc\n  defgh\n".
    if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
      wrapped += std::string(indent, ' ') + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) wrapped += std::string(indent, ' ') + line + "\n";
  return wrapped;
}

}  // namespace kestra::cmdline
