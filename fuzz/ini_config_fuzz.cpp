// Any file as an INI file and as a configuration file of both dialogs (the
// dialogs' load, kestra-cli config write).
//
// The input's first byte picks the dialog whose map loads the file (top bit
// clear: the full dialog, set: the legacy one); the rest is the file. One map
// an input, rather than both, halves the cost of a run while the fuzzer
// still explores each map with files of its own. Properties:
//  - the INI reader takes any bytes; what it writes back reads the same;
//    a value set reads back as set (blanks and one pair of quotes aside);
//  - LoadConfigFile loads any readable file: every entry of its load order
//    is either taken or listed as a problem that names the entry and the
//    text refused; a text entry is taken unchanged;
//  - loading is repeatable: the same file over the result gives the same
//    settings and the same problems.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_file.h"
#include "config/full_register_map.h"
#include "config/ini_file.h"
#include "config/legacy_register_map.h"
#include "config/register_engine.h"
#include "fuzz_input.h"

namespace {

using kestra::fuzz::Check;
namespace config = kestra::config;

std::string EntryWhere(std::string_view section, std::string_view key) {
  return "[" + std::string(section) + "] " + std::string(key);
}

void CheckIni(std::string_view text) {
  const config::IniFile ini(text);
  const config::IniFile again(ini.Text());
  Check(again.Text() == ini.Text(), "an INI file reads back as it was written");

  config::IniFile changed(text);
  changed.Set("Fuzz", "Key", "value");
  Check(changed.Find("fuzz", "KEY") == "value", "a value set reads back");
  const config::IniFile reread(changed.Text());
  Check(reread.Find("FUZZ", "key") == "value", "a value set survives the file");
}

// What CheckLoad needs of a map, worked out once per process: the
// properties are checked for every input, the map never changes.
struct MapFacts {
  const config::RegisterMap& map;
  config::Settings initial;         // a fresh dialog's settings
  std::set<std::string> rowWheres;  // every entry of the load order
  // The text entries taken unchanged: plain edits that no later fallback
  // row may replace.
  std::vector<const config::IniLoadRow*> plainTextRows;

  explicit MapFacts(const config::RegisterMap& of)
      : map(of), initial(config::RegisterEngine::InitialSettings(of)) {
    for (const config::IniLoadRow& row : map.loadOrder) {
      rowWheres.insert(EntryWhere(row.section, row.key));
      if (row.kind != config::IniLoadKind::kControlText) continue;
      const config::ControlRow* control = map.FindControl(row.control);
      if (control == nullptr || control->kind == config::ControlKind::kCounterEdit) continue;
      bool replacedLater = false;
      for (const config::IniLoadRow& other : map.loadOrder) {
        if (other.kind == config::IniLoadKind::kFallback && other.control == row.control) {
          replacedLater = true;
        }
      }
      if (!replacedLater) plainTextRows.push_back(&row);
    }
  }
};

void CheckLoad(const MapFacts& facts, const config::IniFile& ini, const std::string& path) {
  config::Settings settings = facts.initial;
  config::PreservedWords preserved;
  config::RegisterEngine engine(facts.map, settings, preserved);

  const kestra::Result<std::vector<config::ValueProblem>> first =
      config::LoadConfigFile(path, engine);
  Check(first.has_value(), "a readable file loads");

  for (const config::IniLoadRow* row : facts.plainTextRows) {
    const std::optional<std::string> value = ini.Find(row->section, row->key);
    if (value) Check(settings[row->control].text == *value, "a text entry is taken unchanged");
  }
  for (const config::ValueProblem& problem : *first) {
    Check(!problem.setting.empty(), "a problem names its setting");
    Check(facts.rowWheres.count(problem.where) == 1, "a problem names an entry of the load order");
  }

  const config::Settings afterFirst = settings;
  const config::PreservedWords preservedFirst = preserved;
  const kestra::Result<std::vector<config::ValueProblem>> second =
      config::LoadConfigFile(path, engine);
  Check(second.has_value(), "the file loads again");
  Check(*second == *first, "loading again lists the same problems");
  Check(settings == afterFirst, "loading again gives the same settings");
  Check(preserved.byAddress == preservedFirst.byAddress, "loading again keeps the same words");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static kestra::fuzz::MemoryFile file("config.ini");
  static const MapFacts full(config::FullRegisterMap());
  static const MapFacts legacy(config::LegacyRegisterMap());
  const bool legacyDialog = (data[0] & 0x80) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  CheckIni(text);
  file.Write(text);
  CheckLoad(legacyDialog ? legacy : full, config::IniFile(text), file.Path());
  return 0;
}
