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

#include "ui/common/gui_hand_over.h"
#include "ui/common/gui_wait.h"
#include "ui/common/text_boundary.h"
#include "ui/terminal/terminal_texts.h"
#include "ui/terminal/toolbar_icons.h"

namespace kestra::terminal {

namespace {

// The client area below the menu bar; the status bar takes the bottom 20
// pixels of it, the cool bar the top 78.
constexpr int kClientWidth = 717;
constexpr int kClientHeight = 517;
constexpr int kStatusBarHeight = 20;
constexpr int kCoolBarHeight = 78;
constexpr int kCentralHeight = kClientHeight - kStatusBarHeight;

QFont WindowFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Arial"), QStringLiteral("WenQuanYi Micro Hei")});
  font.setPixelSize(12);
  return font;
}

// The editors: bold 12-pixel Arial; Chinese falls back to WenQuanYi.
QFont EditorFont() {
  QFont font = WindowFont();
  font.setBold(true);
  return font;
}

QString Q(const char* utf8) {
  return QString::fromUtf8(utf8);
}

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

QFrame* MakePanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  return panel;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* label = new QLabel(Q(text), parent);
  label->setObjectName(QLatin1String(name));
  label->adjustSize();
  label->move(x, y);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, QRect place) {
  auto* button = new QPushButton(Q(text), parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(place);
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* box = new QCheckBox(Q(text), parent);
  box->setObjectName(QLatin1String(name));
  // 17 pixels high as the design draws it, so the box clears the editor
  // below it; wide enough for its caption.
  box->setGeometry(x, y, box->sizeHint().width(), 17);
  return box;
}

}  // namespace

TMainForm::TMainForm(link::LinkIo linkIo, QWidget* parent) : QMainWindow(parent), linkIo_(linkIo) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(Q(texts::kWindowTitle));
  // Fixed border with the system menu and the minimize box only.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(WindowFont());
  CurrentTime = [] { return QTime::currentTime(); };

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("ClientArea"));
  central->setFixedSize(kClientWidth, kCentralHeight);
  setCentralWidget(central);

  BuildMenus();
  BuildCoolBar();
  BuildSendPanel();
  BuildReceivePanel();
  BuildStatusBar();

  // The window takes exactly the size of its menu bar, client area and status
  // bar, and follows the status bar when it is hidden or shown.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  link::ReceivePane pane;
  pane.hexViewChecked = [this] { return Cb_ShowHex1->isChecked(); };
  pane.insert = [this](const std::string& text) { InsertIntoReceivePane(text); };
  link::SendPage page;
  page.text = [this] { return SendEditorBytes(); };
  page.hexViewChecked = [this] { return Cb_ShowHex->isChecked(); };
  page.setSendButtonEnabled = [this](bool enabled) { Tb_Send->setEnabled(enabled); };
  page.report = [this](link::SendProblem problem) { ReportSendProblem(problem); };
  workers_ = std::make_unique<link::TerminalWorkers>(std::move(linkIo), ui::GuiHandOver(),
                                                     std::move(pane), std::move(page));

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);

  ConnectHandlers();
  FormCreate();
  Timer1->start();

  // Centred on the desktop.
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desk = screen->availableGeometry();
    move(desk.center() - QPoint(width() / 2, height() / 2));
  }
}

TMainForm::~TMainForm() {
  // A window torn down without the exit question (a test, an aborted start)
  // still must not leave a worker behind that calls into it.
  link::ReceiveRunning = false;
  link::SendActive = false;
  workers_->WaitForAll([] { ui::WaitMs(10); });
}

