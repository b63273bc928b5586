// The receive pane's find bar and its keys. Ctrl+F opens the bar while the
// pane is shown, F3 and Shift+F3 step through the matches (and open the bar
// with what it last looked for). The keys are the window's, as the menus'
// are: they work from the send pages too, whose editor takes Ctrl only with
// its editing keys and leaves Ctrl+F and F3 alone, so a technician typing a
// command can look something up in the replies and, after Esc, type on
// where the caret was. The bar does the rest (receive_find_bar.h).
#include <QAction>
#include <QCheckBox>
#include <QFrame>

#include "ui/terminal/main_form.h"
#include "ui/terminal/receive_find_bar.h"
#include "ui/terminal/receive_pacer.h"

namespace kestra::ui::terminal {

void TMainForm::BuildFindBar() {
  receiveFindBar = new ReceiveFindBar(
      receiveEditor, [this] { return receiveHexViewCheck->isChecked(); }, receivePanel);
  // The free stretch of the pane's caption row, right of its hex switch,
  // right above the pane.
  receiveFindBar->setGeometry(200, 13, 512, 25);

  auto key = [this](const char* name, const QKeySequence& keys, void (TMainForm::*slot)()) {
    auto* action = new QAction(this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  findAction = key("ActFind", QKeySequence(Qt::CTRL | Qt::Key_F), &TMainForm::FindClick);
  findNextAction = key("ActFindNext", QKeySequence(Qt::Key_F3), &TMainForm::FindNextClick);
  findPreviousAction =
      key("ActFindPrev", QKeySequence(Qt::SHIFT | Qt::Key_F3), &TMainForm::FindPreviousClick);
}

// Each key first shows what was received and waits for its frame, so the
// count and the steps take in everything that came before the key.
void TMainForm::FindClick() {
  if (!receivePanel->isVisibleTo(this)) return;
  receivePacer_->ShowAll();
  receiveFindBar->Open();
}

void TMainForm::FindNextClick() {
  if (!receivePanel->isVisibleTo(this)) return;
  receivePacer_->ShowAll();
  receiveFindBar->FindNext();
}

void TMainForm::FindPreviousClick() {
  if (!receivePanel->isVisibleTo(this)) return;
  receivePacer_->ShowAll();
  receiveFindBar->FindPrevious();
}

}  // namespace kestra::ui::terminal
