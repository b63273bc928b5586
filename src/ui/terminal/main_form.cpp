// Construction of the main window: controls at their design places, menus,
// the cool bar, the status bar, the two panel layouts and the clock.
#include "ui/terminal/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <initializer_list>

#include "ui/common/gui_hand_over.h"
#include "ui/common/gui_wait.h"
#include "ui/common/text_boundary.h"
#include "ui/common/translate.h"
#include "ui/terminal/receive_find_bar.h"
#include "ui/terminal/receive_pacer.h"
#include "ui/terminal/terminal_texts.h"
#include "ui/terminal/toolbar_icons.h"

namespace kestra::ui::terminal {

namespace {

// The client area below the menu bar; the status bar takes the bottom 20
// pixels of it, the cool bar the top 78.
constexpr int kClientWidth = 717;
// The central widget is kCentralHeight (497) pixels high, because the status bar is a separate
// widget below it. The cool bar takes its top 78, so the panels share 419 pixels: all of it for
// the send panel when the receive pane is hidden, 200 and 219 when it is shown.
constexpr int kClientHeight = 517;
constexpr int kStatusBarHeight = 20;
constexpr int kCoolBarHeight = 78;
constexpr int kCentralHeight = kClientHeight - kStatusBarHeight;

// The window font is sized in pixels rather than points. Arial comes first in the family list, and
// WenQuanYi Micro Hei supplies the Chinese glyphs that Arial lacks.
QFont WindowFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Arial"), QStringLiteral("WenQuanYi Micro Hei")});
  font.setPixelSize(12);
  return font;
}

// The editors: bold 12-pixel Arial; Chinese falls back to WenQuanYi.
QFont EditorFont() {
  // The bold variant of the window font, so the editors keep the same families and pixel size as
  // the rest of the window.
  QFont font = WindowFont();
  font.setBold(true);
  return font;
}

// A caption marked in "Terminal" where it is written, in the interface's
// language. A caption with nothing to translate ("<SOH>", "sss") comes back
// as it is.
QString Shown(const char* marked) {
  // QT_TRANSLATE_NOOP only marks captions so they can be extracted for translation. The
  // translation itself happens here, at run time, in the "Terminal" context.
  return ui::Tr("Terminal", marked);
}

// Each editor gets the bold font, a vertical scroll bar that stays visible when the text fits, and
// wrapping at the widget's width. The soft breaks of ChunkedTextEdit still cut long lines into
// paragraphs of at most one piece.
ChunkedTextEdit* MakeEditor(QWidget* parent, const char* name) {
  auto* editor = new ChunkedTextEdit(parent);
  editor->setObjectName(QLatin1String(name));
  editor->setFont(EditorFont());
  editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Long lines break anywhere, as the Windows editor did with hex text that
  // has no spaces to break at.
  editor->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return editor;
}

// A raised panel that frames one of the two areas. Its place is set later by the layout functions.
QFrame* MakePanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  return panel;
}

// The label is sized after its caption is translated, so a longer translation is not cut off. Only
// the position comes from the design.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* label = new QLabel(Shown(text), parent);
  label->setObjectName(QLatin1String(name));
  label->adjustSize();
  label->move(x, y);
  return label;
}

// With TabFocus the button can be reached by Tab but a click does not take the focus. Clicking a
// control-character button therefore leaves the focus, and the caret, in the editor.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, QRect place) {
  auto* button = new QPushButton(Shown(text), parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(place);
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* box = new QCheckBox(Shown(text), parent);
  box->setObjectName(QLatin1String(name));
  // 17 pixels high as the design draws it, so the box clears the editor
  // below it; wide enough for its caption.
  box->setGeometry(x, y, box->sizeHint().width(), 17);
  return box;
}

}  // namespace

