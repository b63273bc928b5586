/*
 * Linear lookups over the map's constexpr rows, each returning a pointer into the static data or
 * null when nothing matches.
 */
#include "config/register_map.h"

namespace kestra::config {

const ControlRow* RegisterMap::FindControl(std::string_view name) const {
  for (const ControlRow& row : controls) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// The first matching row wins, so a later duplicate address is never found.
const WordRow* RegisterMap::FindWord(int address) const {
  for (const WordRow& row : words) {
    if (row.address == address) return &row;
  }
  return nullptr;
}

const PreservedRow* RegisterMap::FindPreserved(int address) const {
  for (const PreservedRow& row : preserved) {
    if (row.address == address) return &row;
  }
  return nullptr;
}

const IniSaveRow* RegisterMap::FindSaveRowOfWord(int address) const {
  const WordRow* word = FindWord(address);
  const std::string_view control = word != nullptr ? word->control : std::string_view();
  for (const IniSaveRow& row : saveOrder) {
    // Matches an entry by its own address or by the word's control, taking the first in save
    // order; a word without a control matches by address only.
    if (row.address == address || (!control.empty() && row.control == control)) return &row;
  }
  return nullptr;
}

const CounterRow* RegisterMap::FindCounterOf(int address) const {
  for (const CounterRow& row : counters) {
    // Either half finds its counter; a word shared by two counters finds only the first one
    // listed.
    if (row.lowAddress == address || row.highAddress == address) return &row;
  }
  return nullptr;
}

}  // namespace kestra::config
