#include "config/restore_check.h"

#include <algorithm>
#include <optional>

#include "config/config_file.h"

namespace kestra::config {

std::vector<RestoreDifference> CompareWithSavedFile(const IniFile& file, RegisterEngine& engine) {
  const RegisterMap& map = engine.Map();
  // A window opened afresh: the design values, and hidden bits of its own.
  Settings fresh = RegisterEngine::InitialSettings(map);
  PreservedWords freshWords;
  RegisterEngine restoring(map, fresh, freshWords);
  LoadConfigFrom(file, restoring);

  const bool rateNamedApart = engine.UnofferedBaudCode().has_value();
  std::vector<RestoreDifference> differences;
  std::vector<int> compared;
  for (const int address : map.updateOrder) {
    if (std::find(compared.begin(), compared.end(), address) != compared.end()) continue;
    compared.push_back(address);
    if (rateNamedApart && address == map.baud.address) continue;
    // The hidden identification marks are no settings and never part of a
    // file: an update from a file writes the mark, whatever the printer held.
    const WordRow* row = map.FindWord(address);
    if (row != nullptr && row->encoding == Encoding::kMarker) continue;
    const std::optional<std::string> held = engine.BuildWord(address);
    const std::optional<std::string> restored = restoring.BuildWord(address);
    if (held == restored) continue;
    const IniSaveRow* entry = map.FindSaveRowOfWord(address);
    differences.push_back({address,
                           entry != nullptr ? std::string(entry->key) : AddressText(address),
                           held.value_or(std::string()), restored.value_or(std::string())});
  }
  return differences;
}

Result<std::vector<RestoreDifference>> CompareWithSavedFile(const std::string& path,
                                                            RegisterEngine& engine) {
  const Result<IniFile> file = ReadConfigFile(path);
  if (!file) return Fail(file.error());
  return CompareWithSavedFile(*file, engine);
}

}  // namespace kestra::config
