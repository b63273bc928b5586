/*
 * Builds kestra-cli's CLI11 app and reads the argument words into a CommandLine. MakeApp binds
 * each option to a field of the line's GlobalOptions through callbacks that check and convert the
 * value. It collects the remaining words into line.words, and it gives the app a GNU-style help
 * formatter whose commands section comes from the command table. ReadCliCommandLine builds the app
 * on a fresh CommandLine and hands the parse to ReadCommandLine. CliHelp builds the same app on a
 * throwaway CommandLine only to render its help, so the parser and the help text both come from
 * MakeApp.
 */
#include "cli/cli_command_line.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <memory>

#include "cli/cli_command_table.h"
#include "cmdline/gnu_help_formatter.h"
#include "cmdline/read_command_line.h"

namespace kestra::cli {
namespace {

// Where the options' descriptions begin; their continuation lines are
// written indented to it.
constexpr std::size_t kDescriptionColumn = 21;

// The --port description, with its line breaks and indents already written in; the formatter
// indents continuation lines to kDescriptionColumn.
constexpr const char* kPortHelp =
    "the printer's link, named as in the port dialog:\n"
    "  COMn          serial port n (KESTRA_COMn, else /dev/ttyS<n-1>)\n"
    "  PATH          a serial device by any path that leads to it:\n"
    "                /dev/ttyUSB0, /dev/serial/by-id/..., a link made\n"
    "                by socat or kestra-printer-sim --link\n"
    "  LPT1, LPT2    parallel port (/dev/parport0, /dev/parport1)\n"
    "  QZUSB-n       USB printer n in API mode (found by the\n"
    "                vendor:product pairs in KESTRA_USB_IDS)\n"
    "  n             USB printer n in printer-class mode\n"
    "                (the lp nodes in KESTRA_USBLP_DIR, else /dev/usb)\n"
    "  tcp://HOST[:PORT]\n"
    "                a network printer's raw TCP port (9100 if not\n"
    "                given); HOST is a name, an IPv4 address or an\n"
    "                IPv6 address in brackets: tcp://[fd00::7]:9100\n"
    "Give --port several times (or PORT,PORT,...) to run the command\n"
    "on every printer at once (serial ports and network printers),\n"
    "one thread each";

// Printed after the option list; its exit status table lists the same values as ExitStatus, and
// the batch ranking 0 < 4 < 1 < 3 is described here only, not applied.
constexpr const char* kFooter =
    "Config: 'read' reads every configuration word, then saves the settings into\n"
    "OUT.ini as the configuration dialog does (sections it does not write stay);\n"
    "a failed read leaves the file as it was; from several ports OUT holds {port}\n"
    "(printer-{port}.ini). 'write' loads IN.ini as the dialog does, then updates the\n"
    "printer; settings the printer cannot take (an empty or non-hex word, a label\n"
    "count that is not a number) stop it before anything is sent. 'diff' shows one\n"
    "line per setting that differs, by caption and INI key, between two files or\n"
    "between the printer and a file; it writes nothing. 'show' lists every setting\n"
    "by tab, caption and value, of a file or of the printer.\n"
    "\n"
    "Download: the file goes byte for byte, one byte per write on a serial link\n"
    "(each allowed 50 s) and in blocks on parallel, USB and network links. A\n"
    "completed USB download closes the link: the printer restarts and must be\n"
    "reconnected.\n"
    "\n"
    "A port lost during a command (its device went away) fails it with exit\n"
    "status 1; with --reconnect SECONDS a send or a download waits that long for\n"
    "the port to come back, says so on standard error, and goes on from where the\n"
    "port stopped taking bytes.\n"
    "\n"
    "Query, reset, self-test and clear-fonts send the same bytes with the same time\n"
    "limits and waits as the window's buttons; a query whose reply does not come\n"
    "within the window's wait fails.\n"
    "\n"
    "On a terminal each port has a progress line on standard error; otherwise only\n"
    "the results are written. With several ports one result line per port and a\n"
    "summary follow; a printer that fails never stops the others.\n"
    "\n"
    "Exit status:\n"
    "  0  success\n"
    "  1  the link did not open, the printer did not answer or a write failed, or a\n"
    "     verified word reads back differently\n"
    "  2  the command line is wrong (unknown option or command, bad value, a port\n"
    "     path that is missing or no character device, clear-fonts without --yes)\n"
    "  3  a file cannot be read or written, is empty, got shorter while it was\n"
    "     sent, or holds settings the printer cannot take; the log cannot be written\n"
    "  4  config diff: the settings differ\n"
    "\n"
    "With several ports the status is the gravest of theirs, in the order\n"
    "0 < 4 < 1 < 3: a printer or a file that failed outranks settings that differ.";

// The commands, each with its arguments and, below, what it does.
std::string CommandsSection() {
  // Each command gets a line with its name and synopsis, then its summary on the lines below it.
  std::string text = "Commands:\n";
  for (const Command& command : Commands()) {
    text += "  " + std::string(command.name);
    // Commands with an empty synopsis, such as "ports", get no trailing space after the name.
    if (*command.synopsis != '\0') text += " " + std::string(command.synopsis);
    text += "\n" + cmdline::Wrapped(command.summary, 6);
  }
  return text;
}

// Whether the dialog offers the number is checked once the command needs
// the port; here only that it is one.
int Number(const char* option, const std::string& value) {
  // Only 1 to 9 ASCII digits pass, so signs, spaces and "0x" are refused. Nine digits at most
  // keeps std::stoi within int range (999999999 is less than 2147483647), so it cannot throw; for
  // example "38400" gives 38400, while "1234567890" and "-1" are refused.
  const bool digits = !value.empty() && value.size() <= 9 &&
                      value.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) {
    // Thrown from inside an option's callback, so the parse stops with this message.
    throw CLI::ValidationError(std::string(option) + " needs a number, not '" + value + "'");
  }
  return std::stoi(value);
}

// Splits value at each comma and appends the pieces to ports in order; repeated --port options
// keep appending. For example "COM1,COM2" adds COM1 and then COM2. Duplicates are kept, and an
// empty piece, as in "", ",COM1" or "COM1,,COM2", fails the whole option.
void TakePorts(std::vector<std::string>& ports, const std::string& value) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = value.find(',', start);
    // When no comma is left, comma is npos and comma - start is huge, so substr takes the rest of
    // the string.
    const std::string port = value.substr(start, comma - start);
    if (port.empty()) throw CLI::ValidationError("--port needs a port name");
    ports.push_back(port);
    if (comma == std::string::npos) return;
    start = comma + 1;
  }
}

