/*
 * Turns the port dialog's reports into changes on the terminal main window: which reply-reading
 * commands are enabled, and the port text in the status bar. ShowPortSettings runs the dialog
 * modally on the window's printer link and applies each report as it is emitted, so several tries
 * in one visit are applied in order.
 */
#include "ui/portset/main_form_port.h"

#include <QAction>
#include <QToolButton>
#include <initializer_list>

#include "ui/terminal/main_form.h"

namespace kestra::portset {
namespace {

// The commands that read the printer's reply, and the receive pane's switches.
void EnableReadingCommands(terminal::TMainForm& form, bool enabled, bool withHideButton) {
  for (QAction* action : {form.showReceivePaneAction, form.showReceivePaneTool, form.versionAction,
                          form.fontListAction, form.graphicsListAction}) {
    action->setEnabled(enabled);
  }
  for (QToolButton* button : {form.versionButton, form.graphicsListButton, form.fontListButton}) {
    button->setEnabled(enabled);
  }
  // The hide tool is switched only when asked, so a parallel link leaves it as it was.
  if (withHideButton) form.hideReceivePaneTool->setEnabled(enabled);
}

}  // namespace

void ApplyToMainForm(terminal::TMainForm& mainForm, const MainWindowUpdate& update) {
  switch (update.controls) {
    case LinkControls::kUnchanged:
      break;
    case LinkControls::kSerialOrUsbOpened:
      EnableReadingCommands(mainForm, true, true);
      break;
    case LinkControls::kParallelOpened:
      // A parallel link cannot read: a shown receive pane goes, as its switch hides it.
      if (mainForm.showReceivePaneAction->isChecked()) mainForm.m_commonModeClick();
      EnableReadingCommands(mainForm, false, false);
      break;
    case LinkControls::kOpenFailed:
      // Only the show tool changes; the other commands keep their state.
      mainForm.showReceivePaneTool->setEnabled(false);
      break;
  }
  // Every case, kUnchanged included, replaces the status text.
  mainForm.SetPortNameText(update.statusText);
}

void ShowPortSettings(terminal::TMainForm& mainForm) {
  TSetPort dialog(mainForm.PrinterLink(), &mainForm);
  QObject::connect(
      &dialog, &TSetPort::mainWindowUpdate, &mainForm,
      [&mainForm](const MainWindowUpdate& update) { ApplyToMainForm(mainForm, update); });
  dialog.exec();
}

}  // namespace kestra::portset
