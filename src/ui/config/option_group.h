// An option group: a framed caption over a set of radio buttons of which at
// most one is selected, with the selection as an item index (-1 for none),
// the way the printer's configuration words pick one choice of several.
//
// The items can change while the group is shown (the baud-rate group gains
// and loses an item with the printer model), so the radio buttons are rebuilt
// from the item list whenever it changes.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

namespace kestra::ui::config {

class OptionGroup : public QGroupBox {
  Q_OBJECT

 public:
  // itemsPerRow: how many radio buttons stand side by side before the next
  // row starts.
  OptionGroup(const QString& caption, int itemsPerRow, QWidget* parent = nullptr);

  void SetItems(const QStringList& items);
  QStringList Items() const { return items_; }

  // -1 when nothing is selected.
  int Index() const;
  // An index outside the items selects nothing.
  void SetIndex(int index);

 private:
  QButtonGroup* buttons_;
  QGridLayout* grid_;
  QStringList items_;
  int itemsPerRow_;
};

}  // namespace kestra::ui::config