void TMainForm::BuildMenus() {
  QMenuBar* bar = menuBar();
  auto item = [this](QMenu* menu, const char* name, const char* text, QKeySequence keys = {}) {
    QAction* action = menu->addAction(Q(text));
    action->setObjectName(QLatin1String(name));
    if (!keys.isEmpty()) action->setShortcut(keys);
    return action;
  };

  m_file = bar->addMenu(QStringLiteral("文件(&F)"));
  N5 = item(m_file, "N5", "前一页");
  m_new = item(m_file, "m_new", "后一页");
  m_open = item(m_file, "m_open", "打开", QKeySequence(Qt::CTRL | Qt::Key_O));
  m_save = item(m_file, "m_save", "保存", QKeySequence(Qt::CTRL | Qt::Key_S));
  m_saveAs = item(m_file, "m_saveAs", "另存为");
  m_file->addSeparator();
  m_exit = item(m_file, "m_exit", "退出", QKeySequence(Qt::CTRL | Qt::Key_Q));

  m_comm = bar->addMenu(QStringLiteral("通讯/调测(&S)"));
  m_portSet = item(m_comm, "m_portSet", "端口设置", QKeySequence(Qt::CTRL | Qt::Key_M));
  m_send = item(m_comm, "m_send", "发送", QKeySequence(Qt::CTRL | Qt::Key_P));
  m_comm->addSeparator();
  m_resert = item(m_comm, "m_resert", "复位", QKeySequence(Qt::CTRL | Qt::Key_R));
  m_checkSelf = item(m_comm, "m_checkSelf", "打印自检页");
  m_upgrade = item(m_comm, "m_upgrade", "升级程序");
  m_comm->addSeparator();
  SOH1 = item(m_comm, "SOH1", "SOH", QKeySequence(Qt::CTRL | Qt::Key_F1));
  STX1 = item(m_comm, "STX1", "STX", QKeySequence(Qt::CTRL | Qt::Key_F2));
  CR1 = item(m_comm, "CR1", "CR", QKeySequence(Qt::CTRL | Qt::Key_F3));

  m_edit = bar->addMenu(QStringLiteral("编辑(&E)"));
  m_cut = item(m_edit, "m_cut", "剪切", QKeySequence(Qt::CTRL | Qt::Key_X));
  m_copy = item(m_edit, "m_copy", "复制", QKeySequence(Qt::CTRL | Qt::Key_C));
  m_paste = item(m_edit, "m_paste", "粘贴", QKeySequence(Qt::CTRL | Qt::Key_V));

  m_view = bar->addMenu(QStringLiteral("视图(&V)"));
  m_commonMode = item(m_view, "m_commonMode", "显示接收栏", QKeySequence(Qt::CTRL | Qt::Key_G));
  m_commonMode->setCheckable(true);
  m_view->addSeparator();
  m_state = item(m_view, "m_state", "显示状态栏", QKeySequence(Qt::CTRL | Qt::Key_W));
  m_state->setCheckable(true);
  m_state->setChecked(true);

  m_tools = bar->addMenu(QStringLiteral("工具(&T)"));
  m_deviceSet = item(m_tools, "m_deviceSet", "设备配置", QKeySequence(Qt::CTRL | Qt::Key_E));
  m_downFile = item(m_tools, "m_downFile", "下载文件", QKeySequence(Qt::CTRL | Qt::Key_D));
  m_tools->addSeparator();
  m_version = item(m_tools, "m_version", "查询版本号");
  m_queryFont = item(m_tools, "m_queryFont", "查询字库");
  m_queryGraphics = item(m_tools, "m_queryGraphics", "查询位图");
  m_clearFont = item(m_tools, "m_clearFont", "清空字库");
  Device = item(m_tools, "Device", "sss");
  Device->setVisible(false);

  m_helpMenu = bar->addMenu(QStringLiteral("帮助(&H)"));
  m_help = item(m_helpMenu, "m_help", "帮助系统", QKeySequence(Qt::Key_F1));
  m_about = item(m_helpMenu, "m_about", "关于...");

  // The menu shortcuts work wherever the focus is in the window.
  for (QAction* action : findChildren<QAction*>()) action->setShortcutContext(Qt::WindowShortcut);
}

