// kestra-printer-sim: a virtual printer on a pseudo-terminal or a TCP port,
// run on its own.
//
//   kestra-printer-sim [OPTIONS]
//
// Prints the device path it serves on one line (over TCP the address as the
// tool takes it, tcp://127.0.0.1:9100), then answers the printer commands on
// it until SIGINT or SIGTERM. --tcp makes it a network printer, on the
// loopback address unless --listen names another: a test that picks a free
// port (--tcp 0) reads the port from that line. --drop-after makes it drop
// the line after so many bytes, for the tool's lost-connection paths.
// --link makes PATH a symbolic link to
// the device (removed again on exit), so that a fixed name such as
// KESTRA_COM1=/tmp/kestra-printer can be set once. --stream makes the printer
// talk without end, RATE bytes a second (0: as fast as the line takes them),
// to watch the receive pane keep up with a printer dumping a long listing.
// --ignore-writes makes it take writes of one configuration word on the line
// but never store them, as a printer with a worn or locked memory cell does,
// which is what `kestra-cli config write --verify` is there to catch.
// --word and --words give it other configuration words than the defaults,
// so that printers that differ (in any bit) can be set up from a shell.
// --record writes every byte the printer received to FILE when it stops, for
// a test that drives it from another program (the Windows build under wine).
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cmdline/gnu_help_formatter.h"
#include "cmdline/read_command_line.h"
#include "model/word_settings.h"
#include "sim/tcp_listener.h"
#include "sim/virtual_printer.h"

