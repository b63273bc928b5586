#include "ui/config/register_form_builder.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "codec/gbk_text.h"
#include "ui/common/translate.h"
#include "ui/config/key_filter.h"
#include "ui/config/option_group.h"

namespace kestra::ui::config {
namespace {

using kestra::config::ControlKind;
using kestra::config::ControlRow;
using kestra::config::ControlState;
using kestra::config::RegisterMap;
using kestra::config::Settings;

constexpr int kBlockSpacing = 4;
constexpr int kRadioSpacing = 8;
// The frame and inner margins of a block, left and right together.
constexpr int kBlockChrome = 16;

// Option groups drawn the classic way, the caption sitting in the frame's top
// line, which leaves room for all the groups of a tab without scrolling.
constexpr const char* kGroupStyle =
    "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 8px;"
    " padding-top: 4px; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 8px;"
    " padding: 0 2px; }";

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text of the register map (a tab, caption or item) as the window shows it.
// The map keeps its texts in Chinese, marked for the "Registers" context, as
// the command line prints them and the files never hold them; only the window
// shows them in the interface's language. Texts that read the same in every
// language ("9600", "MM/DD/YY") are not marked and come back unchanged.
QString RegisterText(std::string_view text) {
  const std::string terminated(text);
  return Tr("Registers", terminated.c_str());
}

// A tooltip names the word's address as the designer typed it: "地址:0x1D",
// "地址：0x4A,0x4B" with a full-width colon, "地址:0x46，斑马指令" for a word
// only the Zebra-language commands use; a trailing blank is kept. The
// addresses read the same in every language, so each form is translated once
// as a template rather than the hundred-odd tooltips one by one; the Chinese
// template gives back each tooltip byte for byte.
struct TooltipForm {
  std::string_view prefix;
  std::string_view suffix;
  const char* shown;  // prefix, %1 for the addresses, suffix
};
constexpr TooltipForm kTooltipForms[] = {
    {"地址:", "，斑马指令", QT_TRANSLATE_NOOP("Registers", "地址:%1，斑马指令")},
    {"地址:", "", QT_TRANSLATE_NOOP("Registers", "地址:%1")},
    {"地址：", "", QT_TRANSLATE_NOOP("Registers", "地址：%1")},
};

QString TooltipText(std::string_view tooltip) {
  for (const TooltipForm& form : kTooltipForms) {
    if (tooltip.size() >= form.prefix.size() + form.suffix.size() &&
        tooltip.starts_with(form.prefix) && tooltip.ends_with(form.suffix)) {
      const std::string_view addresses = tooltip.substr(
          form.prefix.size(), tooltip.size() - form.prefix.size() - form.suffix.size());
      return Tr("Registers", form.shown).arg(FromUtf8(addresses));
    }
  }
  return RegisterText(tooltip);
}

QString FromGbk(const std::string& bytes) {
  return QString::fromStdString(codec::DecodeGbkForDisplay(bytes));
}

std::string ToGbk(const QString& text) {
  return codec::EncodeGbk(text.toStdString());
}

bool IsEdit(ControlKind kind) {
  return kind == ControlKind::kWordEdit || kind == ControlKind::kFreeEdit ||
         kind == ControlKind::kCounterEdit;
}

QStringList ItemTexts(std::span<const std::string_view> items) {
  QStringList texts;
  for (std::string_view item : items) texts << RegisterText(item);
  return texts;
}

// As many buttons side by side as fit into a block column.
template <typename Button>
int ItemsPerRow(const QStringList& items, const QFont& font, int columnWidth) {
  int widest = 0;
  for (const QString& item : items) {
    Button probe(item);
    probe.setFont(font);
    widest = std::max(widest, probe.sizeHint().width());
  }
  if (widest == 0) return 1;
  const int inner = columnWidth - kBlockChrome;
  return std::max(1, (inner + kRadioSpacing) / (widest + kRadioSpacing));
}

// The width an edit needs for what it may hold, plus room for the frame.
// A word shows four hex digits; a counter up to ten decimal ones; a free
// edit holds a name of about that length and scrolls when longer.
int EditWidth(const ControlRow& row, const QFontMetrics& metrics) {
  const int frame = 16;
  if (row.kind == ControlKind::kWordEdit)
    return metrics.horizontalAdvance(QStringLiteral("DDDD")) + frame;
  return metrics.horizontalAdvance(QString(10, QLatin1Char('0'))) + frame;
}

// Places blocks into the column that is shortest so far.
class BlockColumns {
 public:
  BlockColumns(QWidget& parent, QHBoxLayout& row, int count, int width) {
    for (int i = 0; i < count; ++i) {
      auto* holder = new QWidget(&parent);
      holder->setFixedWidth(width);
      auto* column = new QVBoxLayout(holder);
      column->setContentsMargins(0, 0, 0, 0);
      column->setSpacing(kBlockSpacing);
      row.addWidget(holder);
      columns_.push_back(column);
      heights_.push_back(0);
    }
  }