// The order of steps matters. The widgets must exist before ConnectHandlers and FormCreate use
// them. Both timers must exist before ConnectHandlers connects their timeouts. The clock starts
// only after FormCreate has put the window in its start state. linkIo_ is initialised from the
// parameter, which is then moved into the workers.
TMainForm::TMainForm(link::LinkIo linkIo, QWidget* parent) : QMainWindow(parent), linkIo_(linkIo) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(ui::Tr("Common", texts::kWindowTitle));
  // Fixed border with the system menu and the minimize box only.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(WindowFont());
  // Timer1Timer reads the time through this function member instead of calling QTime directly, so
  // the clock it shows can be replaced.
  CurrentTime = [] { return QTime::currentTime(); };

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("ClientArea"));
  // The fixed central size, together with the fixed-size layout set below, decides the whole
  // window size.
  central->setFixedSize(kClientWidth, kCentralHeight);
  setCentralWidget(central);

  BuildMenus();
  BuildCoolBar();
  BuildSendPanel();
  BuildReceivePanel();
  BuildFindBar();
  BuildStatusBar();

  // The window takes exactly the size of its menu bar, client area and status
  // bar, and follows the status bar when it is hidden or shown.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // The workers reach the window only through these callbacks. insert puts text at the receive
  // pane's caret. receive hands text to the pacer, which later shows it through ShowInReceivePane.
  link::ReceivePane pane;
  pane.hexViewChecked = [this] { return receiveHexViewCheck->isChecked(); };
  pane.insert = [this](const std::string& text) { InsertIntoReceivePane(text); };
  pane.receive = [this](const std::string& text) {
    // receivePacer_ is created only after workers_, but this lambda reads it when it is called,
    // not when it is made.
    receivePacer_->Append(EditorTextFromBytes(text));
  };
  link::SendPage page;
  page.text = [this] { return SendEditorBytes(); };
  page.hexViewChecked = [this] { return sendHexViewCheck->isChecked(); };
  // The send worker calls this to switch the send tool off and on. Enabling it also unlocks the
  // printer actions.
  page.setSendButtonEnabled = [this](bool enabled) {
    sendTool->setEnabled(enabled);
    // The send ends (its worker enables the button again): the other
    // printer actions are free again. They were locked when it started.
    if (enabled) LockPrinterActions(false);
  };
  page.report = [this](link::SendProblem problem) { ReportSendProblem(problem); };
  // From here on the workers own the moved link I/O, the GUI hand-over and both sets of callbacks.
  workers_ = std::make_unique<link::TerminalWorkers>(std::move(linkIo), ui::GuiHandOver(),
                                                     std::move(pane), std::move(page));
  // The pacer's second callback passes the amount still pending to the workers' ReceiveBacklog.
  // The backlog's limit is taken from the pacer's own constant on the next line, so the two cannot
  // disagree.
  receivePacer_ = new ReceivePacer([this](const QString& text) { ShowInReceivePane(text); },
                                   [this](std::size_t pending) {
                                     workers_->ReceiveBacklog.Update(pending);
                                   },
                                   this);
  workers_->ReceiveBacklog.SetLimit(ReceivePacer::kBacklogLimit);

  // Ticks once a second. Timer1Timer then updates the clock panel, checks for a lost link and
  // refreshes the edit items.
  clockTimer = new QTimer(this);
  clockTimer->setObjectName(QStringLiteral("Timer1"));
  clockTimer->setInterval(1000);
  // Created and connected here but not started. Its interval is kReconnectPollMs.
  reconnectTimer = new QTimer(this);
  reconnectTimer->setObjectName(QStringLiteral("ReconnectTimer"));
  reconnectTimer->setInterval(kReconnectPollMs);

  // Must come after both timers exist, because it connects their timeouts.
  ConnectHandlers();
  GroupPrinterActions();
  // FormCreate hides the receive pane and disables the reading commands, so the window starts as
  // if no link were open.
  FormCreate();
  clockTimer->start();

  // Centred on the desktop.
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desk = screen->availableGeometry();
    move(desk.center() - QPoint(width() / 2, height() / 2));
  }
}

// The steps run in order: stop the reconnect wait, clear both worker flags, then wait for the
// workers. ui::WaitMs(10) is called in 10 ms steps while waiting.
TMainForm::~TMainForm() {
  // A window torn down without the exit question (a test, an aborted start)
  // still must not leave a worker behind that calls into it, nor a wait for
  // a lost port that opens it while the window goes.
  reconnectTimer->stop();
  // The flags are cleared before the wait, so running workers can see them and finish.
  workers_->ReceiveRunning = false;
  workers_->SendActive = false;
  workers_->WaitForAll([] { ui::WaitMs(10); });
  // The link outlives the window; the window's log does not.
  if (sessionLog_) PrinterLink().AttachTransferLog(nullptr);
}