void TMainForm::BuildCoolBar() {
  CoolBar1 = new QFrame(centralWidget());
  CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
  CoolBar1->setGeometry(0, 0, kClientWidth, kCoolBarHeight);
  CoolBar1->setFrameShape(QFrame::StyledPanel);

  // First band: the five text buttons with 8-pixel gaps between them.
  ToolBar3 = new QToolBar(CoolBar1);
  ToolBar3->setObjectName(QStringLiteral("ToolBar3"));
  ToolBar3->setMovable(false);
  ToolBar3->setFloatable(false);
  ToolBar3->setGeometry(2, 3, kClientWidth - 4, 24);
  ToolBar3->layout()->setContentsMargins(0, 0, 0, 0);
  ToolBar3->layout()->setSpacing(0);
  auto textButton = [this](const char* name, const char* text, bool gapBefore) {
    if (gapBefore) {
      auto* gap = new QWidget(ToolBar3);
      gap->setFixedSize(8, 20);
      ToolBar3->addWidget(gap);
    }
    auto* button = new QToolButton(ToolBar3);
    button->setObjectName(QLatin1String(name));
    button->setText(Q(text));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFixedSize(90, 20);
    ToolBar3->addWidget(button);
    return button;
  };
  btnResert = textButton("btnResert", "复    位", false);
  btnCheckSelf = textButton("btnCheckSelf", "打印自检页", true);
  btnQueryVersion = textButton("btnQueryVersion", "查询版本号", true);
  BtQurityZK = textButton("BtQurityZK", "查询字库", true);
  BtQurityWT = textButton("BtQurityWT", "查询位图", true);

  // Second band: the image buttons with their hints.
  ToolBar1 = new QToolBar(CoolBar1);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setIconSize(QSize(32, 32));
  ToolBar1->setGeometry(2, 30, kClientWidth - 4, 45);
  ToolBar1->layout()->setContentsMargins(0, 0, 0, 0);
  auto imageButton = [this](const char* name, ToolbarPicture picture, const char* hint) {
    QAction* action = ToolBar1->addAction(ToolbarIcon(picture), Q(hint));
    action->setObjectName(QLatin1String(name));
    action->setToolTip(Q(hint));
    if (QWidget* button = ToolBar1->widgetForAction(action)) {
      button->setObjectName(QLatin1String(name));
      button->setFixedSize(43, 39);
    }
    return action;
  };
  Tb_previous = imageButton("Tb_previous", ToolbarPicture::kPrevious, "前一页");
  Tb_next = imageButton("Tb_next", ToolbarPicture::kNext, "后一页");
  Tb_open = imageButton("Tb_open", ToolbarPicture::kOpen, "打开");
  Tb_Save = imageButton("Tb_Save", ToolbarPicture::kSave, "保存");
  ToolBar1->addSeparator();
  Tb_PortSet = imageButton("Tb_PortSet", ToolbarPicture::kPortSettings, "端口设置");
  Tb_Send = imageButton("Tb_Send", ToolbarPicture::kSend, "发送");
  Tb_SetEEp = imageButton("Tb_SetEEp", ToolbarPicture::kDeviceSettings, "设备设置");
  TbDownLoad = imageButton("TbDownLoad", ToolbarPicture::kDownload, "下载文件");
  ToolBar1->addSeparator();
  Bt_commmode = imageButton("Bt_commmode", ToolbarPicture::kHideReceivePane, "隐藏接收栏");
  Bt_commmode->setVisible(false);
  BT_rwMode = imageButton("BT_rwMode", ToolbarPicture::kShowReceivePane, "显示接收栏");
  ToolBar1->addSeparator();
}

void TMainForm::BuildSendPanel() {
  Panel1 = MakePanel(centralWidget(), "Panel1");
  Label1 = MakeLabel(Panel1, "Label1", "发送区域", 8, 6);
  Cb_ShowHex = MakeCheckBox(Panel1, "Cb_ShowHex", "16进制显示", 86, 6);
  MemoSend = MakeEditor(Panel1, "MemoSend");
  Label3 = MakeLabel(Panel1, "Label3", "控制字符", 8, 167);
  BtSOH = MakeButton(Panel1, "BtSOH", "<SOH>", QRect(70, 162, 53, 23));
  BtSTX = MakeButton(Panel1, "BtSTX", "<STX>", QRect(133, 162, 53, 23));
  BtCR = MakeButton(Panel1, "BtCR", "<CR>", QRect(197, 162, 53, 23));
  showPage = new QLabel(QString::fromStdString(PageLabel(0)), Panel1);
  showPage->setObjectName(QStringLiteral("showPage"));
  // 145 x 19 by design; the label grows if the font runs wider, so the page
  // number is never cut off.
  showPage->setGeometry(287, 166, std::max(145, showPage->sizeHint().width()), 19);
}

void TMainForm::BuildReceivePanel() {
  Panel2 = MakePanel(centralWidget(), "Panel2");
  Label2 = MakeLabel(Panel2, "Label2", "接收区域", 8, 18);
  Cb_ShowHex1 = MakeCheckBox(Panel2, "Cb_ShowHex1", "16进制显示", 78, 17);
  MemoRecive = MakeEditor(Panel2, "MemoRecive");
  MemoRecive->setReadOnly(true);
  // Received text goes in at the caret; keep the caret visible so the user
  // sees where the next chunk lands.
  MemoRecive->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  MemoRecive->setGeometry(6, 40, 706, 123);
  Button9 = MakeButton(Panel2, "Button9", "清空", QRect(12, 169, 49, 22));
  B_ReceiveSave = MakeButton(Panel2, "B_ReceiveSave", "保存", QRect(72, 169, 51, 22));
}

