// kestra-cli's command line read alone: where options may stand, how their
// values are written, and the words a mistake is told in. What scripts
// already type must keep meaning the same.
#include "cli/cli_command_line.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli/cli_command_table.h"

namespace kestra::cli {
namespace {

using Kind = cmdline::Reading::Kind;

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += "[" + word + "]";
  return text;
}

TEST(CliCommandLine, OptionsStandAnywhereAndDoubleDashEndsThem) {
  struct Case {
    std::vector<std::string> args;
    const char* words;
    const char* ports;
  };
  const Case cases[] = {
      {{"--port", "COM1", "reset"}, "[reset]", "[COM1]"},
      {{"reset", "--port", "COM1"}, "[reset]", "[COM1]"},
      {{"download", "f.bin", "--port=COM1"}, "[download][f.bin]", "[COM1]"},
      {{"--port", "COM1,COM2", "--port", "/dev/pts/3", "query", "version"},
       "[query][version]",
       "[COM1][COM2][/dev/pts/3]"},
      {{"--port", "COM1", "send", "--", "-x", "--hex"}, "[send][-x][--hex]", "[COM1]"},
      {{"--port", "COM1", "--", "send", "--port"}, "[send][--port]", "[COM1]"},
      {{"send", "x", "--", "--"}, "[send][x][--]", ""},
      {{"send", "-"}, "[send][-]", ""},
      // A command name among a command's arguments is an argument.
      {{"send", "reset"}, "[send][reset]", ""},
      // An option's value is the next word, whatever it looks like.
      {{"--port", "--json", "reset"}, "[reset]", "[--json]"},
      {{}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CommandLine line = ReadCliCommandLine(c.args);
    ASSERT_EQ(line.reading.kind, Kind::kRun) << line.reading.text;
    EXPECT_EQ(Joined(line.words), c.words);
    EXPECT_EQ(Joined(line.options.ports), c.ports);
  }
}

TEST(CliCommandLine, EveryOptionReachesItsSetting) {
  const CommandLine line = ReadCliCommandLine(
      {"--baud", "115200",          "--data-bits=7",  "--stop-bits", "2",           "--parity",
       "odd",    "--flow=software", "--no-link-test", "--legacy",    "--verify",    "--yes",
       "--hex",  "--file",          "page.txt",       "--wait",      "300",         "--hex-reply",
       "--json", "--log",           "line.log",       "--dry-run",   "--reconnect", "45",
       "send"});
  ASSERT_EQ(line.reading.kind, Kind::kRun) << line.reading.text;
  const GlobalOptions& o = line.options;
  EXPECT_EQ(o.line.baud, 115200);
  EXPECT_EQ(o.line.dataBits, 7);
  EXPECT_EQ(o.line.stopBits, 2);
  EXPECT_EQ(o.line.parity, "odd");
  EXPECT_EQ(o.line.flow, "software");
  EXPECT_FALSE(o.linkTest);
  EXPECT_TRUE(o.legacy && o.verify && o.yes && o.hexInput && o.hexReply && o.json && o.dryRun);
  EXPECT_EQ(o.pageFile, "page.txt");
  EXPECT_EQ(o.waitMs, 300u);
  EXPECT_EQ(o.logPath, "line.log");
  EXPECT_EQ(o.reconnectSeconds, 45u);

  // Nothing given: the port dialog's settings, the link test on.
  const CommandLine plain = ReadCliCommandLine({"ports"});
  const GlobalOptions defaults;
  EXPECT_EQ(plain.options.line.baud, defaults.line.baud);
  EXPECT_EQ(plain.options.line.parity, "none");
  EXPECT_TRUE(plain.options.linkTest);
  EXPECT_FALSE(plain.options.json || plain.options.dryRun || plain.options.waitMs);
  EXPECT_FALSE(plain.options.reconnectSeconds) << "a lost port fails at once by default";
  // Given twice, the later value holds.
  EXPECT_EQ(ReadCliCommandLine({"--baud", "9600", "--baud=19200"}).options.line.baud, 19200);
}

TEST(CliCommandLine, MistakesNameTheOptionAtFault) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--baud", "fast", "reset"}, "--baud needs a number, not 'fast'"},
      {{"--data-bits=-7", "reset"}, "--data-bits needs a number, not '-7'"},
      {{"--wait", "1e3", "send", "x"}, "--wait needs a number, not '1e3'"},
      {{"--reconnect", "soon", "download", "x"}, "--reconnect needs a number, not 'soon'"},
      {{"--stop-bits", "9999999999"}, "--stop-bits needs a number, not '9999999999'"},
      {{"--bogus", "reset"}, "unknown option '--bogus'"},
      {{"reset", "--speed=9600"}, "unknown option '--speed=9600'"},
      {{"-x", "reset"}, "unknown option '-x'"},
      {{"reset", "--port"}, "--port needs a value"},
      // With nothing after the sign CLI11 would take the command as the value.
      {{"--port=", "reset"}, "--port needs a value"},
      {{"--log=", "reset"}, "--log needs a value"},
      {{"--log", "", "reset"}, "--log needs a file name"},
      {{"--file", "", "send"}, "--file needs a page file"},
      {{"--port", "COM1,,COM2", "reset"}, "--port needs a port name"},
      {{"--port", "COM1,", "reset"}, "--port needs a port name"},
      {{"--json=1", "reset"}, "--json takes no value"},
      {{"--no-link-test=false", "reset"}, "--no-link-test takes no value"},
      // The first mistake typed is the one told.
      {{"--baud", "fast", "--wait", "slow"}, "--baud needs a number, not 'fast'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CommandLine line = ReadCliCommandLine(c.args);
    EXPECT_EQ(line.reading.kind, Kind::kMistake);
    EXPECT_EQ(line.reading.text, c.says);
  }
}

TEST(CliCommandLine, HelpAndVersionActWhereTheyStand) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"--port", "COM1", "reset", "--help"}, {"send", "x", "-h"}}) {
    SCOPED_TRACE(Joined(args));
    const CommandLine line = ReadCliCommandLine(args);
    EXPECT_EQ(line.reading.kind, Kind::kHelp);
    EXPECT_EQ(line.reading.text, CliHelp());
  }
  const CommandLine version = ReadCliCommandLine({"reset", "--version"});
  EXPECT_EQ(version.reading.kind, Kind::kVersion);
  EXPECT_EQ(version.reading.text, std::string("kestra-cli ") + KESTRA_VERSION_TEXT);
  // Read from the left, as getopt does: what comes first is what is done.
  EXPECT_EQ(ReadCliCommandLine({"--help", "--baud", "fast"}).reading.kind, Kind::kHelp);
  EXPECT_EQ(ReadCliCommandLine({"--version", "--wait=soon"}).reading.kind, Kind::kVersion);
  const CommandLine mistake = ReadCliCommandLine({"--baud", "fast", "--help"});
  EXPECT_EQ(mistake.reading.kind, Kind::kMistake);
  EXPECT_EQ(mistake.reading.text, "--baud needs a number, not 'fast'");
  // After "--" it is a word like any other.
  EXPECT_EQ(ReadCliCommandLine({"send", "--", "--help"}).reading.kind, Kind::kRun);
}

