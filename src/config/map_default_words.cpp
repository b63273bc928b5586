#include "config/map_default_words.h"

#include "protocol/register_word.h"

namespace kestra::config {

std::array<std::uint16_t, kWordCount> MapDefaultWords(const RegisterMap& map) {
  std::array<std::uint16_t, kWordCount> words{};
  // An entry that names a control sets every word that control shows.
  const auto setWordsOf = [&](std::string_view control, std::uint16_t value, bool onlyIfZero) {
    for (const WordRow& word : map.words) {
      if (word.control != control) continue;
      if (!onlyIfZero || words[word.address] == 0) words[word.address] = value;
    }
  };
  for (const IniLoadRow& row : map.loadOrder) {
    // Short defaults are numbers: "400" is the word 0x0400, "50" 0x0050.
    const std::uint16_t value = protocol::ParseRegisterWord(row.defaultValue);
    switch (row.kind) {
      case IniLoadKind::kControlText:
      case IniLoadKind::kExtendedSwitch:
        setWordsOf(row.control, value, false);
        break;
      case IniLoadKind::kWord:
      case IniLoadKind::kCode:
        words[row.address] = value;
        break;
      case IniLoadKind::kFallback:
        // The second entry replaces only a word the first left at zero.
        setWordsOf(row.control, value, true);
        break;
      case IniLoadKind::kBaud:
        break;  // "0000": the printer's factory rate
    }
  }
  return words;
}

}  // namespace kestra::config
