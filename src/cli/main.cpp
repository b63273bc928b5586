// kestra-cli: the printer's link and commands from a shell, on the same core
// code as the windows, with no GUI.
//
//   kestra-cli [options] COMMAND [ARGS]
//
// Options may stand before or after the command ("--" ends them); each takes
// its value as "--baud 9600" or "--baud=9600". A command is a row of
// kCommands below and a file of its own (cli_download.cpp).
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
#include "link/link_state.h"
#include "platform/real_backends.h"

namespace kestra::cli {
namespace {

constexpr std::array<Command, 2> kCommands = {
    Command{"config", "read OUT.ini | write IN.ini",
            "read the printer's configuration words into an INI file, or write a file's "
            "settings to the printer",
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
      "                       /dev/...      a serial device by its path\n"
      "                       LPT1, LPT2    parallel port (/dev/parport0, /dev/parport1)\n"
      "                       QZUSB-n       USB printer n in API mode (found by the\n"
      "                                     vendor:product pairs in KESTRA_USB_IDS)\n"
      "                       n             USB printer n in printer-class mode\n"
      "                                     (the lp nodes in KESTRA_USBLP_DIR, else /dev/usb)\n"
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
      "  -h, --help         show this help\n"
      "\n"
      "Config: 'read' reads every configuration word, then saves the settings into\n"
      "OUT.ini as the configuration dialog does (sections it does not write stay);\n"
      "a failed read leaves the file as it was. 'write' loads IN.ini as the dialog\n"
      "does, then updates the printer; settings the printer cannot take (an empty or\n"
      "non-hex word, a label count that is not a number) stop it before anything is\n"
      "sent.\n"
      "\n"
      "Download: the file goes byte for byte, one byte per write on a serial link\n"
      "(each allowed 50 s) and in blocks on parallel and USB links. A completed USB\n"
      "download closes the link: the printer restarts and must be reconnected. On a\n"
      "terminal a progress bar shows on standard error; otherwise one final line.\n"
      "\n"
      "Exit status:\n"
      "  0  success\n"
      "  1  the link did not open, the printer did not answer or a write failed\n"
      "  2  the command line is wrong (unknown option or command, bad value)\n"
      "  3  a file cannot be read or written, is empty, got shorter while it was\n"
      "     sent, or holds settings the printer cannot take\n",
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
    if (arg == "--legacy") {
      options.legacy = true;
      continue;
    }
    if (arg == "--no-link-test") {
      options.linkTest = false;
      continue;
    }
    if (auto value = OptionValue(arg, "--port", i, argc, argv)) {
      if (value->empty()) return Usage("--port needs a port name");
      options.port = *value;
      continue;
    }
    // The numeric serial settings: the value must be a number; whether the
    // dialog offers it is checked once the command needs the port.
    struct NumericOption {
      const char* name;
      int* field;
    };
    int baud = options.line.baud;
    const std::array<NumericOption, 3> numeric = {NumericOption{"--baud", &baud},
                                                  {"--data-bits", &options.line.dataBits},
                                                  {"--stop-bits", &options.line.stopBits}};
    bool taken = false;
    for (const NumericOption& option : numeric) {
      if (auto value = OptionValue(arg, option.name, i, argc, argv)) {
        const std::optional<int> number = Number(*value);
        if (!number)
          return Usage(std::string(option.name) + " needs a number, not '" + *value + "'");
        *option.field = *number;
        taken = true;
        break;
      }
    }
    options.line.baud = baud;
    if (taken) continue;
    if (auto value = OptionValue(arg, "--parity", i, argc, argv)) {
      options.line.parity = *value;
      continue;
    }
    if (auto value = OptionValue(arg, "--flow", i, argc, argv)) {
      options.line.flow = *value;
      continue;
    }
    return Usage("unknown option '" + std::string(arg) + "'");
  }

  if (words.empty()) {
    PrintUsage(stderr);
    return kExitUsage;
  }
  for (const Command& command : kCommands) {
    if (words.front() == command.name) {
      return command.run(options, std::vector<std::string>(words.begin() + 1, words.end()));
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