// Each helper stores the code name as the objectName, so the menus and actions keep the names the
// handlers are known by. An item given no key sequence gets no shortcut.
void TMainForm::BuildMenus() {
  QMenuBar* bar = menuBar();
  auto menu = [bar](const char* name, const char* title) {
    QMenu* added = bar->addMenu(Shown(title));
    added->setObjectName(QLatin1String(name));
    return added;
  };
  auto item = [this](QMenu* menu, const char* name, const char* text, QKeySequence keys = {}) {
    QAction* action = menu->addAction(Shown(text));
    action->setObjectName(QLatin1String(name));
    if (!keys.isEmpty()) action->setShortcut(keys);
    return action;
  };

  fileMenu = menu("m_file", QT_TRANSLATE_NOOP("Terminal", "文件(&F)"));
  previousPageAction = item(fileMenu, "N5", QT_TRANSLATE_NOOP("Terminal", "前一页"));
  nextPageAction = item(fileMenu, "m_new", QT_TRANSLATE_NOOP("Terminal", "后一页"));
  openPageAction = item(fileMenu, "m_open", QT_TRANSLATE_NOOP("Terminal", "打开"),
                        QKeySequence(Qt::CTRL | Qt::Key_O));
  savePageAction = item(fileMenu, "m_save", QT_TRANSLATE_NOOP("Terminal", "保存"),
                        QKeySequence(Qt::CTRL | Qt::Key_S));
  savePageAsAction = item(fileMenu, "m_saveAs", QT_TRANSLATE_NOOP("Terminal", "另存为"));
  fileMenu->addSeparator();
  exitAction = item(fileMenu, "m_exit", QT_TRANSLATE_NOOP("Terminal", "退出"),
                    QKeySequence(Qt::CTRL | Qt::Key_Q));

  commMenu = menu("m_comm", QT_TRANSLATE_NOOP("Terminal", "通讯/调测(&S)"));
  portSettingsAction = item(commMenu, "m_portSet", QT_TRANSLATE_NOOP("Terminal", "端口设置"),
                            QKeySequence(Qt::CTRL | Qt::Key_M));
  // Stays hidden unless other code makes it visible.
  stopReconnectAction = item(commMenu, "ActStopReconnect", texts::kStopReconnect);
  stopReconnectAction->setVisible(false);
  sendAction = item(commMenu, "m_send", QT_TRANSLATE_NOOP("Terminal", "发送"),
                    QKeySequence(Qt::CTRL | Qt::Key_P));
  commMenu->addSeparator();
  resetAction = item(commMenu, "m_resert", QT_TRANSLATE_NOOP("Terminal", "复位"),
                     QKeySequence(Qt::CTRL | Qt::Key_R));
  selfTestAction = item(commMenu, "m_checkSelf", QT_TRANSLATE_NOOP("Terminal", "打印自检页"));
  upgradeAction = item(commMenu, "m_upgrade", QT_TRANSLATE_NOOP("Terminal", "升级程序"));
  commMenu->addSeparator();
  // These captions are not marked for translation. Shown returns them unchanged.
  insertSohAction = item(commMenu, "SOH1", "SOH", QKeySequence(Qt::CTRL | Qt::Key_F1));
  insertStxAction = item(commMenu, "STX1", "STX", QKeySequence(Qt::CTRL | Qt::Key_F2));
  insertCrAction = item(commMenu, "CR1", "CR", QKeySequence(Qt::CTRL | Qt::Key_F3));

  editMenu = menu("m_edit", QT_TRANSLATE_NOOP("Terminal", "编辑(&E)"));
  cutAction = item(editMenu, "m_cut", QT_TRANSLATE_NOOP("Terminal", "剪切"),
                   QKeySequence(Qt::CTRL | Qt::Key_X));
  copyAction = item(editMenu, "m_copy", QT_TRANSLATE_NOOP("Terminal", "复制"),
                    QKeySequence(Qt::CTRL | Qt::Key_C));
  pasteAction = item(editMenu, "m_paste", QT_TRANSLATE_NOOP("Terminal", "粘贴"),
                     QKeySequence(Qt::CTRL | Qt::Key_V));

  viewMenu = menu("m_view", QT_TRANSLATE_NOOP("Terminal", "视图(&V)"));
  // Checkable and unchecked at first, which matches the hidden receive pane that FormCreate sets
  // up. ConnectHandlers then makes the handler decide from this check mark.
  showReceivePaneAction =
      item(viewMenu, "m_commonMode", QT_TRANSLATE_NOOP("Terminal", "显示接收栏"),
           QKeySequence(Qt::CTRL | Qt::Key_G));
  showReceivePaneAction->setCheckable(true);
  viewMenu->addSeparator();
  showStatusBarAction = item(viewMenu, "m_state", QT_TRANSLATE_NOOP("Terminal", "显示状态栏"),
                             QKeySequence(Qt::CTRL | Qt::Key_W));
  showStatusBarAction->setCheckable(true);
  // Checked from the start because the status bar starts shown. m_stateClick relies on the mark
  // matching the bar.
  showStatusBarAction->setChecked(true);

  toolsMenu = menu("m_tools", QT_TRANSLATE_NOOP("Terminal", "工具(&T)"));
  deviceConfigAction = item(toolsMenu, "m_deviceSet", QT_TRANSLATE_NOOP("Terminal", "设备配置"),
                            QKeySequence(Qt::CTRL | Qt::Key_E));
  downloadAction = item(toolsMenu, "m_downFile", QT_TRANSLATE_NOOP("Terminal", "下载文件"),
                        QKeySequence(Qt::CTRL | Qt::Key_D));
  toolsMenu->addSeparator();
  versionAction = item(toolsMenu, "m_version", QT_TRANSLATE_NOOP("Terminal", "查询版本号"));
  fontListAction = item(toolsMenu, "m_queryFont", QT_TRANSLATE_NOOP("Terminal", "查询字库"));
  graphicsListAction =
      item(toolsMenu, "m_queryGraphics", QT_TRANSLATE_NOOP("Terminal", "查询位图"));
  clearFontsAction = item(toolsMenu, "m_clearFont", QT_TRANSLATE_NOOP("Terminal", "清空字库"));
  toolsMenu->addSeparator();
  sessionLogAction = item(toolsMenu, "m_commLog", texts::kSessionLogItem);
  sessionLogAction->setCheckable(true);
  optionsAction = item(toolsMenu, "m_option", texts::kOptionsItem);
  // A hidden service item. Only ShowServiceItems makes it visible.
  deviceTestAction = item(toolsMenu, "Device", "sss");
  deviceTestAction->setVisible(false);

  helpMenu = menu("m_helpMenu", QT_TRANSLATE_NOOP("Terminal", "帮助(&H)"));
  helpAction =
      item(helpMenu, "m_help", QT_TRANSLATE_NOOP("Terminal", "帮助系统"), QKeySequence(Qt::Key_F1));
  aboutAction = item(helpMenu, "m_about", QT_TRANSLATE_NOOP("Terminal", "关于..."));

  // The menu shortcuts work wherever the focus is in the window.
  for (QAction* action : findChildren<QAction*>()) action->setShortcutContext(Qt::WindowShortcut);
}