  void Add(QWidget* block) {
    const auto shortest = std::min_element(heights_.begin(), heights_.end()) - heights_.begin();
    columns_[shortest]->addWidget(block);
    heights_[shortest] += block->sizeHint().height() + kBlockSpacing;
  }

  void Close() {
    for (QVBoxLayout* column : columns_) column->addStretch(1);
  }

 private:
  std::vector<QVBoxLayout*> columns_;
  std::vector<int> heights_;
};

}  // namespace

RegisterControls::RegisterControls(const RegisterMap& map, QTabWidget& tabs,
                                   std::span<const TabArrangement> arrangement, int contentWidth) {
  for (std::size_t tab = 0; tab < map.tabs.size(); ++tab) {
    auto* page = new QWidget;
    page->setObjectName(FromUtf8(map.tabs[tab].name));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pageLayout->addWidget(scroll);
    auto* content = new QWidget;
    content->setFont(tabs.font());
    BuildTab(map, static_cast<int>(tab), *content,
             tab < arrangement.size() ? arrangement[tab] : TabArrangement{}, contentWidth);
    scroll->setWidget(content);
    tabs.addTab(page, RegisterText(map.tabs[tab].caption));
  }
}

void RegisterControls::BuildTab(const RegisterMap& map, int tab, QWidget& content,
                                const TabArrangement& arrangement, int contentWidth) {
  auto* layout = new QVBoxLayout(&content);
  content.setStyleSheet(QString::fromLatin1(kGroupStyle));
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(6);
  auto* blockRow = new QHBoxLayout;
  blockRow->setSpacing(kBlockSpacing);
  layout->addLayout(blockRow);
  const int columns = std::max(1, arrangement.blockColumns);
  const int columnWidth = (contentWidth - 12 - (columns - 1) * kBlockSpacing) / columns;
  BlockColumns blocks(content, *blockRow, columns, columnWidth);
  blockRow->addStretch(1);

  auto* editGrid = new QGridLayout;
  editGrid->setHorizontalSpacing(6);
  editGrid->setVerticalSpacing(3);
  layout->addLayout(editGrid);
  layout->addStretch(1);
  const int editColumns = std::max(1, arrangement.editColumns);
  int editsPlaced = 0;

  // Check boxes stand in two blocks per tab: loose ones, and those of the
  // tab's frame.
  QGridLayout* looseChecks = nullptr;
  QGridLayout* framedChecks = nullptr;
  int looseCount = 0;
  int framedCount = 0;
  QStringList looseCaptions;
  QStringList framedCaptions;
  for (const ControlRow& row : map.controls) {
    if (row.tab == tab && row.kind == ControlKind::kCheckBox && !row.hidden) {
      (row.inFrame ? framedCaptions : looseCaptions) << RegisterText(row.caption);
    }
  }
  const int loosePerRow = ItemsPerRow<QCheckBox>(looseCaptions, content.font(), columnWidth);
  const int framedPerRow = ItemsPerRow<QCheckBox>(framedCaptions, content.font(), columnWidth);
  const auto checkGrid = [&](bool inFrame) -> QGridLayout* {
    QGridLayout*& grid = inFrame ? framedChecks : looseChecks;
    if (grid == nullptr) {
      auto* holder = inFrame ? new QFrame(&content) : new QWidget(&content);
      if (inFrame) static_cast<QFrame*>(holder)->setFrameShape(QFrame::StyledPanel);
      grid = new QGridLayout(holder);
      grid->setContentsMargins(8, 4, 8, 4);
      grid->setVerticalSpacing(2);
      blocks.Add(holder);
    }
    return grid;
  };

  const QFontMetrics metrics(content.font());
  for (const ControlRow& row : map.controls) {
    if (row.tab != tab) continue;
    const QString name = FromUtf8(row.name);
    const QString tooltip = TooltipText(row.tooltip);
    Bound bound{&row, nullptr, nullptr};
    switch (row.kind) {
      case ControlKind::kOptionGroup: {
        const QStringList items = ItemTexts(row.items);
        // As many as fit, and no more than the row asks for.
        const int fit = ItemsPerRow<QRadioButton>(items, content.font(), columnWidth);
        const int perRow = row.columns > 0 ? std::min(row.columns, fit) : fit;
        auto* group = new OptionGroup(RegisterText(row.caption), perRow, &content);
        group->SetItems(items);
        group->SetIndex(row.initialIndex);
        group->setToolTip(tooltip);
        bound.control = group;
        if (!row.hidden) blocks.Add(group);
        break;
      }
      case ControlKind::kCheckBox: {
        auto* box = new QCheckBox(RegisterText(row.caption), &content);
        box->setChecked(row.initiallyChecked);
        box->setToolTip(tooltip);
        bound.control = box;
        if (!row.hidden) {
          int& count = row.inFrame ? framedCount : looseCount;
          const int perRow = row.inFrame ? framedPerRow : loosePerRow;
          checkGrid(row.inFrame)->addWidget(box, count / perRow, count % perRow);
          ++count;
        }
        break;
      }
      case ControlKind::kWordEdit:
      case ControlKind::kFreeEdit:
      case ControlKind::kCounterEdit: {
        auto* label = new QLabel(RegisterText(row.caption), &content);
        label->setObjectName(name + QStringLiteral("Label"));
        label->setToolTip(tooltip);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new QLineEdit(&content);
        if (row.maxLength > 0) {
          edit->setMaxLength(row.maxLength);
          // ShowRecord lifts the limit for a longer text from a file; it
          // holds again for typing once the text fits.
          QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, limit = row.maxLength] {
            if (edit->text().size() <= limit) edit->setMaxLength(limit);
          });
        }
        edit->setReadOnly(row.readOnly);
        edit->setFixedWidth(EditWidth(row, metrics));
        if (row.keyFilter != kestra::config::KeyFilter::kNone) {
          InstallKeyFilter(row.keyFilter, edit);
          // Text committed by an input method arrives without key presses.
          edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        }
        label->setBuddy(edit);
        bound.control = edit;
        bound.label = label;
        if (!row.hidden) {
          const int gridRow = editsPlaced / editColumns;
          const int gridColumn = (editsPlaced % editColumns) * 2;
          editGrid->addWidget(label, gridRow, gridColumn);
          editGrid->addWidget(edit, gridRow, gridColumn + 1, Qt::AlignLeft);
          ++editsPlaced;
        }
        break;
      }
    }
    bound.control->setObjectName(name);
    bound.control->setEnabled(row.initiallyEnabled);
    if (row.hidden) {
      bound.control->hide();
      if (bound.label != nullptr) bound.label->hide();
    }
    bound_.push_back(bound);
  }
  blocks.Close();
  // Spare width goes to the right of the edit columns, not between them.
  editGrid->setColumnStretch(editColumns * 2, 1);
  for (int column = 0; column < editColumns * 2; column += 2) {
    editGrid->setColumnStretch(column + 1, 0);
  }
}