namespace {

constexpr int kExitUsage = 2;

struct SimOptions {
  kestra::model::PrinterProfile profile;
  std::string linkPath;
  std::string recordPath;
  std::optional<std::uint64_t> streamRate;
  std::optional<std::uint16_t> tcpPort;
  std::optional<std::string> listenAddress;
  std::optional<std::uint64_t> dropAfter;
  // Set over the defaults in this order, so a later one wins.
  std::vector<kestra::model::WordSetting> words;
};

constexpr const char* kFooter =
    "Words: the printer starts with the default configuration words (those of a\n"
    "configuration file without entries), then takes every --word and every line\n"
    "of every --words file in the order given, a later one winning. A words file\n"
    "holds one ADDR=VALUE a line; blank lines and lines starting with # are\n"
    "skipped. Such printers differ from a default one in any bit, also in bits\n"
    "no control of the configuration dialog shows.\n"
    "\n"
    "Network: with --tcp the printer serves one connection at a time; a further\n"
    "one is accepted by the system but waits, unread and unanswered, until the\n"
    "one before it ends. What the printer holds (its words, what it received)\n"
    "lasts from one connection to the next.\n"
    "\n"
    "Exit status:\n"
    "  0  stopped by SIGINT or SIGTERM\n"
    "  1  the pseudo-terminal, the listening socket, the link or the record could\n"
    "     not be made\n"
    "  2  the command line is wrong (unknown option, bad value, a words file that\n"
    "     cannot be read or holds a line that is no ADDR=VALUE)";

// A rate in bytes a second: decimal digits only.
std::uint64_t Rate(const std::string& text) {
  if (text.empty() || text.size() > 12 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    throw CLI::ValidationError("--stream needs a rate in bytes a second, not '" + text + "'");
  }
  return std::stoull(text);
}

// A count of bytes: decimal digits only.
std::uint64_t ByteCount(const std::string& text) {
  if (text.empty() || text.size() > 18 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    throw CLI::ValidationError("--drop-after needs a number of bytes, not '" + text + "'");
  }
  return std::stoull(text);
}

// A TCP port, 0 letting the system pick a free one.
std::uint16_t TcpPort(const std::string& text) {
  if (text.empty() || text.size() > 5 ||
      text.find_first_not_of("0123456789") != std::string::npos || std::stoul(text) > 65535) {
    throw CLI::ValidationError("--tcp needs a port from 0 to 65535, not '" + text + "'");
  }
  return static_cast<std::uint16_t>(std::stoul(text));
}

template <typename T>
T OrRefuse(const kestra::Result<T>& result, const std::string& option) {
  if (!result) throw CLI::ValidationError(option + ": " + result.error());
  return *result;
}

std::unique_ptr<CLI::App> MakeApp(SimOptions& options) {
  auto app = std::make_unique<CLI::App>(
      "Serve a virtual label printer on a pseudo-terminal or a TCP port: print the\n"
      "device path or tcp://ADDRESS:PORT, then answer the printer commands there\n"
      "until interrupted.",
      "kestra-printer-sim");
  // The descriptions begin at column 23, as the longest short entry needs.
  app->formatter(std::make_shared<kestra::cmdline::GnuHelpFormatter>("[OPTIONS]", "", 23));
  app->allow_extras();
  app->footer(kFooter);
  kestra::cmdline::AddValueOption(
      *app, "--version-text", "TEXT",
      "answer to the version query (a text beginning with\n"
      "VKTA makes the tool use its legacy configuration dialog)",
      [&options](const std::string& v) { options.profile.versionText = v; });
  kestra::cmdline::AddValueOption(*app, "--link", "PATH",
                                  "also reach the device through the symbolic link PATH",
                                  [&options](const std::string& v) { options.linkPath = v; });
  kestra::cmdline::AddValueOption(
      *app, "--tcp", "PORT",
      "serve over TCP on PORT (0: a free port) in place of a\n"
      "pseudo-terminal, on 127.0.0.1 unless --listen is given",
      [&options](const std::string& v) { options.tcpPort = TcpPort(v); });
  kestra::cmdline::AddValueOption(
      *app, "--listen", "ADDRESS",
      "with --tcp, listen on ADDRESS (IPv4 or IPv6, such as ::1\n"
      "or 0.0.0.0) in place of 127.0.0.1",
      [&options](const std::string& v) {
        if (!kestra::sim::IsNumericAddress(v)) {
          throw CLI::ValidationError("--listen needs an IPv4 or IPv6 address, not '" + v + "'");
        }
        options.listenAddress = v;
      });
  kestra::cmdline::AddValueOption(
      *app, "--drop-after", "N",
      "drop the line once N bytes have come: over TCP reset\n"
      "that connection and serve the next, on a pseudo-terminal\n"
      "hang up for good",
      [&options](const std::string& v) { options.dropAfter = ByteCount(v); });
  kestra::cmdline::AddValueOption(
      *app, "--stream", "RATE",
      "send numbered text lines without end, RATE bytes a\n"
      "second (0: as fast as the line takes them)",
      [&options](const std::string& v) { options.streamRate = Rate(v); });
  kestra::cmdline::AddValueOption(*app, "--ignore-writes", "ADDRESS",
                                  "take writes of the configuration word at ADDRESS (hex,\n"
                                  "00 to 7F, such as 1E or 0x1E) but never store them, as\n"
                                  "a printer with a worn memory cell does",
                                  [&options](const std::string& v) {
                                    options.profile.ignoredWriteAddress = OrRefuse(
                                        kestra::model::ParseWordAddress(v), "--ignore-writes");
                                  });
  kestra::cmdline::AddValueOption(
      *app, "--word", "ADDR=VALUE",
      "start with VALUE (1 to 4 hex digits) in the configuration\n"
      "word at ADDR (hex, 00 to 7F), such as 1E=0340; repeatable",
      [&options](const std::string& v) {
        options.words.push_back(OrRefuse(kestra::model::ParseWordSetting(v), "--word"));
      });
  kestra::cmdline::AddValueOption(
      *app, "--words", "FILE", "start with the words FILE sets, one ADDR=VALUE a line",
      [&options](const std::string& v) {
        const auto file = OrRefuse(kestra::model::ReadWordSettingsFile(v), "--words");
        options.words.insert(options.words.end(), file.begin(), file.end());
      });
  kestra::cmdline::AddValueOption(*app, "--record", "FILE",
                                  "on exit, write every byte received to FILE",
                                  [&options](const std::string& v) { options.recordPath = v; });
  kestra::cmdline::AddHelpAndVersion(*app, std::string("kestra-printer-sim ") + KESTRA_VERSION_TEXT,
                                     "print this help and exit", "print the version and exit");
  return app;
}

}  // namespace

