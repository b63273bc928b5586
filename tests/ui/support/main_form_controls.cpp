/*
 * Collects pointers to the main window's controls by object name, so window tests can reach them
 * through readable members. Each lookup goes through Find, which takes the first descendant of the
 * wanted type and name that no dialog encloses. When there is none, Find records a test failure
 * and yields null, so constructing the struct also checks that every expected name exists.
 * TickClock fires the clock timer's timeout at once, so a test need not wait for the interval.
 */
#include "ui/support/main_form_controls.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <string>

#include "ui/terminal/chunked_text_edit.h"

namespace kestra::ui::testing {
namespace {

// A dialog the window owns (the hidden device test, a configuration dialog
// while it is open) is the window's child too and may give its controls the
// same names (Panel1, Label1); only what lies outside every dialog is the
// window's own.
bool InsideADialog(const QObject* object, const QObject* form) {
  // Walks up from the object's parent and stops at the window, so a dialog above the window itself
  // is not counted.
  for (const QObject* up = object->parent(); up != nullptr && up != form; up = up->parent()) {
    if (qobject_cast<const QDialog*>(up) != nullptr) return true;
  }
  return false;
}

// Only a child of type T counts, so a control with the right name but another type is reported as
// missing.
template <typename T>
T* Find(QMainWindow& form, const char* name) {
  // findChildren searches all descendants, not only direct children, for the exact object name.
  for (T* found : form.findChildren<T*>(QLatin1String(name))) {
    if (!InsideADialog(found, &form)) return found;
  }
  // ADD_FAILURE marks the test failed but lets it go on, so every missing name is reported in one
  // run and the member stays null.
  ADD_FAILURE() << "the main window has no control named " << name;
  return nullptr;
}

}  // namespace

// Actions, menus and timers are looked up like widgets, as findChildren accepts any QObject type;
// each must be a descendant of the window.
MainFormControls::MainFormControls(QMainWindow& form) {
  commandBars = Find<QFrame>(form, "CoolBar1");
  printerCommandBar = Find<QToolBar>(form, "ToolBar3");
  resetButton = Find<QToolButton>(form, "btnResert");
  selfTestButton = Find<QToolButton>(form, "btnCheckSelf");
  versionButton = Find<QToolButton>(form, "btnQueryVersion");
  fontListButton = Find<QToolButton>(form, "BtQurityZK");
  graphicsListButton = Find<QToolButton>(form, "BtQurityWT");
  imageToolBar = Find<QToolBar>(form, "ToolBar1");
  previousPageTool = Find<QAction>(form, "Tb_previous");
  nextPageTool = Find<QAction>(form, "Tb_next");
  openPageTool = Find<QAction>(form, "Tb_open");
  savePageTool = Find<QAction>(form, "Tb_Save");
  portSettingsTool = Find<QAction>(form, "Tb_PortSet");
  sendTool = Find<QAction>(form, "Tb_Send");
  deviceConfigTool = Find<QAction>(form, "Tb_SetEEp");
  downloadTool = Find<QAction>(form, "TbDownLoad");
  hideReceivePaneTool = Find<QAction>(form, "Bt_commmode");
  showReceivePaneTool = Find<QAction>(form, "BT_rwMode");
  sendPanel = Find<QFrame>(form, "Panel1");
  sendAreaLabel = Find<QLabel>(form, "Label1");
  sendHexViewCheck = Find<QCheckBox>(form, "Cb_ShowHex");
  sendEditor = Find<terminal::ChunkedTextEdit>(form, "MemoSend");
  controlCharsLabel = Find<QLabel>(form, "Label3");
  sohButton = Find<QPushButton>(form, "BtSOH");
  stxButton = Find<QPushButton>(form, "BtSTX");
  crButton = Find<QPushButton>(form, "BtCR");
  pageNumberLabel = Find<QLabel>(form, "showPage");
  receivePanel = Find<QFrame>(form, "Panel2");
  receiveAreaLabel = Find<QLabel>(form, "Label2");
  receiveHexViewCheck = Find<QCheckBox>(form, "Cb_ShowHex1");
  receiveEditor = Find<terminal::ChunkedTextEdit>(form, "MemoRecive");
  clearReceivedButton = Find<QPushButton>(form, "Button9");
  saveReceivedButton = Find<QPushButton>(form, "B_ReceiveSave");
  // FindBar is taken as a plain QWidget, so any widget type under that name passes.
  findBar = Find<QWidget>(form, "FindBar");
  findEdit = Find<QLineEdit>(form, "EdFind");
  findPreviousButton = Find<QPushButton>(form, "BtFindPrev");
  findNextButton = Find<QPushButton>(form, "BtFindNext");
  findCountLabel = Find<QLabel>(form, "LbFindCount");
  findCloseButton = Find<QToolButton>(form, "BtFindClose");
  findAction = Find<QAction>(form, "ActFind");
  findNextAction = Find<QAction>(form, "ActFindNext");
  findPreviousAction = Find<QAction>(form, "ActFindPrev");
  MainStatusBar = Find<QStatusBar>(form, "MainStatusBar");
  clockTimer = Find<QTimer>(form, "Timer1");
  reconnectTimer = Find<QTimer>(form, "ReconnectTimer");
  fileMenu = Find<QMenu>(form, "m_file");
  previousPageAction = Find<QAction>(form, "N5");
  nextPageAction = Find<QAction>(form, "m_new");
  openPageAction = Find<QAction>(form, "m_open");
  savePageAction = Find<QAction>(form, "m_save");
  savePageAsAction = Find<QAction>(form, "m_saveAs");
  exitAction = Find<QAction>(form, "m_exit");
  commMenu = Find<QMenu>(form, "m_comm");
  portSettingsAction = Find<QAction>(form, "m_portSet");
  stopReconnectAction = Find<QAction>(form, "ActStopReconnect");
  sendAction = Find<QAction>(form, "m_send");
  resetAction = Find<QAction>(form, "m_resert");
  selfTestAction = Find<QAction>(form, "m_checkSelf");
  upgradeAction = Find<QAction>(form, "m_upgrade");
  insertSohAction = Find<QAction>(form, "SOH1");
  insertStxAction = Find<QAction>(form, "STX1");
  insertCrAction = Find<QAction>(form, "CR1");
  editMenu = Find<QMenu>(form, "m_edit");
  cutAction = Find<QAction>(form, "m_cut");
  copyAction = Find<QAction>(form, "m_copy");
  pasteAction = Find<QAction>(form, "m_paste");
  viewMenu = Find<QMenu>(form, "m_view");
  showReceivePaneAction = Find<QAction>(form, "m_commonMode");
  showStatusBarAction = Find<QAction>(form, "m_state");
  toolsMenu = Find<QMenu>(form, "m_tools");
  deviceConfigAction = Find<QAction>(form, "m_deviceSet");
  downloadAction = Find<QAction>(form, "m_downFile");
  versionAction = Find<QAction>(form, "m_version");
  fontListAction = Find<QAction>(form, "m_queryFont");
  graphicsListAction = Find<QAction>(form, "m_queryGraphics");
  clearFontsAction = Find<QAction>(form, "m_clearFont");
  sessionLogAction = Find<QAction>(form, "m_commLog");
  optionsAction = Find<QAction>(form, "m_option");
  deviceTestAction = Find<QAction>(form, "Device");
  helpMenu = Find<QMenu>(form, "m_helpMenu");
  helpAction = Find<QAction>(form, "m_help");
  aboutAction = Find<QAction>(form, "m_about");
  // Builds the names StatusPanel0 to StatusPanel2; the c_str pointer is used only within the call,
  // while its temporary string still lives.
  for (int i = 0; i < 3; ++i) {
    StatusPanel[i] = Find<QLabel>(form, ("StatusPanel" + std::to_string(i)).c_str());
  }
  sessionLogPanel = Find<QLabel>(form, "StatusPanelLog");
}

// DirectConnection runs the slots connected to timeout in the calling thread before this returns.
void MainFormControls::TickClock() const {
  // QTimer::timeout is a private signal: only its meta-method emits it from here.
  QMetaObject::invokeMethod(clockTimer, "timeout", Qt::DirectConnection);
}

// Returns by value; the pointers it holds point into form, so form must outlive their use.
MainFormControls Controls(QMainWindow& form) {
  return MainFormControls(form);
}

}  // namespace kestra::ui::testing