// The cool bar holds two bands inside its 78 pixels. The text band runs from y 3 to 27 and the
// image band from y 30 to 75.
void TMainForm::BuildCoolBar() {
  commandBars = new QFrame(centralWidget());
  commandBars->setObjectName(QStringLiteral("CoolBar1"));
  commandBars->setGeometry(0, 0, kClientWidth, kCoolBarHeight);
  commandBars->setFrameShape(QFrame::StyledPanel);

  // First band: the five text buttons with 8-pixel gaps between them.
  printerCommandBar = new QToolBar(commandBars);
  printerCommandBar->setObjectName(QStringLiteral("ToolBar3"));
  printerCommandBar->setMovable(false);
  printerCommandBar->setFloatable(false);
  printerCommandBar->setGeometry(2, 3, kClientWidth - 4, 24);
  printerCommandBar->layout()->setContentsMargins(0, 0, 0, 0);
  printerCommandBar->layout()->setSpacing(0);
  // Every text button is 90 x 20. Each one after the first follows an 8-pixel spacer, so the five
  // buttons take 5 x 90 + 4 x 8 = 482 pixels.
  auto textButton = [this](const char* name, const char* text, bool gapBefore) {
    if (gapBefore) {
      auto* gap = new QWidget(printerCommandBar);
      gap->setFixedSize(8, 20);
      printerCommandBar->addWidget(gap);
    }
    auto* button = new QToolButton(printerCommandBar);
    button->setObjectName(QLatin1String(name));
    button->setText(Shown(text));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFixedSize(90, 20);
    printerCommandBar->addWidget(button);
    return button;
  };
  resetButton = textButton("btnResert", QT_TRANSLATE_NOOP("Terminal", "复    位"), false);
  selfTestButton = textButton("btnCheckSelf", QT_TRANSLATE_NOOP("Terminal", "打印自检页"), true);
  versionButton = textButton("btnQueryVersion", QT_TRANSLATE_NOOP("Terminal", "查询版本号"), true);
  fontListButton = textButton("BtQurityZK", QT_TRANSLATE_NOOP("Terminal", "查询字库"), true);
  graphicsListButton = textButton("BtQurityWT", QT_TRANSLATE_NOOP("Terminal", "查询位图"), true);

  // Second band: the image buttons with their hints.
  imageToolBar = new QToolBar(commandBars);
  imageToolBar->setObjectName(QStringLiteral("ToolBar1"));
  imageToolBar->setMovable(false);
  imageToolBar->setFloatable(false);
  imageToolBar->setIconSize(QSize(32, 32));
  imageToolBar->setGeometry(2, 30, kClientWidth - 4, 45);
  imageToolBar->layout()->setContentsMargins(0, 0, 0, 0);
  // Both the action and its tool button carry the given name. The button is also sized to 43 x 39,
  // but only when the toolbar returns a widget for the action.
  auto imageButton = [this](const char* name, ToolbarPicture picture, const char* hint) {
    QAction* action = imageToolBar->addAction(ToolbarIcon(picture), Shown(hint));
    action->setObjectName(QLatin1String(name));
    action->setToolTip(Shown(hint));
    if (QWidget* button = imageToolBar->widgetForAction(action)) {
      button->setObjectName(QLatin1String(name));
      button->setFixedSize(43, 39);
    }
    return action;
  };
  previousPageTool = imageButton("Tb_previous", ToolbarPicture::kPrevious,
                                 QT_TRANSLATE_NOOP("Terminal", "前一页"));
  nextPageTool =
      imageButton("Tb_next", ToolbarPicture::kNext, QT_TRANSLATE_NOOP("Terminal", "后一页"));
  openPageTool =
      imageButton("Tb_open", ToolbarPicture::kOpen, QT_TRANSLATE_NOOP("Terminal", "打开"));
  savePageTool =
      imageButton("Tb_Save", ToolbarPicture::kSave, QT_TRANSLATE_NOOP("Terminal", "保存"));
  imageToolBar->addSeparator();
  portSettingsTool = imageButton("Tb_PortSet", ToolbarPicture::kPortSettings,
                                 QT_TRANSLATE_NOOP("Terminal", "端口设置"));
  sendTool = imageButton("Tb_Send", ToolbarPicture::kSend, QT_TRANSLATE_NOOP("Terminal", "发送"));
  deviceConfigTool = imageButton("Tb_SetEEp", ToolbarPicture::kDeviceSettings,
                                 QT_TRANSLATE_NOOP("Terminal", "设备设置"));
  downloadTool = imageButton("TbDownLoad", ToolbarPicture::kDownload,
                             QT_TRANSLATE_NOOP("Terminal", "下载文件"));
  imageToolBar->addSeparator();
  // Starts invisible. The hide and show tools call different handlers (see ConnectHandlers).
  hideReceivePaneTool = imageButton("Bt_commmode", ToolbarPicture::kHideReceivePane,
                                    QT_TRANSLATE_NOOP("Terminal", "隐藏接收栏"));
  hideReceivePaneTool->setVisible(false);
  showReceivePaneTool = imageButton("BT_rwMode", ToolbarPicture::kShowReceivePane,
                                    QT_TRANSLATE_NOOP("Terminal", "显示接收栏"));
  imageToolBar->addSeparator();
}

