// kestra-cli: the printer's link and commands from a shell, on the same core
// code as the windows, with no GUI.
//
//   kestra-cli [options] COMMAND [ARGS]
//
// Options may stand before or after the command ("--" ends them); each takes
// its value as "--baud 9600" or "--baud=9600". A command is a row of
// kCommands below and a file of its own (cli_download.cpp); an option is a
// row of kFlags or kValueOptions.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_config.h"
#include "cli/cli_download.h"
#include "cli/cli_ports.h"
#include "cli/cli_printer_commands.h"
#include "cli/cli_send.h"
#include "link/link.h"
#include "platform/real_backends.h"
#include "protocol/protocol_log.h"

namespace kestra::cli {
namespace {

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
            "send a page: escaped text ('<\\x02>v'), hex ('02 76') or a saved page file",
            &RunSend},
    Command{"config",
            "read OUT.ini | write IN.ini [--verify] | diff A.ini [B.ini] | show [FILE.ini]",
            "read the printer's configuration words into an INI file, write a file's "
            "settings to the printer, show the settings that differ, or show them all",
            &RunConfig},
    Command{"download", "FILE",
            "send FILE to the printer unchanged (fonts, firmware after the upgrade command)",
            &RunDownload},
};

void PrintUsage(std::FILE* to) {
  std::fputs(
      "usage: kestra-cli [options] COMMAND [ARGS]\n"
      "\n"
      "Commands:\n",
      to);
  for (const Command& command : kCommands) {
    std::fprintf(to, "  %s %s\n      %s\n", command.name, command.synopsis, command.summary);
  }
  std::fputs(
      "\n"
      "Options:\n"
      "  --port PORT        the printer's link, named as in the port dialog:\n"
      "                       COMn          serial port n (KESTRA_COMn, else /dev/ttyS<n-1>)\n"
      "                       PATH          a serial device by any path that leads to it:\n"
      "                                     /dev/ttyUSB0, /dev/serial/by-id/..., a link made\n"
      "                                     by socat or kestra-printer-sim --link\n"
      "                       LPT1, LPT2    parallel port (/dev/parport0, /dev/parport1)\n"
      "                       QZUSB-n       USB printer n in API mode (found by the\n"
      "                                     vendor:product pairs in KESTRA_USB_IDS)\n"
      "                       n             USB printer n in printer-class mode\n"
      "                                     (the lp nodes in KESTRA_USBLP_DIR, else /dev/usb)\n"
      "                     Give --port several times (or PORT,PORT,...) to run the command\n"
      "                     on every printer at once (serial ports only), one thread each\n"
      "  --baud RATE        serial: 2400, 4800, 9600, 19200, 38400, 56000, 57600 or\n"
      "                     115200 (default 38400)\n"
      "  --data-bits N      serial: 7 or 8 (default 8)\n"
      "  --stop-bits N      serial: 1 or 2 (default 1)\n"
      "  --parity P         serial: none, odd or even (default none)\n"
      "  --flow F           serial: hardware (CTS/RTS) or software (XON/XOFF)\n"
      "                     (default hardware)\n"
      "  --no-link-test     serial: skip the link test after opening the port (by default\n"
      "                     the printer must answer it within a second)\n"
      "  --legacy           config: the 43 words and the file of the legacy dialog,\n"
      "                     for printers whose version begins \"VKTA\"\n"
      "  --verify           config write: read back every word written and name each\n"
      "                     the printer holds differently (exit 1)\n"
      "  --yes              clear-fonts: go ahead (the window asks first)\n"
      "  --hex              send: TEXT is hex, as the send pages' hex view\n"
      "  --file PAGE        send: a page file as the window saves it\n"
      "  --wait MS          send: then print what the printer sends back within MS ms\n"
      "  --hex-reply        send: print that reply as hex instead of escaped text\n"
      "  --json             one JSON document on standard output: per port the port,\n"
      "                     status, message, notes, seconds and the command's data\n"
      "  --log FILE         write every transfer to FILE as it happens: milliseconds,\n"
      "                     port, TX or RX, byte count, escaped text, hex and the\n"
      "                     command's name\n"
      "  --dry-run          config write, reset, clear-fonts, send, download: say per\n"
      "                     port what would be sent (commands and byte counts); nothing\n"
      "                     is opened\n"
      "  --version          print the program's version\n"
      "  -h, --help         show this help\n"
      "\n"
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
      "(each allowed 50 s) and in blocks on parallel and USB links. A completed USB\n"
      "download closes the link: the printer restarts and must be reconnected.\n"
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
      "0 < 4 < 1 < 3: a printer or a file that failed outranks settings that differ.\n",
      to);
}

// Takes the value of an option from "--name=value" or the next argument.
std::optional<std::string> OptionValue(std::string_view arg, std::string_view name, int& i,
                                       int argc, char* argv[]) {
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
    return std::string(arg.substr(name.size() + 1));
  }
  if (arg != name) return std::nullopt;
  if (i + 1 >= argc) return std::string{};  // missing: reported by the caller
  return std::string(argv[++i]);
}

std::optional<int> Number(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::stoi(text);
}

