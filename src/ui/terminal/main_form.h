// The main window: twenty send pages above, the receive pane below, the menus,
// the two tool bars of the cool bar and the status bar with its clock.
//
// The window is split over several files along its jobs:
//   main_form.cpp           construction, the two panel layouts, clock and enables
//   main_form_pages.cpp     the send pages: moves, hex view, control characters, files
//   main_form_receive.cpp   the receive pane and the receive worker's pause and resume
//   main_form_actions.cpp   Send, the dialogs' steps, help, exit and closing the link
//   main_form_utility.cpp   the one-click printer commands of the menus and ToolBar3
// The rules of the pages themselves are Qt-free (page_rules.h); this class
// only glues them to its controls through the editor text boundary.
//
// Controls, menu items and handlers carry the names the rest of the program
// and its documents use (MemoSend, m_sendClick, ...), and are public so that
// the dialogs of the other windows can enable and disable what they own, as
// the port dialog does with "显示接收栏".
#pragma once

#include <QMainWindow>
#include <QTime>
#include <functional>
#include <memory>
#include <string>

#include "link/workers.h"
#include "protocol/exchange.h"
#include "ui/terminal/chunked_text_edit.h"
#include "ui/terminal/page_rules.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;

namespace kestra::terminal {

// The dialogs that other windows bring. Each hook shows its dialog modally
// with the main window as owner and returns when it has closed; a hook left
// empty shows nothing, so the steps around it (pausing the receive worker,
// the link check, the version query) run and can be tested on their own.
struct TerminalDialogs {
  std::function<void()> portSettings;               // TSetPort
  std::function<void()> deviceConfiguration;        // TFormEeprom
  std::function<void()> legacyDeviceConfiguration;  // TEepRomType3 ("VKTA" printers)
  std::function<void()> fileDownload;               // TDownDialog
  std::function<void()> deviceTest;                 // TTestDevice
  std::function<void()> about;                      // TAboutBox
};

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // Every message box and file dialog goes through ui::ActivePrompter()
  // (tests script it). The link is the one the workers use: the real one
  // unless a test hands in another.
  explicit TMainForm(link::LinkIo linkIo = link::RealLinkIo(), QWidget* parent = nullptr);
  ~TMainForm() override;

  // The window's state of the send pages (read by tests and by the Send).
  const SendPages& Pages() const { return pages_; }

  // The clock's time source; the local time unless a test sets another.
  std::function<QTime()> CurrentTime;
  TerminalDialogs Dialogs;

  // The window's two steps around any synchronous talk with the printer.
  void PauseReceiving(int waitMs);
  void ResumeReceiving();
  // FlushReceived with this window's link and receive pane.
  void FlushReceived();
  // The exchange channel the dialogs this window opens run their exchanges
  // on: this window's link and drain, waits that keep the GUI painting.
  protocol::ExchangeChannel DialogExchangeChannel();
  // The workers of this window (tests wait on them).
  link::TerminalWorkers& Workers() { return *workers_; }

  // Status bar panel 0 shows the open link; the port dialog writes it.
  void SetPortNameText(const QString& text);
  QString StatusPanelText(int panel) const;

  // The workers' display step: puts a converted chunk (GBK bytes) into
  // MemoRecive in place of its selection, or at the caret.
  void InsertIntoReceivePane(const std::string& text);

  // Editor texts as bytes (GBK, CR LF line breaks), for the tests and the
  // printer commands that read the pages.
  std::string SendEditorBytes() const;
  std::string ReceivePaneBytesText() const;

  // ---- Controls ----
  QFrame* CoolBar1 = nullptr;
  QToolBar* ToolBar3 = nullptr;
  QToolButton* btnResert = nullptr;
  QToolButton* btnCheckSelf = nullptr;
  QToolButton* btnQueryVersion = nullptr;
  QToolButton* BtQurityZK = nullptr;
  QToolButton* BtQurityWT = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QAction* Tb_previous = nullptr;
  QAction* Tb_next = nullptr;
  QAction* Tb_open = nullptr;
  QAction* Tb_Save = nullptr;
  QAction* Tb_PortSet = nullptr;
  QAction* Tb_Send = nullptr;
  QAction* Tb_SetEEp = nullptr;
  QAction* TbDownLoad = nullptr;
  QAction* Bt_commmode = nullptr;
  QAction* BT_rwMode = nullptr;

  QFrame* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QCheckBox* Cb_ShowHex = nullptr;
  ChunkedTextEdit* MemoSend = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* BtSOH = nullptr;
  QPushButton* BtSTX = nullptr;
  QPushButton* BtCR = nullptr;
  QLabel* showPage = nullptr;

  QFrame* Panel2 = nullptr;
  QLabel* Label2 = nullptr;
  QCheckBox* Cb_ShowHex1 = nullptr;
  ChunkedTextEdit* MemoRecive = nullptr;
  QPushButton* Button9 = nullptr;
  QPushButton* B_ReceiveSave = nullptr;

