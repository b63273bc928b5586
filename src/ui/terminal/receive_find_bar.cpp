/*
 * Provides the find bar above the receive pane: a field, previous and next buttons, a count label
 * and a close button. Each edit of the field turns its text into a codec::ViewNeedle, in text or
 * hex notation, and hands it to ReceivePaneSearch. That search's MatchesChanged signal drives the
 * count label and the buttons. Open and Close set open_, turn the Esc shortcut on or off, and
 * remember and restore the focus. FollowView rewrites the field's text when the pane switches
 * views, so the same bytes are still looked for.
 */
#include "ui/terminal/receive_find_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <optional>
#include <string>
#include <utility>

#include "codec/escape_hex.h"
#include "codec/hex_digits.h"
#include "codec/view_search.h"
#include "ui/common/text_boundary.h"
#include "ui/common/translate.h"
#include "ui/common/typed_key_filter.h"
#include "ui/terminal/chunked_text_edit.h"
#include "ui/terminal/receive_pane_search.h"
#include "ui/terminal/terminal_texts.h"

namespace kestra::ui::terminal {

namespace {

// A text of terminal_texts.h in the interface's language.
QString Q(const char* marked) {
  return ui::Tr("Terminal", marked);
}

bool TakenInHex(QChar typed) {
  // The ASCII check comes before the cast, so a non-ASCII character whose low byte happens to be a
  // hex digit is not taken.
  return typed == QLatin1Char(' ') ||
         (typed.unicode() < 0x80 && codec::HexDigitValue(static_cast<char>(typed.unicode())) >= 0);
}

// The bytes the text view's text stands for, in the hex view's notation
// ("<\x1B>@" -> "1B 40"), as the pane itself converts.
QString TextInHex(const QString& text) {
  const std::string bytes = codec::EscapesToBytes(ui::EditorTextToBytes(text));
  // Trimmed so that no blank is left at either end of the field.
  return QString::fromStdString(codec::BytesToHex(bytes)).trimmed();
}

// Hex bytes in the text view's notation ("1b40" -> "<\x1B>@"); nothing
// when the field holds no hex bytes.
std::optional<QString> HexInText(const QString& hex) {
  const std::optional<codec::ViewNeedle> needle = codec::ViewNeedle::HexBytes(hex.toStdU16String());
  // Nothing is returned when the field is not readable hex; FollowView then leaves the field's
  // text as it is.
  if (!needle) return std::nullopt;
  std::string bytes;
  // Each unit of a hex needle holds one byte value, so it is narrowed to a char.
  for (char16_t byte : needle->Units()) bytes += static_cast<char>(byte);
  return ui::BytesToEditorText(codec::BytesToEscapes(bytes));
}

QPushButton* MakeStepButton(QWidget* parent, const char* name, const char* text) {
  auto* button = new QPushButton(Q(text), parent);
  button->setObjectName(QLatin1String(name));
  // A click leaves the focus in the field, so the next key still types there.
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedSize(50, 23);
  return button;
}

}  // namespace

ReceiveFindBar::ReceiveFindBar(ChunkedTextEdit* pane, std::function<bool()> hexView,
                               QWidget* parent)
    : QWidget(parent),
      pane_(pane),
      hexView_(std::move(hexView)),
      search_(new ReceivePaneSearch(pane, this)),
      field_(new QLineEdit(this)),
      previousButton_(MakeStepButton(this, "BtFindPrev", texts::kFindPrevious)),
      nextButton_(MakeStepButton(this, "BtFindNext", texts::kFindNext)),
      countLabel_(new QLabel(this)),
      closeButton_(new QToolButton(this)),
      escape_(new QShortcut(QKeySequence(Qt::Key_Escape), parent)) {
  setObjectName(QStringLiteral("FindBar"));
  field_->setObjectName(QStringLiteral("EdFind"));
  field_->setMinimumWidth(120);
  countLabel_->setObjectName(QStringLiteral("LbFindCount"));
  countLabel_->setAlignment(Qt::AlignCenter);
  countLabel_->setMinimumWidth(96);
  countLabel_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
  closeButton_->setObjectName(QStringLiteral("BtFindClose"));
  closeButton_->setText(Q(texts::kFindClose));
  closeButton_->setToolTip(Q(texts::kFindCloseTip));
  closeButton_->setAutoRaise(true);
  closeButton_->setFocusPolicy(Qt::NoFocus);
  closeButton_->setFixedSize(22, 22);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  row->addWidget(field_, 1);
  row->addWidget(previousButton_);
  row->addWidget(nextButton_);
  row->addWidget(countLabel_);
  row->addWidget(closeButton_);

  // The hex view's keys first, then Enter: filters run last installed first.
  field_->installEventFilter(new ui::TypedKeyFilter(
      [this](QChar typed) { return !hexNotation_ || TakenInHex(typed); }, field_));
  field_->installEventFilter(this);

  // The shortcut belongs to parent, not the bar, so Esc works with the focus anywhere inside
  // parent, the pane included. It stays disabled while the bar is closed so that Esc reaches other
  // handlers.
  escape_->setContext(Qt::WidgetWithChildrenShortcut);
  escape_->setEnabled(false);
  connect(escape_, &QShortcut::activated, this, &ReceiveFindBar::Close);
  // SearchForField returns at once while the bar is closed, so typing into a hidden field costs
  // nothing.
  connect(field_, &QLineEdit::textChanged, this, &ReceiveFindBar::SearchForField);
  connect(previousButton_, &QPushButton::clicked, this, &ReceiveFindBar::FindPrevious);
  connect(nextButton_, &QPushButton::clicked, this, &ReceiveFindBar::FindNext);
  connect(closeButton_, &QToolButton::clicked, this, &ReceiveFindBar::Close);
  connect(search_, &ReceivePaneSearch::MatchesChanged, this, &ReceiveFindBar::ShowCount);

  // On a closed bar ShowCount finds no matches and a readable field, so the label starts empty and
  // both buttons start disabled.
  hexNotation_ = hexView_();
  ShowNotation();
  ShowCount();
  hide();
}

void ReceiveFindBar::Open() {
  if (!open_) {
    QWidget* focus = QApplication::focusWidget();
    // Only a widget outside the bar is remembered. Being a QPointer, focusBefore_ becomes null if
    // that widget is deleted.
    focusBefore_ = focus != nullptr && !isAncestorOf(focus) ? focus : nullptr;
    open_ = true;
    escape_->setEnabled(true);
    // The notation is matched to the current view before the search runs, so the field is read the
    // way the pane now shows.
    FollowView();
    show();
    // This runs after open_ is set, because SearchForField does nothing while the bar is closed.
    SearchForField();
  }
  // When the bar is already open, only the focus and the selection are renewed; the search is left
  // as it is.
  field_->setFocus(Qt::ShortcutFocusReason);
  field_->selectAll();
}

void ReceiveFindBar::Close() {
  if (!open_) return;
  // The focus is read before hide(), since hiding the bar takes the focus out of it.
  const bool hadFocus = isAncestorOf(QApplication::focusWidget());
  open_ = false;
  escape_->setEnabled(false);
  hide();
  search_->Stop();
  if (hadFocus) {
    // The pane takes the focus when the remembered widget is gone or hidden.
    if (focusBefore_ != nullptr && focusBefore_->isVisible()) {
      focusBefore_->setFocus(Qt::OtherFocusReason);
    } else {
      pane_->setFocus(Qt::OtherFocusReason);
    }
  }
}

void ReceiveFindBar::FindNext() {
  if (!open_) {
    // Opening starts a search that already makes a match current, so no extra step is taken.
    Open();
    return;
  }
  search_->Next();
}

void ReceiveFindBar::FindPrevious() {
  if (!open_) {
    Open();
    return;
  }
  search_->Previous();
}

void ReceiveFindBar::FollowView() {
  const bool hex = hexView_();
  if (hex == hexNotation_) return;
  hexNotation_ = hex;
  const QString typed = field_->text();
  // For example, "<\x1B>@" becomes "1B 40" going to hex, and "1b40" becomes "<\x1B>@" coming back.
  const std::optional<QString> converted = hex ? std::optional(TextInHex(typed)) : HexInText(typed);
  {
    // Signals are blocked so setText does not start a search by itself; the one search below runs
    // only when the bar is open.
    const QSignalBlocker quiet(field_);
    if (converted) field_->setText(*converted);
  }
  ShowNotation();
  if (open_) SearchForField();
}

void ReceiveFindBar::KeepingTheView(const std::function<void()>& change) {
  search_->KeepingTheView(change);
}

bool ReceiveFindBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && event->type() == QEvent::KeyPress) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
      if (key.modifiers() & Qt::ShiftModifier) {
        FindPrevious();
      } else {
        FindNext();
      }
      // The key is consumed, so the line edit never handles Enter itself.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ReceiveFindBar::SearchForField() {
  if (!open_) return;
  const std::u16string typed = field_->text().toStdU16String();
  if (hexNotation_) {
    const std::optional<codec::ViewNeedle> needle = codec::ViewNeedle::HexBytes(typed);
    fieldReadable_ = needle.has_value();
    lookingForSomething_ = needle && !needle->Empty();
    // An unreadable field still restarts the search, with a default-constructed needle, so the
    // matches of the earlier text do not linger.
    search_->Start(needle.value_or(codec::ViewNeedle()));
  } else {
    const codec::ViewNeedle needle = codec::ViewNeedle::Text(typed);
    fieldReadable_ = true;
    lookingForSomething_ = !needle.Empty();
    search_->Start(needle);
  }
  ShowCount();
}

void ReceiveFindBar::ShowCount() {
  const std::size_t count = search_->Count();
  QString text;
  // "Not hex" is checked first, so it wins over any count.
  if (!fieldReadable_) {
    text = Q(texts::kFindNotHex);
  } else if (count > 0 && search_->CurrentIndex()) {
    // CurrentIndex counts from 0, so index 2 of 12 matches shows %1 = 3 and %2 = 12.
    text = Q(texts::kFindCount).arg(*search_->CurrentIndex() + 1).arg(count);
  } else if (lookingForSomething_ && open_) {
    text = Q(texts::kFindNoMatch);
  }
  countLabel_->setText(text);
  previousButton_->setEnabled(count > 0);
  nextButton_->setEnabled(count > 0);
}

void ReceiveFindBar::ShowNotation() {
  field_->setPlaceholderText(Q(hexNotation_ ? texts::kFindHexHint : texts::kFindTextHint));
  field_->setToolTip(Q(hexNotation_ ? texts::kFindHexTip : texts::kFindTextTip));
}

}  // namespace kestra::ui::terminal