// The y positions here come from the design. ApplyHiddenLayout, called from FormCreate, moves the
// control row down to 345 and 350, keeping each x.
void TMainForm::BuildSendPanel() {
  sendPanel = MakePanel(centralWidget(), "Panel1");
  sendAreaLabel = MakeLabel(sendPanel, "Label1", QT_TRANSLATE_NOOP("Terminal", "发送区域"), 8, 6);
  sendHexViewCheck =
      MakeCheckBox(sendPanel, "Cb_ShowHex", QT_TRANSLATE_NOOP("Terminal", "16进制显示"), 86, 6);
  sendEditor = MakeEditor(sendPanel, "MemoSend");
  controlCharsLabel =
      MakeLabel(sendPanel, "Label3", QT_TRANSLATE_NOOP("Terminal", "控制字符"), 8, 167);
  sohButton = MakeButton(sendPanel, "BtSOH", "<SOH>", QRect(70, 162, 53, 23));
  stxButton = MakeButton(sendPanel, "BtSTX", "<STX>", QRect(133, 162, 53, 23));
  crButton = MakeButton(sendPanel, "BtCR", "<CR>", QRect(197, 162, 53, 23));
  pageNumberLabel = new QLabel(PageLabelText(0), sendPanel);
  pageNumberLabel->setObjectName(QStringLiteral("showPage"));
  // 145 x 19 by design; the label grows if the font runs wider, so the page
  // number is never cut off.
  pageNumberLabel->setGeometry(287, 166, std::max(145, pageNumberLabel->sizeHint().width()), 19);
}

// The receive editor's geometry is set once here. The panel itself is placed only by
// ApplyShownLayout, and it stays hidden until then.
void TMainForm::BuildReceivePanel() {
  receivePanel = MakePanel(centralWidget(), "Panel2");
  receiveAreaLabel =
      MakeLabel(receivePanel, "Label2", QT_TRANSLATE_NOOP("Terminal", "接收区域"), 8, 18);
  receiveHexViewCheck = MakeCheckBox(receivePanel, "Cb_ShowHex1",
                                     QT_TRANSLATE_NOOP("Terminal", "16进制显示"), 78, 17);
  receiveEditor = MakeEditor(receivePanel, "MemoRecive");
  // Read-only, so ChunkedTextEdit skips its soft-break handling for Backspace and Delete in this
  // editor.
  receiveEditor->setReadOnly(true);
  // Nobody undoes received text, and an undo history would keep every
  // cleared megabyte of it alive in the document.
  receiveEditor->setUndoRedoEnabled(false);
  // Received text goes in at the caret; keep the caret visible so the user
  // sees where the next chunk lands.
  receiveEditor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  receiveEditor->setGeometry(6, 40, 706, 123);
  clearReceivedButton = MakeButton(receivePanel, "Button9", QT_TRANSLATE_NOOP("Terminal", "清空"),
                                   QRect(12, 169, 49, 22));
  saveReceivedButton = MakeButton(receivePanel, "B_ReceiveSave",
                                  QT_TRANSLATE_NOOP("Terminal", "保存"), QRect(72, 169, 51, 22));
}