// The manual page is made from this text by help2man: a GNU "Usage:" line
// for its SYNOPSIS, the line under it for its DESCRIPTION, one entry per
// option under "Options:", every command with its arguments.
TEST(CliCommandLine, HelpHasTheGnuLayoutAndListsEveryCommandAndOption) {
  const std::string help = CliHelp();
  EXPECT_TRUE(help.starts_with("Usage: kestra-cli [OPTIONS] COMMAND [ARGS]\nRun ")) << help;
  const std::size_t commands = help.find("\nCommands:\n");
  const std::size_t options = help.find("\nOptions:\n");
  ASSERT_NE(commands, std::string::npos);
  ASSERT_NE(options, std::string::npos);
  EXPECT_LT(commands, options);
  for (const Command& command : Commands()) {
    EXPECT_NE(help.find("\n  " + std::string(command.name)), std::string::npos) << command.name;
  }
  // clang-format off
  for (const char* entry :
       {"  --port PORT        the printer's link", "  --baud RATE        ", "  --data-bits N      ",
        "  --stop-bits N      ", "  --parity P         ", "  --flow F           ",
        "  --no-link-test     ", "  --legacy           ", "  --verify           ",
        "  --yes              ", "  --hex              ", "  --file PAGE        ",
        "  --wait MS          ", "  --hex-reply        ", "  --json             ",
        "  --log FILE         ", "  --dry-run          ", "  --reconnect SECONDS",
        "  --version          ", "  -h, --help         show this help"}) {
    // clang-format on
    EXPECT_NE(help.find("\n" + std::string(entry)), std::string::npos) << entry;
  }
  EXPECT_NE(help.find("\nConfig: 'read'"), std::string::npos);
  EXPECT_NE(help.find("\nExit status:\n  0  success\n"), std::string::npos);
  // The commands' lines are wrapped to a terminal's width.
  std::size_t start = commands + 1;
  for (std::size_t end; (end = help.find('\n', start)) < options; start = end + 1) {
    const std::string line = help.substr(start, end - start);
    if (!line.starts_with("  config ")) {
      EXPECT_LE(line.size(), 79u) << line;
    }
  }
}

}  // namespace
}  // namespace kestra::cli