const RegisterControls::Bound* RegisterControls::Find(std::string_view name) const {
  const auto found = std::find_if(bound_.begin(), bound_.end(),
                                  [&](const Bound& bound) { return bound.row->name == name; });
  return found == bound_.end() ? nullptr : &*found;
}

QWidget* RegisterControls::Control(std::string_view name) const {
  const Bound* bound = Find(name);
  return bound == nullptr ? nullptr : bound->control;
}

QLabel* RegisterControls::LabelOf(std::string_view name) const {
  const Bound* bound = Find(name);
  return bound == nullptr ? nullptr : bound->label;
}

void RegisterControls::CopyToRecord(Settings& record) const {
  for (const Bound& bound : bound_) {
    ControlState& state = record[bound.row->name];
    if (IsEdit(bound.row->kind)) {
      state.text = ToGbk(static_cast<QLineEdit*>(bound.control)->text());
    } else if (bound.row->kind == ControlKind::kOptionGroup) {
      state.index = static_cast<OptionGroup*>(bound.control)->Index();
    } else {
      state.checked = static_cast<QCheckBox*>(bound.control)->isChecked();
    }
  }
}

void RegisterControls::ShowRecord(const Settings& record) {
  for (const Bound& bound : bound_) {
    const ControlState* state = record.Find(bound.row->name);
    if (state == nullptr) continue;
    if (IsEdit(bound.row->kind)) {
      auto* edit = static_cast<QLineEdit*>(bound.control);
      const QString text = FromGbk(state->text);
      // The length limit is on typing. A file may hold a longer value
      // ("00400"); the edit shows it whole, as the update is to judge what the
      // file said, not what an edit cut to four characters would make of it.
      if (bound.row->maxLength > 0) {
        edit->setMaxLength(std::max(bound.row->maxLength, static_cast<int>(text.size())));
      }
      if (edit->text() != text) edit->setText(text);
    } else if (bound.row->kind == ControlKind::kOptionGroup) {
      auto* group = static_cast<OptionGroup*>(bound.control);
      // The record holds the map's own item texts (the baud list may have
      // gained or lost one); shown like the items the group was built with.
      QStringList items;
      for (const std::string& item : state->items) items << RegisterText(item);
      group->SetItems(items);
      if (group->Index() != state->index) group->SetIndex(state->index);
    } else {
      static_cast<QCheckBox*>(bound.control)->setChecked(state->checked);
    }
    // Only a change: re-enabling restyles the widget, and this runs per word.
    if (bound.control->testAttribute(Qt::WA_Disabled) == state->enabled) {
      bound.control->setEnabled(state->enabled);
    }
  }
}

}  // namespace kestra::ui::config