// Three panels: 0 shows the port name, 1 the notes and 2 the clock. A width of 0 means no fixed
// width and a stretch of 1, so panel 2 takes whatever is left.
void TMainForm::BuildStatusBar() {
  MainStatusBar = new QStatusBar(this);
  MainStatusBar->setObjectName(QStringLiteral("MainStatusBar"));
  MainStatusBar->setSizeGripEnabled(false);
  MainStatusBar->setFixedHeight(kStatusBarHeight);
  const int widths[3] = {kPortPanelWidth, kNotePanelWidth, 0};
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(MainStatusBar);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    if (widths[i] > 0) panel->setFixedWidth(widths[i]);
    MainStatusBar->addWidget(panel, widths[i] > 0 ? 0 : 1);
    StatusPanel[i] = panel;
  }
  StatusPanel[0]->setText(Shown(texts::kPortNamePanel));
  // Takes part of panel 1's width while a session log runs (ShowSessionLogState).
  sessionLogPanel = new QLabel(MainStatusBar);
  sessionLogPanel->setObjectName(QStringLiteral("StatusPanelLog"));
  sessionLogPanel->setFrameShape(QFrame::Panel);
  sessionLogPanel->setFrameShadow(QFrame::Sunken);
  // Index 2 puts the log panel between panel 1 and panel 2. It stays hidden until a session log
  // runs.
  MainStatusBar->insertWidget(2, sessionLogPanel);
  sessionLogPanel->hide();
  setStatusBar(MainStatusBar);
}

// Menu items and image tools that do the same thing share one slot. The exception is the receive
// pane: the hide tool calls m_commonModeClick and the show tool calls BT_rwModeClick.
void TMainForm::ConnectHandlers() {
  auto on = [this](QAction* action, void (TMainForm::*slot)()) {
    connect(action, &QAction::triggered, this, slot);
  };
  on(previousPageAction, &TMainForm::N5Click);
  on(nextPageAction, &TMainForm::m_newClick);
  on(openPageAction, &TMainForm::m_openClick);
  on(savePageAction, &TMainForm::m_saveClick);
  on(savePageAsAction, &TMainForm::m_saveAsClick);
  on(exitAction, &TMainForm::m_exitClick);
  on(portSettingsAction, &TMainForm::m_portSetClick);
  on(sendAction, &TMainForm::m_sendClick);
  on(resetAction, &TMainForm::m_resertClick);
  on(selfTestAction, &TMainForm::btnCheckSelfClick);
  on(upgradeAction, &TMainForm::m_upgradeClick);
  on(insertSohAction, &TMainForm::BtSOHClick);
  on(insertStxAction, &TMainForm::BtSTXClick);
  on(insertCrAction, &TMainForm::CR1Click);
  on(cutAction, &TMainForm::m_cutClick);
  on(copyAction, &TMainForm::m_copyClick);
  on(pasteAction, &TMainForm::m_pasteClick);
  // The two checked items decide from the state they show; Qt flips a
  // checkable action before it reports the trigger, so flip it back first.
  connect(showReceivePaneAction, &QAction::triggered, this, [this](bool checked) {
    // For example, when the user clicks an unchecked item, Qt checks it and reports true. The
    // lambda unchecks it again, so m_commonModeClick sees the state the user saw before clicking.
    showReceivePaneAction->setChecked(!checked);
    m_commonModeClick();
  });
  connect(showStatusBarAction, &QAction::triggered, this, [this](bool checked) {
    // For example, a click on the checked status-bar item reports false. The lambda checks it
    // again, and m_stateClick then finds it checked, hides the bar and clears the mark itself.
    showStatusBarAction->setChecked(!checked);
    m_stateClick();
  });
  on(deviceConfigAction, &TMainForm::m_deviceSetClick);
  on(downloadAction, &TMainForm::m_downFileClick);
  on(versionAction, &TMainForm::m_versionClick);
  on(fontListAction, &TMainForm::BtQurityZKClick);
  on(graphicsListAction, &TMainForm::BtQurityWTClick);
  on(clearFontsAction, &TMainForm::m_clearFontClick);
  on(deviceTestAction, &TMainForm::DeviceClick);
  on(sessionLogAction, &TMainForm::m_commLogClick);
  on(optionsAction, &TMainForm::m_optionClick);
  on(helpAction, &TMainForm::m_helpClick);
  on(aboutAction, &TMainForm::m_aboutClick);

  on(previousPageTool, &TMainForm::N5Click);
  on(nextPageTool, &TMainForm::m_newClick);
  on(openPageTool, &TMainForm::m_openClick);
  on(savePageTool, &TMainForm::m_saveClick);
  on(portSettingsTool, &TMainForm::m_portSetClick);
  on(sendTool, &TMainForm::m_sendClick);
  on(deviceConfigTool, &TMainForm::m_deviceSetClick);
  on(downloadTool, &TMainForm::m_downFileClick);
  on(hideReceivePaneTool, &TMainForm::m_commonModeClick);
  on(showReceivePaneTool, &TMainForm::BT_rwModeClick);

  connect(resetButton, &QToolButton::clicked, this, &TMainForm::m_resertClick);
  connect(selfTestButton, &QToolButton::clicked, this, &TMainForm::btnCheckSelfClick);
  connect(versionButton, &QToolButton::clicked, this, &TMainForm::m_versionClick);
  connect(fontListButton, &QToolButton::clicked, this, &TMainForm::BtQurityZKClick);
  connect(graphicsListButton, &QToolButton::clicked, this, &TMainForm::BtQurityWTClick);

  // The view switch reacts to every change of the box, also to the one its
  // own handler makes when it puts the box back (see HexToggleGuard).
  connect(sendHexViewCheck, &QCheckBox::toggled, this, &TMainForm::Cb_ShowHexClick);
  // Both views are connected to toggled, not clicked, so changes made in code also reach the
  // handlers.
  connect(receiveHexViewCheck, &QCheckBox::toggled, this, &TMainForm::Cb_ShowHex1Click);
  connect(sohButton, &QPushButton::clicked, this, &TMainForm::BtSOHClick);
  connect(stxButton, &QPushButton::clicked, this, &TMainForm::BtSTXClick);
  connect(crButton, &QPushButton::clicked, this, &TMainForm::CR1Click);
  connect(clearReceivedButton, &QPushButton::clicked, this, &TMainForm::Button9Click);
  connect(saveReceivedButton, &QPushButton::clicked, this, &TMainForm::B_ReceiveSaveClick);
  // The clock timer's only handler.
  connect(clockTimer, &QTimer::timeout, this, &TMainForm::Timer1Timer);
  on(stopReconnectAction, &TMainForm::ActStopReconnectClick);
  connect(reconnectTimer, &QTimer::timeout, this, &TMainForm::ReconnectTimerTimer);
}

