// Builds a configuration dialog's controls from its register map and keeps
// them bound to the settings record the register engine works on.
//
// Every control comes from a row of the map: its kind, object name, caption,
// tooltip, items, initial state, limits and key filter; no window writes a
// control per setting by hand. The full dialog and the legacy one share this
// builder with different maps.
//
// Each tab is laid out in clean columns: the option groups and check-box
// blocks stacked in a few columns (each block goes to the shortest column,
// radio buttons side by side as far as the column allows), and under them the
// edits, each with its label, in a grid. Hidden controls are built (the
// engine reads and writes them) but take no place. Should a tab's contents
// ever outgrow the window, the tab scrolls rather than squeezing anything.
#pragma once

#include <QString>
#include <span>
#include <string_view>
#include <vector>

#include "config/register_map.h"
#include "config/settings.h"

class QLabel;
class QTabWidget;
class QWidget;

namespace kestra::ui::config {

// How one tab arranges its controls.
struct TabArrangement {
  int blockColumns = 4;  // columns of option groups and check-box blocks
  int editColumns = 3;   // label-and-edit pairs side by side
};

class RegisterControls {
 public:
  // Adds one page per tab of the map to tabs (object name and caption from
  // the map) and builds every control on it. arrangement has one entry per
  // tab (missing ones take the defaults); contentWidth is the width the
  // pages have for their contents. Builds with the tabs' font.
  RegisterControls(const kestra::config::RegisterMap& map, QTabWidget& tabs,
                   std::span<const TabArrangement> arrangement, int contentWidth);

  // The widgets' values into the record: edit texts (as GBK bytes), option
  // group indexes, check-box states. Enabled states and items belong to the
  // record and are not copied back.
  void CopyToRecord(kestra::config::Settings& record) const;
  // The record into the widgets: texts, items, indexes, checks and enabled
  // states.
  void ShowRecord(const kestra::config::Settings& record);

  // The control built for a row, by its object name; nullptr when none.
  QWidget* Control(std::string_view name) const;
  // The label beside an edit; nullptr for groups and check boxes.
  QLabel* LabelOf(std::string_view name) const;

 private:
  struct Bound {
    const kestra::config::ControlRow* row;
    QWidget* control;
    QLabel* label;
  };

  void BuildTab(const kestra::config::RegisterMap& map, int tab, QWidget& content,
                const TabArrangement& arrangement, int contentWidth);
  const Bound* Find(std::string_view name) const;

  std::vector<Bound> bound_;
};

}  // namespace kestra::ui::config