void TMainForm::BuildStatusBar() {
  MainStatusBar = new QStatusBar(this);
  MainStatusBar->setObjectName(QStringLiteral("MainStatusBar"));
  MainStatusBar->setSizeGripEnabled(false);
  MainStatusBar->setFixedHeight(kStatusBarHeight);
  const int widths[3] = {150, 450, 0};  // the last panel runs to the right edge
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(MainStatusBar);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    if (widths[i] > 0) panel->setFixedWidth(widths[i]);
    MainStatusBar->addWidget(panel, widths[i] > 0 ? 0 : 1);
    StatusPanel[i] = panel;
  }
  StatusPanel[0]->setText(Q(texts::kPortNamePanel));
  setStatusBar(MainStatusBar);
}

void TMainForm::ConnectHandlers() {
  auto on = [this](QAction* action, void (TMainForm::*slot)()) {
    connect(action, &QAction::triggered, this, slot);
  };
  on(N5, &TMainForm::N5Click);
  on(m_new, &TMainForm::m_newClick);
  on(m_open, &TMainForm::m_openClick);
  on(m_save, &TMainForm::m_saveClick);
  on(m_saveAs, &TMainForm::m_saveAsClick);
  on(m_exit, &TMainForm::m_exitClick);
  on(m_portSet, &TMainForm::m_portSetClick);
  on(m_send, &TMainForm::m_sendClick);
  on(m_resert, &TMainForm::m_resertClick);
  on(m_checkSelf, &TMainForm::btnCheckSelfClick);
  on(m_upgrade, &TMainForm::m_upgradeClick);
  on(SOH1, &TMainForm::BtSOHClick);
  on(STX1, &TMainForm::BtSTXClick);
  on(CR1, &TMainForm::CR1Click);
  on(m_cut, &TMainForm::m_cutClick);
  on(m_copy, &TMainForm::m_copyClick);
  on(m_paste, &TMainForm::m_pasteClick);
  // The two checked items decide from the state they show; Qt flips a
  // checkable action before it reports the trigger, so flip it back first.
  connect(m_commonMode, &QAction::triggered, this, [this](bool checked) {
    m_commonMode->setChecked(!checked);
    m_commonModeClick();
  });
  connect(m_state, &QAction::triggered, this, [this](bool checked) {
    m_state->setChecked(!checked);
    m_stateClick();
  });
  on(m_deviceSet, &TMainForm::m_deviceSetClick);
  on(m_downFile, &TMainForm::m_downFileClick);
  on(m_version, &TMainForm::m_versionClick);
  on(m_queryFont, &TMainForm::BtQurityZKClick);
  on(m_queryGraphics, &TMainForm::BtQurityWTClick);
  on(m_clearFont, &TMainForm::m_clearFontClick);
  on(Device, &TMainForm::DeviceClick);
  on(m_help, &TMainForm::m_helpClick);
  on(m_about, &TMainForm::m_aboutClick);

  on(Tb_previous, &TMainForm::N5Click);
  on(Tb_next, &TMainForm::m_newClick);
  on(Tb_open, &TMainForm::m_openClick);
  on(Tb_Save, &TMainForm::m_saveClick);
  on(Tb_PortSet, &TMainForm::m_portSetClick);
  on(Tb_Send, &TMainForm::m_sendClick);
  on(Tb_SetEEp, &TMainForm::m_deviceSetClick);
  on(TbDownLoad, &TMainForm::m_downFileClick);
  on(Bt_commmode, &TMainForm::m_commonModeClick);
  on(BT_rwMode, &TMainForm::BT_rwModeClick);

  connect(btnResert, &QToolButton::clicked, this, &TMainForm::m_resertClick);
  connect(btnCheckSelf, &QToolButton::clicked, this, &TMainForm::btnCheckSelfClick);
  connect(btnQueryVersion, &QToolButton::clicked, this, &TMainForm::m_versionClick);
  connect(BtQurityZK, &QToolButton::clicked, this, &TMainForm::BtQurityZKClick);
  connect(BtQurityWT, &QToolButton::clicked, this, &TMainForm::BtQurityWTClick);

  // The view switch reacts to every change of the box, also to the one its
  // own handler makes when it puts the box back (see HexToggleGuard).
  connect(Cb_ShowHex, &QCheckBox::toggled, this, &TMainForm::Cb_ShowHexClick);
  connect(Cb_ShowHex1, &QCheckBox::toggled, this, &TMainForm::Cb_ShowHex1Click);
  connect(BtSOH, &QPushButton::clicked, this, &TMainForm::BtSOHClick);
  connect(BtSTX, &QPushButton::clicked, this, &TMainForm::BtSTXClick);
  connect(BtCR, &QPushButton::clicked, this, &TMainForm::CR1Click);
  connect(Button9, &QPushButton::clicked, this, &TMainForm::Button9Click);
  connect(B_ReceiveSave, &QPushButton::clicked, this, &TMainForm::B_ReceiveSaveClick);
  connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
}