int Usage(const std::string& message) {
  PrintError(message + " (see --help)");
  return kExitUsage;
}

struct Flag {
  const char* name;
  bool GlobalOptions::*field;
  bool value;
};

constexpr std::array<Flag, 8> kFlags = {{
    {"--legacy", &GlobalOptions::legacy, true},
    {"--no-link-test", &GlobalOptions::linkTest, false},
    {"--json", &GlobalOptions::json, true},
    {"--dry-run", &GlobalOptions::dryRun, true},
    {"--yes", &GlobalOptions::yes, true},
    {"--verify", &GlobalOptions::verify, true},
    {"--hex", &GlobalOptions::hexInput, true},
    {"--hex-reply", &GlobalOptions::hexReply, true},
}};

// An option with a value: stores it, or returns the mistake.
struct ValueOption {
  const char* name;
  std::string (*take)(GlobalOptions& options, const std::string& value);
};

std::string TakeNumber(const char* name, int& field, const std::string& value) {
  // Whether the dialog offers the number is checked once the command needs
  // the port.
  const std::optional<int> number = Number(value);
  if (!number) return std::string(name) + " needs a number, not '" + value + "'";
  field = *number;
  return {};
}

std::string TakePorts(GlobalOptions& options, const std::string& value) {
  std::size_t start = 0;
  while (start <= value.size()) {
    const std::size_t comma = value.find(',', start);
    const std::string port = value.substr(start, comma - start);
    if (port.empty()) return "--port needs a port name";
    options.ports.push_back(port);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return {};
}

constexpr std::array<ValueOption, 9> kValueOptions = {{
    {"--port", &TakePorts},
    {"--baud",
     [](GlobalOptions& o, const std::string& v) { return TakeNumber("--baud", o.line.baud, v); }},
    {"--data-bits",
     [](GlobalOptions& o, const std::string& v) {
       return TakeNumber("--data-bits", o.line.dataBits, v);
     }},
    {"--stop-bits",
     [](GlobalOptions& o, const std::string& v) {
       return TakeNumber("--stop-bits", o.line.stopBits, v);
     }},
    {"--parity",
     [](GlobalOptions& o, const std::string& v) {
       o.line.parity = v;
       return std::string();
     }},
    {"--flow",
     [](GlobalOptions& o, const std::string& v) {
       o.line.flow = v;
       return std::string();
     }},
    {"--log",
     [](GlobalOptions& o, const std::string& v) {
       o.logPath = v;
       return v.empty() ? std::string("--log needs a file name") : std::string();
     }},
    {"--file",
     [](GlobalOptions& o, const std::string& v) {
       o.pageFile = v;
       return v.empty() ? std::string("--file needs a page file") : std::string();
     }},
    {"--wait",
     [](GlobalOptions& o, const std::string& v) {
       int ms = 0;
       std::string problem = TakeNumber("--wait", ms, v);
       if (problem.empty()) o.waitMs = static_cast<std::uint32_t>(ms);
       return problem;
     }},
}};

// Runs the command with the protocol log in force when one was asked for.
// The log is opened first: one that cannot be written stops the command
// before any port is opened.
int RunWithLog(const Command& command, const GlobalOptions& options,
               const std::vector<std::string>& args) {
  if (options.logPath.empty()) return command.run(options, args);
  protocol::ProtocolLog log(options.logPath);
  if (!log.Opened()) {
    PrintError("cannot write the log " + options.logPath + ": " + log.Error());
    return kExitFileError;
  }
  GlobalOptions logged = options;
  logged.transferLog = &log;
  return command.run(logged, args);
}

int Main(int argc, char* argv[]) {
  GlobalOptions options;
  std::vector<std::string> words;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      words.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      PrintUsage(stdout);
      return kExitSuccess;
    }
    if (arg == "--version") {
      std::printf("kestra-cli %s\n", KESTRA_VERSION_TEXT);
      return kExitSuccess;
    }
    bool taken = false;
    for (const Flag& flag : kFlags) {
      if (arg == flag.name) {
        options.*flag.field = flag.value;
        taken = true;
        break;
      }
    }
    for (const ValueOption& option : kValueOptions) {
      if (taken) break;
      if (auto value = OptionValue(arg, option.name, i, argc, argv)) {
        if (const std::string problem = option.take(options, *value); !problem.empty()) {
          return Usage(problem);
        }
        taken = true;
      }
    }
    if (!taken) return Usage("unknown option '" + std::string(arg) + "'");
  }

  if (words.empty()) {
    PrintUsage(stderr);
    return kExitUsage;
  }
  for (const Command& command : kCommands) {
    if (words.front() == command.name) {
      const std::vector<std::string> args(words.begin() + 1, words.end());
      options.command = command.name;
      if (!args.empty() && words.front() == "config") options.command += " " + args.front();
      return RunWithLog(command, options, args);
    }
  }
  return Usage("unknown command '" + words.front() + "'");
}

}  // namespace
}  // namespace kestra::cli

int main(int argc, char* argv[]) {
  // The program's parts are chosen here: the operating system's link backends.
  kestra::link::InstallLinkBackends(kestra::platform::RealLinkBackends());
  return kestra::cli::Main(argc, argv);
}