// Puts the window in its no-link state. The send pages start empty, the receive pane is hidden
// with its switches disabled, and the page label shows page 0. The link is marked closed.
void TMainForm::FormCreate() {
  pages_ = SendPages{};
  ApplyHiddenLayout();
  // These stay disabled until ApplyPortOutcome receives kReadsReplies and enables them.
  showReceivePaneAction->setEnabled(false);
  hideReceivePaneTool->setEnabled(false);
  showReceivePaneTool->setEnabled(false);
  workers_->ReceivePaneShown = false;
  // Page 0 has no earlier page, so both "previous" controls start disabled.
  previousPageAction->setEnabled(false);
  previousPageTool->setEnabled(false);
  pageNumberLabel->setText(PageLabelText(0));
  PrinterLink().SetOpen(false);
}

// The send panel takes all 419 pixels. The editor runs from y 24 to 339, the 23-pixel buttons from
// 345 to 368, and the labels sit at 350.
void TMainForm::ApplyHiddenLayout() {
  // What the bar found is in the pane, which goes out of sight.
  receiveFindBar->Close();
  receivePanel->setVisible(false);
  sendPanel->setGeometry(0, kCoolBarHeight, kClientWidth, kCentralHeight - kCoolBarHeight);
  sendEditor->setGeometry(6, 24, 708, 315);
  for (QPushButton* button : {sohButton, stxButton, crButton}) button->move(button->x(), 345);
  controlCharsLabel->move(controlCharsLabel->x(), 350);
  pageNumberLabel->move(pageNumberLabel->x(), 350);
}

// The send panel gets 200 pixels and the receive panel starts at y 278 with 497 - 78 - 200 = 219
// pixels. That leaves room for the receive editor (ending at 163) and its buttons (ending at 191).
// The send editor shrinks to 144 pixels, so the control row moves up to 173 and 177.
void TMainForm::ApplyShownLayout() {
  sendPanel->setGeometry(0, kCoolBarHeight, kClientWidth, 200);
  sendEditor->setGeometry(6, 24, 708, 144);
  for (QPushButton* button : {sohButton, stxButton, crButton}) button->move(button->x(), 173);
  controlCharsLabel->move(controlCharsLabel->x(), 177);
  pageNumberLabel->move(pageNumberLabel->x(), 177);
  receivePanel->setGeometry(0, kCoolBarHeight + 200, kClientWidth,
                            kCentralHeight - kCoolBarHeight - 200);
  receivePanel->setVisible(true);
}

