// kestra-printer-sim: a virtual printer on a pseudo-terminal, run on its own.
//
//   kestra-printer-sim [--version-text TEXT] [--link PATH] [--stream RATE]
//                      [--ignore-writes ADDRESS] [--record FILE] | --help | --version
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
// --record writes every byte the printer received to FILE when it stops, for
// a test that drives it from another program (the Windows build under wine).
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "sim/virtual_printer.h"

namespace {

void PrintUsage(std::FILE* to) {
  // help2man makes the manual page from this text: keep the GNU layout.
  std::fputs(
      "Usage: kestra-printer-sim [--version-text TEXT] [--link PATH] [--stream RATE]\n"
      "                          [--ignore-writes ADDRESS] [--record FILE]\n"
      "Serve a virtual label printer on a pseudo-terminal: print the device path,\n"
      "then answer the printer commands there until interrupted.\n"
      "\n"
      "Options:\n"
      "  --version-text TEXT  answer to the version query (a text beginning with\n"
      "                       VKTA makes the tool use its legacy configuration dialog)\n"
      "  --link PATH          also reach the device through the symbolic link PATH\n"
      "  --stream RATE        send numbered text lines without end, RATE bytes a\n"
      "                       second (0: as fast as the line takes them)\n"
      "  --ignore-writes ADDRESS\n"
      "                       take writes of the configuration word at ADDRESS (hex,\n"
      "                       00 to 7F, such as 1E or 0x1E) but never store them, as\n"
      "                       a printer with a worn memory cell does\n"
      "  --record FILE        on exit, write every byte received to FILE\n"
      "  --help               print this help and exit\n"
      "  --version            print the version and exit\n",
      to);
}

// A rate in bytes a second: decimal digits only.
std::optional<std::uint64_t> ParseRate(const std::string& text) {
  if (text.empty() || text.size() > 12 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoull(text);
}

// A configuration word's address: two hex digits at most, 0x optional,
// 00 to 7F.
std::optional<int> ParseWordAddress(std::string text) {
  if (text.starts_with("0x") || text.starts_with("0X")) text.erase(0, 2);
  if (text.empty() || text.size() > 2 ||
      text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    return std::nullopt;
  }
  const int address = std::stoi(text, nullptr, 16);
  if (address > 0x7F) return std::nullopt;
  return address;
}

}  // namespace

int main(int argc, char* argv[]) {
  kestra::sim::PrinterProfile profile;
  std::string linkPath;
  std::string recordPath;
  std::optional<std::uint64_t> streamRate;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      PrintUsage(stdout);
      return 0;
    }
    if (option == "--version") {
      std::printf("kestra-printer-sim %s\n", KESTRA_VERSION_TEXT);
      return 0;
    }
    if ((option == "--version-text" || option == "--link") && i + 1 < argc) {
      (option == "--link" ? linkPath : profile.versionText) = argv[++i];
      continue;
    }
    if (option == "--record" && i + 1 < argc) {
      recordPath = argv[++i];
      continue;
    }
    if (option == "--stream" && i + 1 < argc && ParseRate(argv[i + 1])) {
      streamRate = ParseRate(argv[++i]);
      continue;
    }
    if (option == "--ignore-writes" && i + 1 < argc && ParseWordAddress(argv[i + 1])) {
      profile.ignoredWriteAddress = *ParseWordAddress(argv[++i]);
      continue;
    }
    std::fprintf(stderr, "kestra-printer-sim: unknown or incomplete option '%s'\n", argv[i]);
    PrintUsage(stderr);
    return 2;
  }

  // The printer's thread inherits this mask, so the signals reach only the
  // sigwait below and the program ends through the printer's destructor.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  kestra::sim::VirtualPrinter printer(std::move(profile));
  if (!printer.Running()) {
    std::fprintf(stderr, "kestra-printer-sim: cannot open a pseudo-terminal: %s\n",
                 printer.Error().c_str());
    return 1;
  }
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
  if (streamRate) printer.StartStream(*streamRate);

  int signal = 0;
  sigwait(&stopSignals, &signal);
  if (!linkPath.empty()) ::unlink(linkPath.c_str());
  if (!recordPath.empty()) {
    const std::string received = printer.Received();
    std::ofstream record(recordPath, std::ios::binary | std::ios::trunc);
    record.write(received.data(), static_cast<std::streamsize>(received.size()));
    if (!record.flush()) {
      std::fprintf(stderr, "kestra-printer-sim: cannot write %s\n", recordPath.c_str());
      return 1;
    }
  }
  return 0;
}
