/*
 * Turns a register map and a settings set into readable rows, and compares two settings sets.
 * DescribeSettings walks the map's visible controls in map order, skips any the settings lack, and
 * gives each its tab caption, one-line caption, INI section/key and displayed value. DiffSettings
 * pairs rows of two descriptions by control name, and SettingName builds a row's label.
 */
#include "cli/cli_settings_text.h"

#include "codec/gbk_text.h"

namespace kestra::cli {
namespace {

// The INI entry a control's value travels in: its own text entry, or the
// entry of the word it is a part of.
std::string IniKeyOf(const config::RegisterMap& map, std::string_view control) {
  // The last word row or bit rule naming the control sets the address, and bit rules are read
  // after word rows, so they win. The first save row matching by control or by that address gives
  // the key; if none matches, the result is empty.
  int address = -1;
  for (const config::WordRow& word : map.words) {
    if (word.control == control) address = word.address;
  }
  for (const config::BitRule& rule : map.bitRules) {
    if (rule.control == control) address = rule.address;
  }
  for (const config::IniSaveRow& row : map.saveOrder) {
    if ((!row.control.empty() && row.control == control) ||
        (address >= 0 && row.address == address)) {
      return std::string(row.section) + "/" + std::string(row.key);
    }
  }
  return {};
}

std::string OneLine(std::string_view caption) {
  std::string line(caption);
  for (char& c : line) {
    if (c == '\n') c = ' ';
  }
  return line;
}

std::string ValueOf(const config::ControlRow& row, const config::ControlState& state) {
  switch (row.kind) {
    case config::ControlKind::kOptionGroup:
      // The items are the dialog's own captions, already UTF-8.
      if (state.index < 0 || state.index >= static_cast<int>(state.items.size())) return "(none)";
      return state.items[static_cast<std::size_t>(state.index)];
    case config::ControlKind::kCheckBox:
      return state.checked ? "on" : "off";
    default:
      // An edit holds what the printer or the file gave: GBK.
      return codec::DecodeGbkForDisplay(state.text);
  }
}

}  // namespace

std::vector<SettingText> DescribeSettings(const config::RegisterMap& map,
                                          const config::Settings& settings) {
  std::vector<SettingText> lines;
  for (const config::ControlRow& row : map.controls) {
    if (row.hidden) continue;
    const config::ControlState* state = settings.Find(row.name);
    if (state == nullptr) continue;
    // A tab index outside the map's tabs gives an empty tab name.
    const std::string tab = row.tab >= 0 && row.tab < static_cast<int>(map.tabs.size())
                                ? std::string(map.tabs[static_cast<std::size_t>(row.tab)].caption)
                                : std::string();
    lines.push_back({std::string(row.name), tab, OneLine(row.caption), IniKeyOf(map, row.name),
                     ValueOf(row, *state)});
  }
  return lines;
}

std::vector<SettingDifference> DiffSettings(const config::RegisterMap& map,
                                            const config::Settings& first,
                                            const config::Settings& second) {
  const std::vector<SettingText> a = DescribeSettings(map, first);
  const std::vector<SettingText> b = DescribeSettings(map, second);
  std::vector<SettingDifference> differences;
  for (const SettingText& setting : a) {
    for (const SettingText& other : b) {
      // Rows are paired by control name, so a control present in only one set is never reported.
      if (other.control == setting.control && other.value != setting.value) {
        differences.push_back({setting, other.value});
      }
    }
  }
  return differences;
}

std::string SettingName(const SettingText& setting) {
  // The caption is preferred over the control name, and the INI key is added when known, as in
  // "Caption (Section/Key)".
  std::string name = setting.caption.empty() ? setting.control : setting.caption;
  if (!setting.iniKey.empty()) name += " (" + setting.iniKey + ")";
  return name;
}

}  // namespace kestra::cli