// The translated "Terminal" template is passed to PageLabel together with the page number.
QString TMainForm::PageLabelText(int page) {
  return QString::fromStdString(
      PageLabel(page, ui::Tr("Terminal", texts::kPageLabel).toStdString()));
}

// Bytes are turned into editor text, and back, only through ui::BytesToEditorText and
// ui::EditorTextToBytes, so the two directions stay symmetric.
QString TMainForm::EditorTextFromBytes(std::string_view bytes) {
  return ui::BytesToEditorText(bytes);
}

std::string TMainForm::BytesFromEditorText(const QString& text) {
  return ui::EditorTextToBytes(text);
}

// Text() drops the soft breaks before the conversion, so the editor's pieces never reach the bytes
// sent.
std::string TMainForm::SendEditorBytes() const {
  return BytesFromEditorText(sendEditor->Text());
}

std::string TMainForm::ReceivePaneBytesText() const {
  // What was received counts as the pane's even before its frame came.
  receivePacer_->ShowAll();
  return BytesFromEditorText(receiveEditor->Text());
}

void TMainForm::SetSendEditorBytes(const std::string& text) {
  sendEditor->SetText(EditorTextFromBytes(text));
}

void TMainForm::SetReceivePaneBytes(const std::string& text) {
  receiveEditor->SetText(EditorTextFromBytes(text));
}

// Moves the caret to the end of the document, so the next text inserted at the caret lands there.
void TMainForm::MoveCaretToEnd(ChunkedTextEdit* editor) {
  QTextCursor cursor = editor->textCursor();
  cursor.movePosition(QTextCursor::End);
  editor->setTextCursor(cursor);
}

void TMainForm::SetPortNameText(const QString& text) {
  StatusPanel[0]->setText(text);
}

// panel indexes the three panels made in BuildStatusBar: 0 port, 1 notes, 2 clock.
QString TMainForm::StatusPanelText(int panel) const {
  return StatusPanel[panel]->text();
}

void TMainForm::ShowServiceItems() {
  deviceTestAction->setVisible(true);
}

// The hide-pane tool changes only when withHideButton is set. For a write-only link,
// ApplyPortOutcome has already hidden the pane and leaves that tool alone.
void TMainForm::EnableReadingCommands(bool enabled, bool withHideButton) {
  for (QAction* action : {showReceivePaneAction, showReceivePaneTool, versionAction, fontListAction,
                          graphicsListAction}) {
    action->setEnabled(enabled);
  }
  for (QToolButton* button : {versionButton, graphicsListButton, fontListButton}) {
    button->setEnabled(enabled);
  }
  if (withHideButton) hideReceivePaneTool->setEnabled(enabled);
}

// Changes the controls according to reach, then always writes statusText into panel 0, whatever
// the reach.
void TMainForm::ApplyPortOutcome(const QString& statusText, LinkReach reach) {
  switch (reach) {
    case LinkReach::kUnchanged:
      break;
    case LinkReach::kReadsReplies:
      EnableReadingCommands(true, true);
      break;
    case LinkReach::kWritesOnly:
      // A parallel link cannot read: a shown receive pane goes, as its switch hides it.
      if (showReceivePaneAction->isChecked()) m_commonModeClick();
      EnableReadingCommands(false, false);
      break;
    case LinkReach::kOpenFailed:
      // Only the show-pane tool is disabled. The other reading commands keep their state.
      showReceivePaneTool->setEnabled(false);
      break;
  }
  SetPortNameText(statusText);
}

void TMainForm::Timer1Timer() {
  // The time uses a 24-hour, zero-padded format, for example 09:05:03, after the translated
  // prefix.
  StatusPanel[2]->setText(Shown(texts::kClockPrefix) +
                          CurrentTime().toString(QStringLiteral("HH:mm:ss")));
  // A device pulled out while nothing but the receive worker used the link
  // (a send says its own loss when its byte fails).
  if (linkBusy_ == 0 && !workers_->SendRunning()) CloseLostLink();
  // Paste follows whether the clipboard holds text. Cut and copy follow the send editor's
  // selection only. All three can lag by up to one tick.
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  pasteAction->setEnabled(clip != nullptr && clip->hasText());
  const bool selected = sendEditor->textCursor().hasSelection();
  cutAction->setEnabled(selected);
  copyAction->setEnabled(selected);
}

// The handler decides from the check mark, which ConnectHandlers has put back to its state before
// the click. It then sets the mark to match the bar it shows or hides.
void TMainForm::m_stateClick() {
  // The window is 20 pixels shorter without the status bar (530 against 550
  // in outer height); the fixed-size layout follows the bar's visibility.
  if (showStatusBarAction->isChecked()) {
    MainStatusBar->hide();
    showStatusBarAction->setChecked(false);
  } else {
    MainStatusBar->show();
    showStatusBarAction->setChecked(true);
  }
}

}  // namespace kestra::ui::terminal