int main(int argc, char* argv[]) {
  SimOptions options;
  {
    const std::unique_ptr<CLI::App> app = MakeApp(options);
    const kestra::cmdline::Reading reading =
        kestra::cmdline::ReadCommandLine(*app, std::vector<std::string>(argv + 1, argv + argc));
    switch (reading.kind) {
      case kestra::cmdline::Reading::Kind::kHelp:
        std::fputs(reading.text.c_str(), stdout);
        return 0;
      case kestra::cmdline::Reading::Kind::kVersion:
        std::printf("%s\n", reading.text.c_str());
        return 0;
      case kestra::cmdline::Reading::Kind::kMistake:
        std::fprintf(stderr, "kestra-printer-sim: %s (see --help)\n", reading.text.c_str());
        return kExitUsage;
      case kestra::cmdline::Reading::Kind::kRun:
        break;
    }
  }
  // A network printer has no device for a link to point at.
  const char* mistake = nullptr;
  if (options.tcpPort && !options.linkPath.empty()) {
    mistake = "--link and --tcp do not go together: a TCP port has no device to link to";
  } else if (options.listenAddress && !options.tcpPort) {
    mistake = "--listen needs --tcp PORT";
  }
  if (mistake != nullptr) {
    std::fprintf(stderr, "kestra-printer-sim: %s (see --help)\n", mistake);
    return kExitUsage;
  }

  // The printer's thread inherits this mask, so the signals reach only the
  // sigwait below and the program ends through the printer's destructor.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  const std::unique_ptr<kestra::sim::VirtualPrinter> printer =
      options.tcpPort ? std::make_unique<kestra::sim::VirtualPrinter>(
                            kestra::sim::TcpListen{options.listenAddress.value_or("127.0.0.1"),
                                                   *options.tcpPort},
                            std::move(options.profile))
                      : std::make_unique<kestra::sim::VirtualPrinter>(std::move(options.profile));
  if (!printer->Running()) {
    std::fprintf(stderr, "kestra-printer-sim: cannot %s: %s\n",
                 options.tcpPort ? "listen on the TCP port" : "open a pseudo-terminal",
                 printer->Error().c_str());
    return 1;
  }
  // Before the path is printed: whoever reads it may ask for a word at once.
  for (const kestra::model::WordSetting& word : options.words) {
    printer->SetWord(word.address, word.value);
  }
  if (options.dropAfter) printer->SetDropAfter(*options.dropAfter);
  const std::string& linkPath = options.linkPath;
  if (!linkPath.empty()) {
    ::unlink(linkPath.c_str());
    if (::symlink(printer->DevicePath().c_str(), linkPath.c_str()) != 0) {
      std::fprintf(stderr, "kestra-printer-sim: cannot create %s: %s\n", linkPath.c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  std::printf("%s\n", printer->DevicePath().c_str());
  std::fflush(stdout);
  if (options.streamRate) printer->StartStream(*options.streamRate);

  int signal = 0;
  sigwait(&stopSignals, &signal);
  if (!linkPath.empty()) ::unlink(linkPath.c_str());
  if (!options.recordPath.empty()) {
    const std::string received = printer->Received();
    std::ofstream record(options.recordPath, std::ios::binary | std::ios::trunc);
    record.write(received.data(), static_cast<std::streamsize>(received.size()));
    if (!record.flush()) {
      std::fprintf(stderr, "kestra-printer-sim: cannot write %s\n", options.recordPath.c_str());
      return 1;
    }
  }
  return 0;
}
