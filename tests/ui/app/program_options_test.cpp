// kestra's --help and --version, answered before Qt starts.
#include "app/program_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kestra::app {
namespace {

TEST(ProgramOptions, HelpAndVersionAreAnsweredAndEverythingElsePassesOn) {
  const std::string version = std::string("kestra ") + KESTRA_VERSION_TEXT + "\n";
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> starts;  // nullopt: the program starts as usual
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{"--demo", "--service"}, std::nullopt},
      {{"-platform", "offscreen"}, std::nullopt},
      {{"--version"}, version},
      {{"--demo", "--version"}, version},
      {{"--help"}, "Usage: kestra [OPTION]..."},
      {{"-h"}, "Usage: kestra [OPTION]..."},
      {{"--version", "--help"}, "Usage: kestra [OPTION]..."},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> answer = InformationRequested(c.arguments);
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
    ASSERT_EQ(answer.has_value(), c.starts.has_value());
    if (answer) {
      EXPECT_TRUE(answer->starts_with(*c.starts)) << *answer;
    }
  }
}

TEST(ProgramOptions, HelpListsEveryOptionOfTheTableWithinEightyColumns) {
  const std::string help = UsageText();
  for (const ProgramOption& option : ProgramOptions()) {
    const std::string head = std::string("  ") + option.name +
                             (*option.argument ? std::string(" ") + option.argument : "");
    EXPECT_NE(help.find("\n" + head + " "), std::string::npos) << option.name;
  }
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  // Every description word survives the wrapping.
  EXPECT_NE(help.find("legacy configuration dialog"), std::string::npos);
}

}  // namespace
}  // namespace kestra::app