// Returns value unchanged; an empty value such as "--log=" fails instead of being stored.
std::string NotEmpty(const char* option, const char* what, const std::string& value) {
  if (value.empty()) throw CLI::ValidationError(std::string(option) + " needs " + what);
  return value;
}

// The app that reads into line; its help is CliHelp().
std::unique_ptr<CLI::App> MakeApp(CommandLine& line) {
  auto app = std::make_unique<CLI::App>(
      "Run the label printer service tool from a shell: query, reset and configure\n"
      "printers, send pages and download files, on one printer or many at once.",
      "kestra-cli");
  // The formatter gets the usage line, the commands section built from the table, and the column
  // where descriptions start.
  app->formatter(std::make_shared<cmdline::GnuHelpFormatter>(
      "[OPTIONS] COMMAND [ARGS]", CommandsSection(), kDescriptionColumn));
  // Arguments CLI11 cannot place do not fail the parse here.
  app->allow_extras();
  app->footer(kFooter);
  // The callbacks below write through this reference; in ReadCliCommandLine the line is declared
  // before the app, so it outlives the app.
  GlobalOptions& o = line.options;

  // Goes through TakePorts, so both the repeated form and the comma form append to ports.
  cmdline::AddValueOption(*app, "--port", "PORT", kPortHelp,
                          [&o](const std::string& v) { TakePorts(o.ports, v); });
  cmdline::AddValueOption(*app, "--baud", "RATE",
                          "serial: 2400, 4800, 9600, 19200, 38400, 56000, 57600 or\n"
                          "115200 (default 38400)",
                          [&o](const std::string& v) { o.line.baud = Number("--baud", v); });
  cmdline::AddValueOption(
      *app, "--data-bits", "N", "serial: 7 or 8 (default 8)",
      [&o](const std::string& v) { o.line.dataBits = Number("--data-bits", v); });
  cmdline::AddValueOption(
      *app, "--stop-bits", "N", "serial: 1 or 2 (default 1)",
      [&o](const std::string& v) { o.line.stopBits = Number("--stop-bits", v); });
  // Parity and flow are stored as typed, without any check here.
  cmdline::AddValueOption(*app, "--parity", "P", "serial: none, odd or even (default none)",
                          [&o](const std::string& v) { o.line.parity = v; });
  cmdline::AddValueOption(*app, "--flow", "F",
                          "serial: hardware (CTS/RTS) or software (XON/XOFF)\n"
                          "(default hardware)",
                          [&o](const std::string& v) { o.line.flow = v; });
  // A callback flag because linkTest starts out true and the flag can only turn it off.
  app->add_flag_callback(
      "--no-link-test", [&o] { o.linkTest = false; },
      "serial: skip the link test after opening the port (by default\n"
      "the printer must answer it within a second)");
  app->add_flag("--legacy", o.legacy,
                "config: the 43 words and the file of the legacy dialog,\n"
                "for printers whose version begins \"VKTA\"");
  app->add_flag("--verify", o.verify,
                "config write: read back every word written and name each\n"
                "the printer holds differently (exit 1)");
  app->add_flag("--yes", o.yes, "clear-fonts: go ahead (the window asks first)");
  app->add_flag("--hex", o.hexInput, "send: TEXT is hex, as the send pages' hex view");
  cmdline::AddValueOption(
      *app, "--file", "PAGE", "send: a page file as the window saves it",
      [&o](const std::string& v) { o.pageFile = NotEmpty("--file", "a page file", v); });
  cmdline::AddValueOption(
      *app, "--wait", "MS", "send: then print what the printer sends back within MS ms",
      [&o](const std::string& v) { o.waitMs = static_cast<std::uint32_t>(Number("--wait", v)); });
  app->add_flag("--hex-reply", o.hexReply, "send: print that reply as hex instead of escaped text");
  cmdline::AddValueOption(
      *app, "--reconnect", "SECONDS",
      "send, download: when the port is lost (an adapter or a USB\n"
      "printer pulled out, a network printer that dropped the\n"
      "connection), wait up to SECONDS for the same port to come\n"
      "back, open it again with the same settings and go on after\n"
      "the last byte it took; nothing is sent twice",
      [&o](const std::string& v) {
        o.reconnectSeconds = static_cast<std::uint32_t>(Number("--reconnect", v));
      });
  app->add_flag("--json", o.json,
                "one JSON document on standard output: per port the port,\n"
                "status, message, notes, seconds and the command's data");
  cmdline::AddValueOption(
      *app, "--log", "FILE",
      "write every transfer to FILE as it happens: milliseconds,\n"
      "port, TX or RX, byte count, escaped text, hex and the\n"
      "command's name",
      [&o](const std::string& v) { o.logPath = NotEmpty("--log", "a file name", v); });
  app->add_flag("--dry-run", o.dryRun,
                "config write, reset, clear-fonts, send, download: say per\n"
                "port what would be sent (commands and byte counts); nothing\n"
                "is opened");
  // What no option takes: the command and its arguments.
  app->add_option("words", line.words);
  cmdline::AddHelpAndVersion(*app, std::string("kestra-cli ") + KESTRA_VERSION_TEXT,
                             "show this help", "print the program's version");
  return app;
}

}  // namespace

CommandLine ReadCliCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  const std::unique_ptr<CLI::App> app = MakeApp(line);
  // The option callbacks fill line.options during this call; line.reading keeps the outcome, such
  // as help or version.
  line.reading = cmdline::ReadCommandLine(*app, args);
  return line;
}

std::string CliHelp() {
  // The app must bind to some CommandLine, but nothing is parsed into this one; it exists only so
  // the help can be built.
  CommandLine unused;
  return MakeApp(unused)->help();
}

}  // namespace kestra::cli
