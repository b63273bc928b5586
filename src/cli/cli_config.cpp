#include "cli/cli_config.h"

#include <filesystem>
#include <functional>
#include <system_error>

#include "base/result.h"
#include "cli/cli_batch.h"
#include "cli/cli_settings_text.h"
#include "config/config_file.h"
#include "config/config_sequences.h"
#include "config/full_register_map.h"
#include "config/legacy_register_map.h"
#include "config/printer_session.h"
#include "config/restore_check.h"
#include "config/value_text.h"
#include "protocol/register_access.h"

namespace kestra::cli {
namespace {

namespace fs = std::filesystem;

// A printer whose rate code is none of the offered rates gets a file with no
// rate; writing that file back would set another rate (the load's default, or
// the file's older entry) and cut the printer off at its old speed.
std::string RateNotSavedNote(const std::string& code, const config::FileBaudRate& rate) {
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
  return message;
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
  config::RegisterEngine (*engine)(config::Settings&, config::PrinterSession&);
};

Variant VariantFor(const GlobalOptions& options) {
  if (options.legacy) return {config::LegacyRegisterMap(), &config::LegacyEngine};
  return {config::FullRegisterMap(), &config::FullEngine};
}

// A settings record with its engine, as one dialog holds them, and the
// memory of the hidden bits of the one printer (or file) it is about: each
// printer job makes its own, so printers read at once keep their own bits.
struct Configuration {
  explicit Configuration(const Variant& variant)
      : settings(config::RegisterEngine::InitialSettings(variant.map)),
        engine(variant.engine(settings, session)) {}
  config::PrinterSession session;
  config::Settings settings;
  config::RegisterEngine engine;
};

void NoteProblems(std::vector<std::string>& notes, const char* what,
                  const std::vector<config::ValueProblem>& problems) {
  for (const config::ValueProblem& problem : problems) {
    notes.push_back(std::string(what) + " " + problem.setting + " (" + problem.where + "): \"" +
                    problem.value + "\"");
  }
}

// The word's progress as a job's progress line.
config::WordProgress WordProgressOf(const PortJobContext& context, const char* verb) {
  return [&context, verb](int done, int total) {
    context.progress(context.name + ": " + verb + " word " + std::to_string(done) + " of " +
                     std::to_string(total));
  };
}

// Reads every word of the printer into configuration; false (with the
// result filled in) when a read failed.
bool ReadPrinter(PortJobContext& context, Configuration& configuration) {
  const config::ReadOutcome read = config::ReadAllWords(
      ShellChannel(context.link), configuration.engine, WordProgressOf(context, "reading"));
  if (!read.complete) {
    context.result.status = kExitLinkFailure;
    context.result.message = "reading the configuration from " + context.name +
                             " failed after " + std::to_string(read.wordsRead) +
                             " words: " + read.failure;
    context.result.data["wordsRead"] = read.wordsRead;
    return false;
  }
  NoteProblems(context.result.notes, "kept the value shown for", read.unreadable);
  context.result.data["wordsRead"] = read.wordsRead;
  return true;
}

// A whole read's writes: one register read per word of the read order (the
// recording channel answers each with a word, so the read goes on).
std::vector<PlannedWrite> PlanRead(const Variant& variant) {
  Configuration configuration(variant);
  return PlanCommands(RecordWrites([&](const protocol::ExchangeChannel& channel) {
    config::ReadAllWords(channel, configuration.engine);
  }, "0000\r\n"));
}

// Reads every printer's words, one thread a port, and hands each complete
// read on to then; a dry run only says what the read would send. A failed
// read's message ends in failedNote.
using AfterRead = std::function<void(PortJobContext&, Configuration&)>;
int ReadEveryPrinter(const GlobalOptions& options, const Variant& variant, const AfterRead& then,
                     const char* failedNote = "") {
  const Result<std::vector<ResolvedPort>> ports = ResolvePorts(options, "config");
  if (!ports) return UsageError(ports.error());
  if (options.dryRun) return ReportDryRun(options, *ports, PlanRead(variant));
  return RunOnPorts(options, *ports, [&](PortJobContext& context) {
    Configuration printer(variant);
    if (ReadPrinter(context, printer)) {
      then(context, printer);
    } else {
      context.result.message += failedNote;
    }
  });
}

// "printer-{port}.ini" for a batch: the port's name made fit for a file name.
std::string PathForPort(const std::string& pattern, const std::string& port) {
  std::string name;
  for (const char c : port) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       (c >= '0' && c <= '9') || c == '-' || c == '.';
    name += plain ? c : '_';
  }
  while (name.starts_with('_')) name.erase(0, 1);
  std::string path = pattern;
  if (const std::size_t at = path.find("{port}"); at != std::string::npos) {
    path.replace(at, 6, name);
  }
  return path;
}

// The read goes into a file beside the target and takes its name only when
// the read and the save both succeeded, so a failed read leaves nothing (or
// the earlier file untouched). An existing file is the starting point, as the
// dialog's save keeps the sections it does not write.
void SaveBeside(PortResult& result, Configuration& configuration, const std::string& path) {
  const std::string temporary = path + ".kestra-tmp";
  std::error_code error;
  fs::remove(temporary, error);
  if (fs::exists(path, error) &&
      !fs::copy_file(path, temporary, fs::copy_options::overwrite_existing, error)) {
    result.status = kExitFileError;
    result.message = "cannot update " + path + ": " + error.message();
    return;
  }
  const Result<void> saved = config::SaveConfigFile(temporary, configuration.engine);
  if (!saved) {
    fs::remove(temporary, error);
    result.status = kExitFileError;
    result.message = saved.error();
    return;
  }
  fs::rename(temporary, path, error);
  if (error) {
    fs::remove(temporary, error);
    result.status = kExitFileError;
    result.message = "cannot write " + path + ": " + error.message();
  }
}

// A backup that would not give the printer back what it holds says so once,
// word by word ("TPH_Sensor_F: the printer holds 0000; this file restores
// 00E4"), in the notes and as data; the rate has a note of its own.
void NoteWhatTheFileRestoresDifferently(PortResult& result, Configuration& configuration,
                                        const std::string& path) {
  const Result<std::vector<config::RestoreDifference>> differences =
      config::CompareWithSavedFile(path, configuration.engine);
  if (!differences) {
    result.notes.push_back("cannot read " + path +
                           " back to check what it restores: " + differences.error());
    return;
  }
  nlohmann::json list = nlohmann::json::array();
  for (const config::RestoreDifference& difference : *differences) {
    const std::string held = difference.held.empty()
                                 ? "the printer holds a value that is not written back"
                                 : "the printer holds " + difference.held;
    const std::string restored = difference.restored.empty()
                                     ? "this file leaves the word as it is"
                                     : "this file restores " + difference.restored;
    result.notes.push_back(difference.entry + ": " + held + "; " + restored);
    list.push_back({{"address", difference.address},
                    {"entry", difference.entry},
                    {"printer", difference.held},
                    {"file", difference.restored}});
  }
  result.data["restoresDifferently"] = list;
}

int ReadAndSave(const GlobalOptions& options, const std::string& pattern) {
  if (options.ports.size() > 1 && pattern.find("{port}") == std::string::npos) {
    PrintError("config read from several ports needs {port} in the file name "
               "(printer-{port}.ini)");
    return kExitUsage;
  }
  const Variant variant = VariantFor(options);
  const auto save = [&](PortJobContext& context, Configuration& configuration) {
    const std::string path = PathForPort(pattern, context.target.typed);
    ClosePort(context.link);
    SaveBeside(context.result, configuration, path);
    context.result.data["file"] = path;
    context.result.data["settings"] = nlohmann::json::object();
    for (const SettingText& setting : DescribeSettings(variant.map, configuration.settings)) {
      context.result.data["settings"][setting.control] = setting.value;
    }
    if (context.result.status == kExitSuccess) {
      context.result.message = "read " + context.result.data["wordsRead"].dump() +
                               " words from " + context.name + " into " + path;
      if (const std::optional<std::string> code = configuration.engine.UnofferedBaudCode()) {
        context.result.notes.push_back(
            RateNotSavedNote(*code, config::BaudRateOfFile(path, variant.map)));
      }
      NoteWhatTheFileRestoresDifferently(context.result, configuration, path);
    }
  };
  return ReadEveryPrinter(options, variant, save, "; nothing was saved");
}

// "word 0x00 (Label Len/LabelLen, 标签长度:)": the address, the INI entry
// that carries the word and the caption the dialog shows beside it.
std::string WordLabel(const config::RegisterMap& map, int address) {
  const config::WordRow* word = map.FindWord(address);
  std::string caption = word != nullptr ? std::string(word->caption) : std::string();
  std::string_view control = word != nullptr ? word->control : std::string_view();
  if (caption.empty() && !control.empty()) {
    if (const config::ControlRow* row = map.FindControl(control)) caption = row->caption;
  }
  std::string iniKey;
  if (const config::IniSaveRow* row = map.FindSaveRowOfWord(address)) {
    iniKey = std::string(row->section) + "/" + std::string(row->key);
  }
  std::string names = iniKey;
  if (!caption.empty()) names += (names.empty() ? "" : ", ") + caption;
  std::string label = "word 0x" + config::Hex4(static_cast<std::uint16_t>(address)).substr(2);
  return names.empty() ? label : label + " (" + names + ")";
}

// Reads back every word the update wrote, in its order, and names each that
// the printer holds differently.
void VerifyWritten(PortJobContext& context, const config::RegisterMap& map,
                   const std::vector<config::WrittenWord>& written) {
  const protocol::ExchangeChannel channel = ShellChannel(context.link);
  nlohmann::json mismatches = nlohmann::json::array();
  int checked = 0;
  for (const config::WrittenWord& word : written) {
    const config::WordRow* row = map.FindWord(word.address);
    if (row == nullptr) continue;
    const Result<std::string> read = protocol::ReadRegister(channel, row->readAddress);
    ++checked;
    context.progress(context.name + ": verifying word " + std::to_string(checked) + " of " +
                     std::to_string(written.size()));
    const auto sent = config::ParseHexWord(word.value);
    const auto held = read ? config::ParseHexWord(*read) : std::nullopt;
    if (sent && held && *sent == *held) continue;
    const std::string label = WordLabel(map, word.address);
    context.result.notes.push_back(label + ": sent " + word.value + ", " +
                                   (read ? "the printer holds " + *read : read.error()));
    mismatches.push_back({{"address", word.address},
                          {"name", label},
                          {"sent", word.value},
                          {"read", read ? nlohmann::json(*read) : nlohmann::json()}});
  }
  context.result.data["verified"] = checked;
  context.result.data["mismatches"] = mismatches;
  if (!mismatches.empty()) {
    context.result.status = kExitLinkFailure;
    context.result.message = "the printer on " + context.name + " did not take " +
                             std::to_string(mismatches.size()) + " of the " +
                             std::to_string(checked) + " words written";
  }
}

// The update's writes, recorded on a channel that reaches no printer: the
// same sequence code runs, so the plan is exactly what would go out.
std::vector<PlannedWrite> PlanUpdate(const Variant& variant, const std::string& path) {
  Configuration configuration(variant);
  // The file was read and checked before planning.
  (void)config::LoadConfigFile(path, configuration.engine);
  return PlanCommands(RecordWrites([&](const protocol::ExchangeChannel& channel) {
    config::UpdateAllWords(channel, configuration.engine);
  }));
}

int LoadAndUpdate(const GlobalOptions& options, const std::string& path) {
  const Variant variant = VariantFor(options);
  // The file is read and checked once, before any port is opened: a mistake
  // in it touches no printer.
  Configuration checked(variant);
  if (const Result<std::vector<config::ValueProblem>> loaded =
          config::LoadConfigFile(path, checked.engine);
      !loaded) {
    PrintError(loaded.error());
    return kExitFileError;
  }
  TellRateOfFileWithoutOne(path, variant.map);
  std::vector<config::ValueProblem> refused = checked.engine.CheckBeforeUpdate();
  if (!refused.empty()) {
    for (const config::ValueProblem& problem : refused) {
      PrintError("cannot send " + problem.setting + " (" + problem.where + "): \"" +
                 problem.value + "\"");
    }
    PrintError("nothing was sent: " + path + " holds settings the printer cannot take");
    return kExitFileError;
  }
  const Result<std::vector<ResolvedPort>> ports = ResolvePorts(options, "config");
  if (!ports) return UsageError(ports.error());
  if (options.dryRun) return ReportDryRun(options, *ports, PlanUpdate(variant, path));

  return RunOnPorts(options, *ports, [&](PortJobContext& context) {
    Configuration configuration(variant);
    // Read again for each printer: the engine is this port's own. A file
    // gone since the check must not leave the defaults to be written.
    const Result<std::vector<config::ValueProblem>> again =
        config::LoadConfigFile(path, configuration.engine);
    if (!again) {
      context.result.status = kExitFileError;
      context.result.message = "nothing was sent to " + context.name + ": " + again.error();
      return;
    }
    NoteProblems(context.result.notes, "kept the default for", *again);
    const config::UpdateOutcome update = config::UpdateAllWords(
        ShellChannel(context.link), configuration.engine, WordProgressOf(context, "writing"));
    PortResult& result = context.result;
    result.data["wordsWritten"] = update.wordsWritten;
    result.data["file"] = path;
    switch (update.result) {
      case config::UpdateResult::kDone:
        result.message = "wrote " + std::to_string(update.wordsWritten) + " words from " + path +
                         " to " + context.name +
                         (options.legacy ? "; reset the printer to use them"
                                         : "; reset the printer after it has fed and backed the "
                                           "media to use them");
        break;
      case config::UpdateResult::kRefused:
        NoteProblems(result.notes, "cannot send", update.refused);
        result.status = kExitFileError;
        result.message = "nothing was sent: " + path + " holds settings the printer cannot take";
        return;
      case config::UpdateResult::kWordFailed:
        result.status = kExitLinkFailure;
        result.message = "writing word 0x" + update.failedAddress + " to " + context.name +
                         " failed after " + std::to_string(update.wordsWritten) +
                         " words; the words before it were written";
        return;
      case config::UpdateResult::kEndCommandFailed:
        result.status = kExitLinkFailure;
        result.message = "every word went to " + context.name +
                         ", but the command that ends the update failed";
        return;
    }
    if (options.verify) {
      const std::string written = result.message;
      VerifyWritten(context, variant.map, update.written);
      if (result.status == kExitSuccess) {
        result.message = written + "; all " + result.data["verified"].dump() +
                         " words read back the same";
      }
    }
  });
}

// Loads path into configuration, noting the entries that could not be used.
Result<void> LoadFile(const std::string& path, Configuration& configuration,
                      std::vector<std::string>& notes) {
  const Result<std::vector<config::ValueProblem>> loaded =
      config::LoadConfigFile(path, configuration.engine);
  if (!loaded) return Fail(loaded.error());
  NoteProblems(notes, "kept the default for", *loaded);
  return {};
}

void ReportDifferences(PortResult& result, const std::vector<SettingDifference>& differences,
                       const std::string& firstName, const std::string& secondName) {
  nlohmann::json list = nlohmann::json::array();
  for (const SettingDifference& difference : differences) {
    result.output += SettingName(difference.first) + ": " + difference.first.value + " -> " +
                     difference.secondValue + "\n";
    list.push_back({{"control", difference.first.control},
                    {"tab", difference.first.tab},
                    {"caption", difference.first.caption},
                    {"iniKey", difference.first.iniKey},
                    {firstName, difference.first.value},
                    {secondName, difference.secondValue}});
  }
  result.data["differences"] = list;
  if (differences.empty()) {
    result.message = "the settings are the same";
  } else {
    result.status = kExitDiffers;
    result.message = std::to_string(differences.size()) + " settings differ";
  }
}

// Two files: no port at all, one result for the pair.
int DiffFiles(const GlobalOptions& options, const std::string& first, const std::string& second) {
  const Variant variant = VariantFor(options);
  Configuration a(variant);
  Configuration b(variant);
  PortResult result;
  result.port = "-";
  for (const auto& [path, configuration] : {std::pair{&first, &a}, std::pair{&second, &b}}) {
    if (const Result<void> loaded = LoadFile(*path, *configuration, result.notes); !loaded) {
      PrintError(loaded.error());
      return kExitFileError;
    }
  }
  ReportDifferences(result, DiffSettings(variant.map, a.settings, b.settings), "first", "second");
  return ReportWithoutPort(options, result);
}

int DiffPrinter(const GlobalOptions& options, const std::string& path) {
  const Variant variant = VariantFor(options);
  {
    Configuration probe(variant);
    std::vector<std::string> notes;
    if (const Result<void> loaded = LoadFile(path, probe, notes); !loaded) {
      PrintError(loaded.error());
      return kExitFileError;
    }
  }
  return ReadEveryPrinter(options, variant, [&](PortJobContext& context, Configuration& printer) {
    Configuration file(variant);
    if (const Result<void> loaded = LoadFile(path, file, context.result.notes); !loaded) {
      context.result.status = kExitFileError;
      context.result.message = loaded.error();
      return;
    }
    ReportDifferences(context.result, DiffSettings(variant.map, printer.settings, file.settings),
                      "printer", "file");
  });
}

void ShowSettings(PortResult& result, const config::RegisterMap& map,
                  const config::Settings& settings) {
  std::string tab;
  for (const SettingText& setting : DescribeSettings(map, settings)) {
    if (setting.tab != tab) {
      tab = setting.tab;
      result.output += "[" + tab + "]\n";
    }
    result.output += "  " + SettingName(setting) + ": " + setting.value + "\n";
    result.data["settings"].push_back({{"control", setting.control},
                                       {"tab", setting.tab},
                                       {"caption", setting.caption},
                                       {"iniKey", setting.iniKey},
                                       {"value", setting.value}});
  }
}

int Show(const GlobalOptions& options, const std::vector<std::string>& args) {
  const Variant variant = VariantFor(options);
  if (args.size() == 2) {
    Configuration file(variant);
    PortResult result;
    result.port = "-";
    if (const Result<void> loaded = LoadFile(args[1], file, result.notes); !loaded) {
      PrintError(loaded.error());
      return kExitFileError;
    }
    result.data["settings"] = nlohmann::json::array();
    ShowSettings(result, variant.map, file.settings);
    return ReportWithoutPort(options, result);
  }
  return ReadEveryPrinter(options, variant, [&](PortJobContext& context, Configuration& printer) {
    context.result.data["settings"] = nlohmann::json::array();
    ShowSettings(context.result, variant.map, printer.settings);
  });
}

}  // namespace

int RunConfig(const GlobalOptions& options, const std::vector<std::string>& args) {
  const std::string verb = args.empty() ? std::string() : args[0];
  if ((verb == "read" || verb == "write") && args.size() == 2) {
    return verb == "read" ? ReadAndSave(options, args[1]) : LoadAndUpdate(options, args[1]);
  }
  if (verb == "diff" && args.size() == 3) return DiffFiles(options, args[1], args[2]);
  if (verb == "diff" && args.size() == 2) return DiffPrinter(options, args[1]);
  if (verb == "show" && args.size() <= 2) return Show(options, args);
  PrintError("config takes 'read OUT.ini' or 'write IN.ini' (or 'diff A.ini [B.ini]', "
             "'show [FILE.ini]'; see --help)");
  return kExitUsage;
}

}  // namespace kestra::cli
