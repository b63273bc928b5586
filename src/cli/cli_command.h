// What every kestra-cli command shares: the exit statuses, the options that
// come before (or after) the command name, and the shape of a command, so
// that adding one is a table row in cli_command_table.cpp and a file of its
// own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_port.h"
#include "link/transfer_log.h"
#include "protocol/exchange.h"

namespace kestra::cli {

// The program's exit statuses, the same for every command.
enum ExitStatus : int {
  kExitSuccess = 0,
  kExitLinkFailure = 1,  // the port did not open, the printer did not answer or take the data
  kExitUsage = 2,        // the command line itself is wrong
  kExitFileError = 3,    // a file could not be read (or written)
  kExitDiffers = 4,      // config diff: the settings differ
};

struct GlobalOptions {
  std::string command;             // the command's words, for messages and --json ("config write")
  std::vector<std::string> ports;  // every --port, in order; empty when none was given
  SerialLineOptions line;
  bool linkTest = true;  // the serial link test after the open
  bool legacy = false;   // config: the legacy dialog's words and file ("VKTA" printers)
  bool json = false;     // one JSON document on standard output
  bool dryRun = false;   // say what would be sent; open nothing
  bool yes = false;      // clear-fonts: the question the window asks, answered
  bool verify = false;   // config write: read every word back
  std::string logPath;   // the protocol log; empty for none
  // The protocol log opened from logPath, which every port's link writes to;
  // nullptr for none.
  link::TransferLog* transferLog = nullptr;
  // send
  bool hexInput = false;                // the text is hex ("02 76")
  std::string pageFile;                 // --file: a page file as the window saves it
  std::optional<std::uint32_t> waitMs;  // --wait: read what comes back for this long
  bool hexReply = false;                // show the reply as hex
  // send, download: how long to wait for a lost port to come back before the
  // command fails; nothing: it fails at once.
  std::optional<std::uint32_t> reconnectSeconds;
};

struct Command {
  const char* name;
  const char* synopsis;  // the arguments after the name, for the usage text
  const char* summary;   // one line for --help
  // args are what follows the command name, options taken out. Returns an
  // ExitStatus; messages go to standard error.
  int (*run)(const GlobalOptions& options, const std::vector<std::string>& args);
};

// Every message starts with the program's name, as shell tools do.
void PrintError(const std::string& message);

// A port and the serial line settings the options name.
struct ResolvedPort {
  std::string typed;  // as given to --port
  PortName port;
  link::SerialListPositions positions;
};

// Reads every --port and the line settings for command: each name must name
// a link, a path must lead to a character device, and a batch of several
// ports may hold serial ports only (the parallel and USB channels keep one
// open device per process). A mistake fails with its message (a usage
// error). Nothing is opened.
Result<std::vector<ResolvedPort>> ResolvePorts(const GlobalOptions& options, const char* command);

// Prints a usage mistake and gives the status that goes with it.
int UsageError(const std::string& message);

// The exchange channel of a command on a printer's link. The dialog drains
// pending input into its receive pane before each exchange; here there is no
// pane, so what the printer sent unasked is read and dropped.
protocol::ExchangeChannel ShellChannel(link::Link& printerLink);

// Runs steps on a channel that reaches no printer (every write succeeds, a
// read after a write brings reply, no wait takes time) and returns the writes
// they made: what --dry-run shows, from the very code that would send it.
std::vector<std::string> RecordWrites(
    const std::function<void(const protocol::ExchangeChannel& channel)>& steps,
    const std::string& reply = {});

}  // namespace kestra::cli
