/*
 * Builds a caption box of radio buttons laid out in a grid and kept exclusive by a button group.
 * The group's ids are item indexes, so Index and SetIndex work in positions within the item list.
 */
#include "ui/config/option_group.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>

namespace kestra::ui::config {

OptionGroup::OptionGroup(const QString& caption, int itemsPerRow, QWidget* parent)
    : QGroupBox(caption, parent),
      buttons_(new QButtonGroup(this)),
      grid_(new QGridLayout(this)),
      itemsPerRow_(std::max(1, itemsPerRow)) {
  grid_->setContentsMargins(4, 0, 4, 2);
  grid_->setHorizontalSpacing(8);
  grid_->setVerticalSpacing(0);
}

void OptionGroup::SetItems(const QStringList& items) {
  // An equal list changes nothing.
  if (items == items_) return;
  // The selection is taken before the rebuild and restored after it; if the new list is shorter,
  // an index past its end selects nothing.
  const int selected = Index();
  for (QAbstractButton* button : buttons_->buttons()) {
    buttons_->removeButton(button);
    delete button;
  }
  items_ = items;
  for (int i = 0; i < items_.size(); ++i) {
    auto* radio = new QRadioButton(items_[i], this);
    buttons_->addButton(radio, i);
    // With three per row, item 4 goes to row 1, column 1.
    grid_->addWidget(radio, i / itemsPerRow_, i % itemsPerRow_);
  }
  SetIndex(selected);
}

int OptionGroup::Index() const {
  return buttons_->checkedId();
}

void OptionGroup::SetIndex(int index) {
  if (QAbstractButton* button = buttons_->button(index)) {
    button->setChecked(true);
    return;
  }
  // An exclusive group never lets its last checked button go.
  buttons_->setExclusive(false);
  for (QAbstractButton* other : buttons_->buttons()) other->setChecked(false);
  buttons_->setExclusive(true);
}

}  // namespace kestra::ui::config
