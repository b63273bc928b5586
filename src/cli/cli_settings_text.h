// A configuration as the dialog shows it, in lines of text: every setting by
// tab, caption, INI key and value, and the settings in which two
// configurations differ. For config show and config diff.
//
// Values read as the dialog shows them: an edit's text, an option group's
// selected item ("(none)" when nothing is selected), a check box as "on" or
// "off". An edit's text is turned from the printer's GBK into UTF-8 here, at
// the shell's edge (the items of an option group are the dialog's own UTF-8
// captions); a hidden control is left out, as the dialog never shows it.
#pragma once

#include <string>
#include <vector>

#include "config/register_map.h"
#include "config/settings.h"

namespace kestra::cli {

struct SettingText {
  std::string control;  // the object name ("LabelLen")
  std::string tab;      // the tab's caption
  std::string caption;  // the label or caption beside it, on one line
  std::string iniKey;   // "Section/Key" of the entry that carries it; empty when none
  std::string value;
};

std::vector<SettingText> DescribeSettings(const config::RegisterMap& map,
                                          const config::Settings& settings);

struct SettingDifference {
  SettingText first;  // value from the first configuration
  std::string secondValue;
};

std::vector<SettingDifference> DiffSettings(const config::RegisterMap& map,
                                            const config::Settings& first,
                                            const config::Settings& second);

// "标签长度: (Label Len/LabelLen)": how a line names a setting.
std::string SettingName(const SettingText& setting);

}  // namespace kestra::cli
