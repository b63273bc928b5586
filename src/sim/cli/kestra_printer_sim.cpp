// kestra-printer-sim: a virtual printer on a pseudo-terminal, run on its own.
//
//   kestra-printer-sim [OPTIONS]
//
// Prints the device path it serves on one line, then answers the printer
// commands on it until SIGINT or SIGTERM. --link makes PATH a symbolic link to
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
#include "sim/virtual_printer.h"

namespace {

constexpr int kExitUsage = 2;

struct SimOptions {
  kestra::model::PrinterProfile profile;
  std::string linkPath;
  std::string recordPath;
  std::optional<std::uint64_t> streamRate;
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
    "Exit status:\n"
    "  0  stopped by SIGINT or SIGTERM\n"
    "  1  the pseudo-terminal, the link or the record could not be made\n"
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

template <typename T>
T OrRefuse(const kestra::Result<T>& result, const std::string& option) {
  if (!result) throw CLI::ValidationError(option + ": " + result.error());
  return *result;
}

std::unique_ptr<CLI::App> MakeApp(SimOptions& options) {
  auto app = std::make_unique<CLI::App>(
      "Serve a virtual label printer on a pseudo-terminal: print the device path,\n"
      "then answer the printer commands there until interrupted.",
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

  // The printer's thread inherits this mask, so the signals reach only the
  // sigwait below and the program ends through the printer's destructor.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  kestra::sim::VirtualPrinter printer(std::move(options.profile));
  if (!printer.Running()) {
    std::fprintf(stderr, "kestra-printer-sim: cannot open a pseudo-terminal: %s\n",
                 printer.Error().c_str());
    return 1;
  }
  // Before the path is printed: whoever reads it may ask for a word at once.
  for (const kestra::model::WordSetting& word : options.words) {
    printer.SetWord(word.address, word.value);
  }
  const std::string& linkPath = options.linkPath;
  if (!linkPath.empty()) {
    ::unlink(linkPath.c_str());
    if (::symlink(printer.DevicePath().c_str(), linkPath.c_str()) != 0) {
      std::fprintf(stderr, "kestra-printer-sim: cannot create %s: %s\n", linkPath.c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  std::printf("%s\n", printer.DevicePath().c_str());
  std::fflush(stdout);
  if (options.streamRate) printer.StartStream(*options.streamRate);

  int signal = 0;
  sigwait(&stopSignals, &signal);
  if (!linkPath.empty()) ::unlink(linkPath.c_str());
  if (!options.recordPath.empty()) {
    const std::string received = printer.Received();
    std::ofstream record(options.recordPath, std::ios::binary | std::ios::trunc);
    record.write(received.data(), static_cast<std::streamsize>(received.size()));
    if (!record.flush()) {
      std::fprintf(stderr, "kestra-printer-sim: cannot write %s\n", options.recordPath.c_str());
      return 1;
    }
  }
  return 0;
}
