#include "cmdline/read_command_line.h"

#include <cstddef>
#include <utility>

namespace kestra::cmdline {
namespace {

// A value missing or where none belongs: an option that takes one given
// last, or as "--name=" (which CLI11 would fill with the next word); a flag
// given one ("--json=1", which CLI11 would read as true or false). Empty
// when there is none of these.
std::string ValueMistake(const CLI::App& app, const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") break;
    if (!arg.starts_with('-')) continue;
    const std::size_t sign = arg.starts_with("--") ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, sign);
    const CLI::Option* option = app.get_option_no_throw(name);
    if (option == nullptr) continue;  // unknown: named once CLI11 has read the rest
    if (option->get_items_expected_max() == 0) {
      if (sign != std::string::npos) return name + " takes no value";
      continue;
    }
    if (sign == std::string::npos) {
      if (i + 1 == args.size()) return name + " needs a value";
      ++i;  // the next word is its value, whatever it looks like
    } else if (sign + 1 == arg.size()) {
      return name + " needs a value";
    }
  }
  return {};
}

}  // namespace

CLI::Option* AddValueOption(CLI::App& app, const std::string& name, const std::string& valueName,
                            const std::string& help,
                            std::function<void(const std::string& value)> take) {
  return app.add_option_function<std::string>(name, std::move(take), help)
      ->option_text(valueName)
      ->trigger_on_parse();
}

void AddHelpAndVersion(CLI::App& app, const std::string& versionLine, const std::string& helpHelp,
                       const std::string& versionHelp) {
  app.set_help_flag();
  app.add_flag_callback(
         "-h,--help", [] { throw CLI::CallForHelp(); }, helpHelp)
      ->trigger_on_parse();
  app.set_version_flag("--version", versionLine, versionHelp)->trigger_on_parse();
}

Reading ReadCommandLine(CLI::App& app, const std::vector<std::string>& args) {
  if (std::string mistake = ValueMistake(app, args); !mistake.empty()) {
    return {Reading::Kind::kMistake, std::move(mistake)};
  }
  try {
    // CLI11 takes the words last first.
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
  } catch (const CLI::CallForHelp&) {
    return {Reading::Kind::kHelp, app.help()};
  } catch (const CLI::CallForVersion& version) {
    return {Reading::Kind::kVersion, version.what()};
  } catch (const CLI::ParseError& error) {
    return {Reading::Kind::kMistake, error.what()};
  }
  for (const std::string& word : app.remaining()) {
    if (word == "--") continue;  // the end of the options, kept by CLI11 among the extras
    return {Reading::Kind::kMistake, word.starts_with('-') ? "unknown option '" + word + "'"
                                                           : "unexpected argument '" + word + "'"};
  }
  return {};
}

}  // namespace kestra::cmdline
