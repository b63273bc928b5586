#include "config/config_file.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "config/ini_file.h"
#include "config/value_text.h"

namespace kestra::config {

namespace {

std::string EntryWhere(std::string_view section, std::string_view key) {
  // Appended, not "[" + ...: GCC 12 warns falsely (-Wrestrict) about a
  // literal put before a temporary string when it optimises.
  std::string where = "[";
  where.append(section).append("] ").append(key);
  return where;
}

// The control whose entry decides whether the extended block is in a file.
std::string_view ExtendedSwitchControl(const RegisterMap& map) {
  for (const IniLoadRow& row : map.loadOrder) {
    if (row.kind == IniLoadKind::kExtendedSwitch) return row.control;
  }
  return {};
}

bool IsCounter(const RegisterMap& map, std::string_view control) {
  const ControlRow* row = map.FindControl(control);
  return row != nullptr && row->kind == ControlKind::kCounterEdit;
}

// A code entry holds the code of items 0, 1, ... only; any other index
// writes nothing (unlike the printer word of a switch, where bit 0 counts).
std::optional<std::string> CodeEntry(const RegisterMap& map, Settings& settings, int address) {
  const WordRow* word = map.FindWord(address);
  if (word == nullptr) return std::nullopt;
  const int index = settings[word->control].index;
  if (index < 0 || index >= static_cast<int>(word->codes.size())) return std::nullopt;
  return std::string(word->codes[static_cast<std::size_t>(index)]);
}

// The baud step of a load: whether the optional rate is listed (by the USB
// device word or by the baud value itself), then the rate the value selects.
void LoadBaudEntry(const IniFile& file, const IniLoadRow& row, const std::string& value,
                   RegisterEngine& engine) {
  const RegisterMap& map = engine.Map();
  if (map.optionalBaudItem) {
    const std::string device = file.Get(row.deviceSection, row.deviceKey, "");
    const bool byCharacter =
        !value.empty() &&
        std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(value.back())))) ==
            map.optionalBaudItem->fileCharacter;
    engine.SetOptionalItemListed(engine.DeviceWordListsOptionalItem(device) || byCharacter);
  }
  engine.DecodeBaudFromFile(value, EntryWhere(row.section, row.key));
}

// Every entry a save writes, in the save order, each handed to write; stops
// at the first write that fails.
template <typename Write>
Result<void> ForEachSavedEntry(RegisterEngine& engine, Write&& write) {
  const RegisterMap& map = engine.Map();
  Settings& settings = engine.Record();
  const std::string_view switchControl = ExtendedSwitchControl(map);
  const bool blockWritten = switchControl.empty() || settings[switchControl].enabled;
  for (const IniSaveRow& row : map.saveOrder) {
    if (row.extendedBlock && !blockWritten) continue;
    std::optional<std::string> value;
    switch (row.kind) {
      case IniValueKind::kControlText:
        value = settings[row.control].text;
        break;
      case IniValueKind::kBuiltWord:
        value = engine.BuildWord(row.address);
        break;
      case IniValueKind::kCode:
        value = CodeEntry(map, settings, row.address);
        break;
      case IniValueKind::kBaud:
        value = engine.BaudFileCode();
        break;
    }
    if (!value) continue;
    if (Result<void> written = write(row.section, row.key, *value); !written) return written;
  }
  return {};
}

}  // namespace

Result<void> SaveConfigFile(const std::string& path, RegisterEngine& engine) {
  return ForEachSavedEntry(
      engine, [&](std::string_view section, std::string_view key, std::string_view value) {
        return WriteIniEntry(path, section, key, value);
      });
}

void SaveConfigTo(IniFile& file, RegisterEngine& engine) {
  // Setting an entry in memory cannot fail.
  (void)ForEachSavedEntry(
      engine, [&](std::string_view section, std::string_view key, std::string_view value) {
        file.Set(section, key, value);
        return Result<void>();
      });
}

Result<IniFile> ReadConfigFile(const std::string& path) {
  // IniFile::Load takes an absent file for an empty one, as a save wants; a
  // load would then quietly give every setting its default.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return Fail(path + ": " + std::strerror(errno));
  return IniFile::Load(path);
}

Result<std::vector<ValueProblem>> LoadConfigFile(const std::string& path, RegisterEngine& engine) {
  const Result<IniFile> file = ReadConfigFile(path);
  if (!file) return Fail(file.error());
  return LoadConfigFrom(*file, engine);
}

std::vector<ValueProblem> LoadConfigFrom(const IniFile& file, RegisterEngine& engine) {
  const RegisterMap& map = engine.Map();
  Settings& settings = engine.Record();
  engine.TakeProblems();
  bool blockPresent = true;
  for (const IniLoadRow& row : map.loadOrder) {
    const std::string where = EntryWhere(row.section, row.key);
    const std::string_view fallback =
        row.extendedBlock && !blockPresent ? row.defaultWithoutBlock : row.defaultValue;
    const std::string value = file.Get(row.section, row.key, fallback);
    switch (row.kind) {
      case IniLoadKind::kControlText:
        if (IsCounter(map, row.control)) {
          engine.LoadCounterText(row.control, value, where);
        } else {
          settings[row.control].text = value;
        }
        break;
      case IniLoadKind::kWord:
        engine.DecodeWordFromFile(row.address, value, where);
        break;
      case IniLoadKind::kCode:
        engine.DecodeCodeFromFile(row.address, value, where);
        break;
      case IniLoadKind::kBaud:
        LoadBaudEntry(file, row, value, engine);
        break;
      case IniLoadKind::kFallback:
        if (settings[row.control].text == row.fallbackTrigger) {
          settings[row.control].text = file.Get(row.section, row.key, row.defaultValue);
        }
        break;
      case IniLoadKind::kExtendedSwitch:
        settings[row.control].text = value;
        blockPresent = !value.empty();
        engine.SetExtendedGroupEnabled(blockPresent);
        break;
    }
  }
  return engine.TakeProblems();
}

FileBaudRate BaudRateOfFile(const IniFile& file, const RegisterMap& map) {
  FileBaudRate rate;
  for (const IniLoadRow& row : map.loadOrder) {
    if (row.kind != IniLoadKind::kBaud) continue;
    rate.entry = file.Find(row.section, row.key);
    // A window opened afresh, on memory of its own, loads the entry.
    Settings fresh = RegisterEngine::InitialSettings(map);
    PreservedWords scratch;
    RegisterEngine engine(map, fresh, scratch);
    LoadBaudEntry(file, row, rate.entry.value_or(std::string(row.defaultValue)), engine);
    const ControlState& state = fresh[map.baud.control];
    if (state.index >= 0 && state.index < static_cast<int>(state.items.size())) {
      rate.rate = state.items[static_cast<std::size_t>(state.index)];
    }
  }
  return rate;
}

FileBaudRate BaudRateOfFile(const std::string& path, const RegisterMap& map) {
  // A file that is absent or cannot be read holds no entry.
  const Result<IniFile> file = IniFile::Load(path);
  return BaudRateOfFile(file.value_or(IniFile()), map);
}

std::string CompleteIniFileName(std::string name, int filterIndex) {
  if (filterIndex == 0 && !name.ends_with(".ini")) name += ".ini";
  return name;
}

}  // namespace kestra::config
