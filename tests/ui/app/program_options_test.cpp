// kestra's command line: what each list of arguments starts the program
// with, answers (--help, --version) or refuses (exit 2, naming the argument),
// all before Qt starts; Qt's own options are taken and left to Qt.
#include "app/program_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace kestra::app {

void PrintTo(const StartOptions& options, std::ostream* out) {
  *out << "{demo " << options.demo << ", demoVersionText \"" << options.demoVersionText
       << "\", serviceItems " << options.serviceItems << ", logPath \"" << options.logPath
       << "\", language "
       << (options.language ? LanguageKey(*options.language) : std::string("(chosen)")) << "}";
}

namespace {

struct Case {
  QStringList arguments;
  std::optional<int> exitStatus;  // nullopt: the program starts with options
  StartOptions options;
  std::string text;  // what it prints when it does not start
};

Case Starts(QStringList arguments, StartOptions options) {
  return {std::move(arguments), std::nullopt, std::move(options), ""};
}
Case Answers(QStringList arguments, std::string text) {
  return {std::move(arguments), 0, {}, std::move(text)};
}
Case Refuses(QStringList arguments, const std::string& reason) {
  return {std::move(arguments), kUsageErrorStatus, {}, "kestra: " + reason + " (see --help)\n"};
}

// The options a case starts with are written {demo, demoVersionText,
// serviceItems, logPath, language}.
TEST(ProgramOptions, EachCommandLineStartsAnswersOrIsRefused) {
  const std::string version = std::string("kestra ") + KESTRA_VERSION_TEXT + "\n";
  const std::string help = HelpText();
  const Case cases[] = {
      Starts({}, {}),
      Starts({"--demo"}, {true, "", false, "", std::nullopt}),
      Starts({"--demo-version", "VKTA 1.0"}, {true, "VKTA 1.0", false, "", std::nullopt}),
      Starts({"--demo-version=VKTA-7"}, {true, "VKTA-7", false, "", std::nullopt}),
      Starts({"--demo", "-demo-version", "X2"}, {true, "X2", false, "", std::nullopt}),
      Starts({"--demo-version="},
             {true, "", false, "", std::nullopt}),  // the virtual printer's own text
      Starts({"--service"}, {false, "", true, "", std::nullopt}),
      Starts({"--log", "wire.log"}, {false, "", false, "wire.log", std::nullopt}),
      Starts({"--log=/tmp/w.log", "--demo"}, {true, "", false, "/tmp/w.log", std::nullopt}),
      Starts({"--log", "--demo"},
             {false, "", false, "--demo", std::nullopt}),  // a value, whatever it looks like
      // A file name leaves as the system's own bytes for open(): UTF-8 on
      // Linux, the ANSI code page's on Windows.
      Starts(
          {"--demo", "--service", "--log", "日志 1.log"},
          {true, "", true, QStringLiteral("日志 1.log").toLocal8Bit().toStdString(), std::nullopt}),
      // Qt's own options, with and without values, among ours.
      Starts({"-platform", "offscreen"}, {}),
      Starts({"--platform", "offscreen", "--service"}, {false, "", true, "", std::nullopt}),
      Starts({"-style=fusion", "--demo", "-reverse", "-qwindowgeometry", "640x480+0+0"},
             {true, "", false, "", std::nullopt}),
      Starts({"-qwindowtitle", "--demo"}, {}),  // a window title, not the demo
      Starts({"--lang", "en"}, {false, "", false, "", InterfaceLanguage::kEnglish}),
      Starts({"--lang=zh_CN", "--demo"}, {true, "", false, "", InterfaceLanguage::kChinese}),

      Answers({"--version"}, version),
      Answers({"--demo", "--version"}, version),
      Answers({"-platform", "offscreen", "--version"}, version),
      Answers({"--help"}, help),
      Answers({"-h"}, help),
      Answers({"--version", "--help"}, help),

      Refuses({"--bogus"}, "unknown option '--bogus'"),
      Refuses({"-services"}, "unknown option '-services'"),
      Refuses({"--demo", "--bogus=1", "-x"}, "unknown options '--bogus', '-x'"),
      Refuses({"--help", "--bogus"}, "unknown option '--bogus'"),
      Refuses({"--demo-version"}, "missing value after '--demo-version'"),
      Refuses({"--demo", "--log"}, "missing value after '--log'"),
      Refuses({"-platform"}, "missing value after '-platform'"),
      Refuses({"--log="}, "--log needs a file name"),
      // Only the stored words: a locale name of the desktop's is not one.
      Refuses({"--lang", "en_US"}, "--lang takes en or zh_CN, not 'en_US'"),
      Refuses({"--lang", "EN"}, "--lang takes en or zh_CN, not 'EN'"),
      Refuses({"--lang"}, "missing value after '--lang'"),
      Refuses({"--demo=yes"}, "unexpected value after '--demo'"),
      Refuses({"printer.ini"}, "unexpected argument 'printer.ini'"),
      Refuses({"--", "--demo"}, "unexpected argument '--demo'"),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    const CommandLine commandLine = ParseCommandLine(c.arguments);
    EXPECT_EQ(commandLine.exitStatus, c.exitStatus);
    EXPECT_EQ(commandLine.text, c.text);
    if (!c.exitStatus) {
      EXPECT_EQ(commandLine.options, c.options);
    }
  }
}

TEST(ProgramOptions, MainsArgumentsAreReadAfterTheProgramsName) {
  char program[] = "/usr/bin/kestra";
  char demo[] = "--demo-version";
  char text[] = "VKTA 2";
  char* argv[] = {program, demo, text, nullptr};
  const CommandLine commandLine = ParseCommandLine(3, argv);
  EXPECT_FALSE(commandLine.exitStatus) << commandLine.text;
  EXPECT_EQ(commandLine.options, (StartOptions{true, "VKTA 2", false, "", std::nullopt}));
}

// Every option QGuiApplication, QApplication and the X11 platform plugin take
// from argv, and whether it takes the next argument as its value: the parser
// takes them all and skips their values as Qt does.
TEST(ProgramOptions, QtsOwnOptionsAreTakenWithTheirValues) {
  const std::pair<const char*, bool> qtOptions[] = {
      {"platform", true},
      {"platformpluginpath", true},
      {"platformtheme", true},
      {"plugin", true},
      {"qwindowgeometry", true},
      {"qwindowicon", true},
      {"qwindowtitle", true},
      {"reverse", false},
      {"session", true},
      {"testability", false},
      {"style", true},
      {"stylesheet", true},
      {"widgetcount", false},
      {"qmljsdebugger", true},
      {"display", true},
      {"geometry", true},
      {"title", true},
      {"icon", true},
      {"name", true},
      {"visual", true},
      {"nograb", false},
      {"dograb", false},
  };
  for (const auto& [name, takesValue] : qtOptions) {
    SCOPED_TRACE(name);
    // Followed by one of ours: that is the Qt option's value when it takes one.
    const CommandLine commandLine =
        ParseCommandLine({QStringLiteral("-") + QString::fromLatin1(name), "--service"});
    EXPECT_FALSE(commandLine.exitStatus) << commandLine.text;
    EXPECT_EQ(commandLine.options.serviceItems, !takesValue);
    if (takesValue) {
      const CommandLine withEquals = ParseCommandLine(
          {QStringLiteral("-") + QString::fromLatin1(name) + "=value", "--service"});
      EXPECT_FALSE(withEquals.exitStatus) << withEquals.text;
      EXPECT_TRUE(withEquals.options.serviceItems);
    }
  }
}

TEST(ProgramOptions, HelpListsEveryOptionWithinEightyColumnsAndHidesQts) {
  const std::string help = HelpText();
  EXPECT_TRUE(help.starts_with("Usage: kestra [options]\n")) << help;
  const char* const heads[] = {"  --demo ",     "  --demo-version <TEXT> ",
                               "  --service ",  "  --log <FILE> ",
                               "  -h, --help ", "  --version "};
  for (const char* head : heads)
    EXPECT_NE(help.find(std::string("\n") + head), std::string::npos) << head;
  // Qt's options are mentioned as Qt spells them, never listed as ours.
  for (const char* qtOption : {"--platform", "--style", "--qwindowtitle", "<VALUE>"}) {
    EXPECT_EQ(help.find(qtOption), std::string::npos) << qtOption;
  }
  EXPECT_NE(help.find("-platform, -style"), std::string::npos);
  EXPECT_NE(help.find("\n  2  the command line is wrong"), std::string::npos);
  EXPECT_NE(help.find("\n  3  the log FILE cannot be written"), std::string::npos);
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  // Every description word survives the wrapping.
  EXPECT_NE(help.find("legacy configuration dialog"), std::string::npos);
}

}  // namespace
}  // namespace kestra::app