void TMainForm::FormCreate() {
  pages_ = SendPages{};
  ApplyHiddenLayout();
  m_commonMode->setEnabled(false);
  Bt_commmode->setEnabled(false);
  BT_rwMode->setEnabled(false);
  link::ReceivePaneShown = false;
  N5->setEnabled(false);
  Tb_previous->setEnabled(false);
  showPage->setText(QString::fromStdString(PageLabel(0)));
  link::LinkState().PortOpen = false;
}

void TMainForm::ApplyHiddenLayout() {
  Panel2->setVisible(false);
  Panel1->setGeometry(0, kCoolBarHeight, kClientWidth, kCentralHeight - kCoolBarHeight);
  MemoSend->setGeometry(6, 24, 708, 315);
  for (QPushButton* button : {BtSOH, BtSTX, BtCR}) button->move(button->x(), 345);
  Label3->move(Label3->x(), 350);
  showPage->move(showPage->x(), 350);
}

void TMainForm::ApplyShownLayout() {
  Panel1->setGeometry(0, kCoolBarHeight, kClientWidth, 200);
  MemoSend->setGeometry(6, 24, 708, 144);
  for (QPushButton* button : {BtSOH, BtSTX, BtCR}) button->move(button->x(), 173);
  Label3->move(Label3->x(), 177);
  showPage->move(showPage->x(), 177);
  Panel2->setGeometry(0, kCoolBarHeight + 200, kClientWidth, kCentralHeight - kCoolBarHeight - 200);
  Panel2->setVisible(true);
}

QString TMainForm::EditorTextFromBytes(std::string_view bytes) {
  return ui::BytesToEditorText(bytes);
}

std::string TMainForm::BytesFromEditorText(const QString& text) {
  return ui::EditorTextToBytes(text);
}

std::string TMainForm::SendEditorBytes() const {
  return BytesFromEditorText(MemoSend->Text());
}

std::string TMainForm::ReceivePaneBytesText() const {
  return BytesFromEditorText(MemoRecive->Text());
}

void TMainForm::SetSendEditorBytes(const std::string& text) {
  MemoSend->SetText(EditorTextFromBytes(text));
}

void TMainForm::SetReceivePaneBytes(const std::string& text) {
  MemoRecive->SetText(EditorTextFromBytes(text));
}

void TMainForm::MoveCaretToEnd(ChunkedTextEdit* editor) {
  QTextCursor cursor = editor->textCursor();
  cursor.movePosition(QTextCursor::End);
  editor->setTextCursor(cursor);
}

void TMainForm::SetPortNameText(const QString& text) {
  StatusPanel[0]->setText(text);
}

QString TMainForm::StatusPanelText(int panel) const {
  return StatusPanel[panel]->text();
}

void TMainForm::Timer1Timer() {
  StatusPanel[2]->setText(Q(texts::kClockPrefix) +
                          CurrentTime().toString(QStringLiteral("HH:mm:ss")));
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  m_paste->setEnabled(clip != nullptr && clip->hasText());
  const bool selected = MemoSend->textCursor().hasSelection();
  m_cut->setEnabled(selected);
  m_copy->setEnabled(selected);
}

void TMainForm::m_stateClick() {
  // The window is 20 pixels shorter without the status bar (530 against 550
  // in outer height); the fixed-size layout follows the bar's visibility.
  if (m_state->isChecked()) {
    MainStatusBar->hide();
    m_state->setChecked(false);
  } else {
    MainStatusBar->show();
    m_state->setChecked(true);
  }
}

}  // namespace kestra::terminal