  QStatusBar* MainStatusBar = nullptr;
  QLabel* StatusPanel[3] = {nullptr, nullptr, nullptr};
  QTimer* Timer1 = nullptr;

  // ---- Menus ----
  QMenu* m_file = nullptr;
  QAction* N5 = nullptr;     // "前一页"
  QAction* m_new = nullptr;  // "后一页"
  QAction* m_open = nullptr;
  QAction* m_save = nullptr;
  QAction* m_saveAs = nullptr;
  QAction* m_exit = nullptr;
  QMenu* m_comm = nullptr;
  QAction* m_portSet = nullptr;
  QAction* m_send = nullptr;
  QAction* m_resert = nullptr;
  QAction* m_checkSelf = nullptr;
  QAction* m_upgrade = nullptr;
  QAction* SOH1 = nullptr;
  QAction* STX1 = nullptr;
  QAction* CR1 = nullptr;
  QMenu* m_edit = nullptr;
  QAction* m_cut = nullptr;
  QAction* m_copy = nullptr;
  QAction* m_paste = nullptr;
  QMenu* m_view = nullptr;
  QAction* m_commonMode = nullptr;  // "显示接收栏"
  QAction* m_state = nullptr;       // "显示状态栏"
  QMenu* m_tools = nullptr;
  QAction* m_deviceSet = nullptr;
  QAction* m_downFile = nullptr;
  QAction* m_version = nullptr;
  QAction* m_queryFont = nullptr;
  QAction* m_queryGraphics = nullptr;
  QAction* m_clearFont = nullptr;
  QAction* Device = nullptr;  // "sss", never visible
  QMenu* m_helpMenu = nullptr;
  QAction* m_help = nullptr;
  QAction* m_about = nullptr;

 public slots:
  // Send pages.
  void N5Click();
  void m_newClick();
  void m_openClick();
  void m_saveClick();
  void m_saveAsClick();
  void Cb_ShowHexClick();
  void BtSOHClick();
  void BtSTXClick();
  void CR1Click();
  void m_cutClick();
  void m_copyClick();
  void m_pasteClick();

  // Receive pane.
  void BT_rwModeClick();
  void m_commonModeClick();
  void Cb_ShowHex1Click();
  void Button9Click();
  void B_ReceiveSaveClick();

  // Window, link and dialogs.
  void Timer1Timer();
  void m_stateClick();
  void m_sendClick();
  void m_portSetClick();
  void m_deviceSetClick();
  void m_downFileClick();
  void DeviceClick();
  void m_helpClick();
  void m_aboutClick();
  void m_exitClick();

  // One-click printer commands.
  void m_resertClick();
  void btnCheckSelfClick();
  void m_upgradeClick();
  void m_versionClick();
  void BtQurityZKClick();
  void BtQurityWTClick();
  void m_clearFontClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildCoolBar();
  void BuildSendPanel();
  void BuildReceivePanel();
  void BuildStatusBar();
  void ConnectHandlers();
  void FormCreate();

  void ApplyHiddenLayout();
  void ApplyShownLayout();
  void FixClientHeight();

  // FormCloseQuery: asks, and on OK stops the workers and closes the link.
  bool FormCloseQuery();
  void CloseLinkByKind();
  // The version query that picks the configuration dialog: true for a
  // printer whose reply begins "VKTA".
  bool PrinterSpeaksLegacyLanguage();

  // The editors as bytes and back, through the GBK text boundary.
  static QString EditorTextFromBytes(std::string_view bytes);
  static std::string BytesFromEditorText(const QString& text);
  void SetSendEditorBytes(const std::string& text);
  void SetReceivePaneBytes(const std::string& text);
  void InsertIntoSendEditor(const std::string& text);
  void MoveCaretToEnd(ChunkedTextEdit* editor);

  void ShowPageMove(const PageMove& move);
  void ShowHexRefusal(HexCheck refusal, const char* groupTooLong, const char* illegal);
  void SavePage(bool saveAs);
  bool WriteFileReporting(const QString& path, const std::string& bytes);
  void ReportSendProblem(link::SendProblem problem);

  // The one-click printer commands' steps (main_form_utility.cpp).
  bool LinkOpenFor(const char* caption);
  protocol::ExchangeResult ExchangeKeepingWindowAlive(const protocol::Exchange& exchange);
  void RunQuery(const char* caption, const protocol::Exchange& exchange, const char* prefix,
                const char* writeFailedText);

  // Shows an OK box with the window title as caption.
  void ShowTitledMessage(const QString& text);
  void ShowMessage(const QString& caption, const QString& text);
  void Wait(int ms);

  link::LinkIo linkIo_;
  SendPages pages_;
  std::unique_ptr<link::TerminalWorkers> workers_;
  bool closeConfirmed_ = false;
  int clientHeight_ = 0;
};

}  // namespace kestra::terminal
