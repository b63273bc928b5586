#include "cli/cli_config.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "config/config_file.h"
#include "config/config_sequences.h"
#include "config/full_register_map.h"
#include "config/legacy_register_map.h"
#include "link/link_io.h"
#include "link/workers.h"

namespace kestra::cli {
namespace {

namespace fs = std::filesystem;

// The printer's words on the way, redrawn in place on a terminal only.
class WordProgressLine {
 public:
  explicit WordProgressLine(const char* verb) : verb_(verb), terminal_(::isatty(STDERR_FILENO)) {}
  ~WordProgressLine() { End(); }

  config::WordProgress Callback() {
    return [this](int done, int total) {
      if (!terminal_) return;
      std::fprintf(stderr, "\r%s word %d of %d", verb_, done, total);
      std::fflush(stderr);
      drawn_ = true;
    };
  }
  void End() {
    if (drawn_) std::fputs("\r\033[K", stderr);
    drawn_ = false;
  }

 private:
  const char* verb_;
  bool terminal_;
  bool drawn_ = false;
};

// The dialog drains pending input into its receive pane before each exchange;
// here there is no pane, so what the printer sent unasked is read and dropped.
protocol::ExchangeChannel ShellChannel() {
  protocol::ExchangeChannel channel;
  channel.io = link::RealLinkIo();
  channel.flushReceived = [io = channel.io] {
    link::ReceivePane nowhere;
    nowhere.hexViewChecked = [] { return false; };
    nowhere.insert = [](const std::string&) {};
    link::FlushReceived(io, nowhere);
  };
  return channel;
}

void ReportProblems(const char* what, const std::vector<config::ValueProblem>& problems) {
  for (const config::ValueProblem& problem : problems) {
    PrintError(std::string(what) + " " + problem.setting + " (" + problem.where + "): \"" +
               problem.value + "\"");
  }
}

// A printer whose rate code is none of the offered rates gets a file with no
// rate; writing that file back would set another rate (the load's default, or
// the file's older entry) and cut the printer off at its old speed.
void WarnRateNotSaved(const std::string& code, const config::FileBaudRate& rate) {
  std::string message = "the printer's rate code " + code +
                        " is none of the offered rates: the file holds no rate, and writing it "
                        "back ";
  if (rate.rate.empty()) {
    message += "leaves the printer's rate as it is (the file's earlier entry BundSet=" +
               rate.entry.value_or("") + " selects none either)";
  } else {
    message += "sets " + rate.rate;
    if (rate.entry) message += ", from the file's earlier entry BundSet=" + *rate.entry;
  }
  PrintError(message);
}

// A file without a rate sets the load's default rate: say which, since the
// printer will answer only at that speed afterwards.
void TellRateOfFileWithoutOne(const std::string& path, const config::RegisterMap& map) {
  const config::FileBaudRate rate = config::BaudRateOfFile(path, map);
  if (rate.entry) return;
  PrintError(path + " holds no rate (no BundSet entry): writing it sets " +
             (rate.rate.empty() ? std::string("none") : rate.rate));
}

// The full dialog's map and engine, or the legacy dialog's for --legacy: the
// same engine, sequences and file code run either.
struct Variant {
  const config::RegisterMap& map;
  config::RegisterEngine (*engine)(config::Settings&);
};

Variant VariantFor(const GlobalOptions& options) {
  if (options.legacy) return {config::LegacyRegisterMap(), &config::LegacyEngine};
  return {config::FullRegisterMap(), &config::FullEngine};
}

// Opens PORT as the global options say; the status is kExitSuccess or why not.
int OpenFromOptions(const GlobalOptions& options, std::optional<PortName>& port) {
  ResolvedPort resolved;
  if (const int status = ResolvePort(options, "config", resolved); status != kExitSuccess) {
    return status;
  }
  port = resolved.port;
  const PortOpenResult opened = OpenPort(resolved.port, resolved.positions, options.linkTest);
  if (opened.status != kExitSuccess) PrintError(opened.message);
  return opened.status;
}

// The read goes into a file beside the target and takes its name only when
// the read and the save both succeeded, so a failed read leaves nothing (or
// the earlier file untouched). An existing file is the starting point, as the
// dialog's save keeps the sections it does not write.
int ReadAndSave(const GlobalOptions& options, const std::string& path) {
  std::optional<PortName> port;
  if (const int status = OpenFromOptions(options, port); status != kExitSuccess) return status;

  const Variant variant = VariantFor(options);
  config::Settings settings = config::RegisterEngine::InitialSettings(variant.map);
  config::RegisterEngine engine = variant.engine(settings);
  config::ReadOutcome read;
  {
    WordProgressLine line("reading");
    read = config::ReadAllWords(ShellChannel(), engine, line.Callback());
  }
  ClosePort();
  if (!read.complete) {
    PrintError("reading the configuration from " + DescribePort(*port) + " failed at word 0x" +
               read.failedAddress + " (after " + std::to_string(read.wordsRead) +
               " words); nothing was saved");
    return kExitLinkFailure;
  }
  ReportProblems("kept the value shown for", read.unreadable);

  const std::string temporary = path + ".kestra-tmp";
  std::error_code error;
  fs::remove(temporary, error);
  if (fs::exists(path, error) &&
      !fs::copy_file(path, temporary, fs::copy_options::overwrite_existing, error)) {
    PrintError("cannot update " + path + ": " + error.message());
    return kExitFileError;
  }
  const config::SaveOutcome saved = config::SaveConfigFile(temporary, engine);
  if (!saved.saved) {
    fs::remove(temporary, error);
    PrintError(saved.error);
    return kExitFileError;
  }
  fs::rename(temporary, path, error);
  if (error) {
    PrintError("cannot write " + path + ": " + error.message());
    fs::remove(temporary, error);
    return kExitFileError;
  }
  PrintError("read " + std::to_string(read.wordsRead) + " words from " + DescribePort(*port) +
             " into " + path);
  if (const std::optional<std::string> code = engine.UnofferedBaudCode()) {
    WarnRateNotSaved(*code, config::BaudRateOfFile(path, variant.map));
  }
  return kExitSuccess;
}

int LoadAndUpdate(const GlobalOptions& options, const std::string& path) {
  const Variant variant = VariantFor(options);
  config::Settings settings = config::RegisterEngine::InitialSettings(variant.map);
  config::RegisterEngine engine = variant.engine(settings);
  const config::LoadOutcome loaded = config::LoadConfigFile(path, engine);
  if (!loaded.loaded) {
    PrintError(loaded.error);
    return kExitFileError;
  }
  ReportProblems("kept the default for", loaded.unreadable);
  TellRateOfFileWithoutOne(path, variant.map);

  std::optional<PortName> port;
  if (const int status = OpenFromOptions(options, port); status != kExitSuccess) return status;
  config::UpdateOutcome update;
  {
    WordProgressLine line("writing");
    update = config::UpdateAllWords(ShellChannel(), engine, line.Callback());
  }
  ClosePort();
  switch (update.result) {
    case config::UpdateResult::kDone:
      PrintError("wrote " + std::to_string(update.wordsWritten) + " words from " + path + " to " +
                 DescribePort(*port) +
                 (options.legacy
                      ? "; reset the printer to use them"
                      : "; reset the printer after it has fed and backed the media to use them"));
      return kExitSuccess;
    case config::UpdateResult::kRefused:
      ReportProblems("cannot send", update.refused);
      PrintError("nothing was sent: " + path + " holds settings the printer cannot take");
      return kExitFileError;
    case config::UpdateResult::kWordFailed:
      PrintError("writing word 0x" + update.failedAddress + " to " + DescribePort(*port) +
                 " failed after " + std::to_string(update.wordsWritten) +
                 " words; the words before it were written");
      return kExitLinkFailure;
    case config::UpdateResult::kEndCommandFailed:
      PrintError("every word went to " + DescribePort(*port) +
                 ", but the command that ends the update failed");
      return kExitLinkFailure;
  }
  return kExitLinkFailure;
}

}  // namespace

int RunConfig(const GlobalOptions& options, const std::vector<std::string>& args) {
  if (args.size() != 2 || (args[0] != "read" && args[0] != "write")) {
    PrintError("config takes 'read OUT.ini' or 'write IN.ini' (see --help)");
    return kExitUsage;
  }
  return args[0] == "read" ? ReadAndSave(options, args[1]) : LoadAndUpdate(options, args[1]);
}

}  // namespace kestra::cli
