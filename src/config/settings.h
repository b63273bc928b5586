// The settings a configuration dialog shows, as a plain record.
//
// Each control of a configuration dialog holds one setting: an edit its text,
// an option group its item index (-1 when nothing is selected) and its list of
// items, a check box its state; every control also has an enabled state. The
// register engine reads and changes these values and nothing else, so the same
// engine serves the Qt dialogs (which copy their widgets into the record and
// back) and the command-line tool (which keeps only the record).
//
// Controls are found by their object name ("LabelLen", "RgBaudeRate"). Texts
// are bytes as the printer and the files carry them (GBK), never Unicode.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kestra::config {

struct ControlState {
  std::string text;                // edits
  int index = -1;                  // option groups
  std::vector<std::string> items;  // option groups: the items as listed now
  bool checked = false;            // check boxes
  bool enabled = true;

  bool operator==(const ControlState&) const = default;
};

class Settings {
 public:
  // The control's state; a name never seen before gets a fresh state.
  ControlState& operator[](std::string_view name);
  // Nothing when the record holds no such control.
  const ControlState* Find(std::string_view name) const;
  ControlState* Find(std::string_view name);

  const std::map<std::string, ControlState, std::less<>>& All() const { return controls_; }

  bool operator==(const Settings&) const = default;

 private:
  std::map<std::string, ControlState, std::less<>> controls_;
};

}  // namespace kestra::config
