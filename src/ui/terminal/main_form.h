// The main window: twenty send pages above, the receive pane below, the menus,
// the two tool bars of the cool bar and the status bar with its clock.
//
// The window is split over several files along its jobs:
//   main_form.cpp           construction, the two panel layouts, clock and enables
//   main_form_pages.cpp     the send pages: moves, hex view, control characters, files
//   main_form_receive.cpp   the receive pane and the receive worker's pause and resume
//                           (what the worker hands over goes in at the screen's pace:
//                           receive_pacer.h)
//   main_form_find.cpp      the receive pane's find bar and its keys (Ctrl+F, F3)
//   main_form_actions.cpp   Send, the dialogs' steps, help, exit and closing the link
//   main_form_reconnect.cpp waiting for a lost port to come back, and opening it again
//   main_form_utility.cpp   the one-click printer commands of the menus and printerCommandBar
//   main_form_session_log.cpp  the session log started and stopped from the Tools menu
// The rules of the pages themselves are Qt-free (page_rules.h); this class
// only glues them to its controls through the editor text boundary.
//
// Every control and menu item has the name the printer's documentation gives
// it as its objectName (MemoSend, N5, ...), written beside its member; the
// member itself is named for what it does. Handlers keep the documentation's
// names (m_sendClick). Controls and handlers are private: the window alone
// decides what is enabled. The dialogs of the other windows report outcomes
// as plain data (ApplyPortOutcome); tests find a control by its objectName
// and drive it as a user would.
#pragma once

#include <QMainWindow>
#include <QTime>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "config/printer_session.h"
#include "link/reconnect.h"
#include "link/workers.h"
#include "protocol/exchange.h"
#include "protocol/protocol_log.h"
#include "ui/terminal/chunked_text_edit.h"
#include "ui/terminal/page_rules.h"

class QAction;
class QActionGroup;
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

namespace kestra::ui::terminal {

class ReceiveFindBar;
class ReceivePacer;

// The dialogs that other windows bring; the program's start fills these in
// (app/start_up.cpp), so this window includes none of them. Each hook shows
// its dialog modally with the main window as owner and returns when it has
// closed; a hook left empty shows nothing, so the steps around it (pausing
// the receive worker, the link check, the version query) run and can be
// tested on their own.
struct TerminalDialogs {
  std::function<void()> portSettings;               // TSetPort
  std::function<void()> deviceConfiguration;        // TFormEeprom
  std::function<void()> legacyDeviceConfiguration;  // TEepRomType3 ("VKTA" printers)
  std::function<void()> fileDownload;               // TDownDialog
  std::function<void()> deviceTest;                 // TTestDevice
  std::function<void()> about;                      // TAboutBox
  std::function<void()> options;                    // TOptionForm
};

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // Every message box and file dialog goes through ui::ActivePrompter()
  // (tests script it). linkIo is the link the workers and the exchanges use,
  // and the window's only source for the link's kind and state: the
  // program's start hands in the real one, a test another.
  explicit TMainForm(link::LinkIo linkIo, QWidget* parent = nullptr);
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
  // This window's link, for the dialogs that open it or send files over it.
  const link::LinkIo& LinkInUse() const { return linkIo_; }
  link::Link& PrinterLink() const { return *linkIo_.link; }
  // What the configuration dialogs remember of the printer on this window's
  // link from one opening to the next (the bits of its words no control
  // shows); it lives as long as the window.
  kestra::config::PrinterSession& ConfigSession() { return configSession_; }
  // While a send runs nothing else may talk to the printer: its bytes would
  // land between the page's bytes, and its time limit would replace the
  // send's. So the send locks every action that would (the one-click
  // commands, the port settings, the dialogs that exchange with the printer,
  // their menu items and toolbar buttons) and unlocks them when it ends;
  // unlocking gives each the state the link's kind gave it meanwhile.
  void LockPrinterActions(bool locked);
  bool PrinterActionsLocked() const;
  // The workers of this window and the flags they share with it (tests wait
  // on the workers and read the flags).
  link::TerminalWorkers& Workers() { return *workers_; }

  QString StatusPanelText(int panel) const;

  // The drain's display step: puts a converted chunk (GBK bytes) into
  // receiveEditor in place of its selection, or at the caret, right away,
  // after whatever the receive worker handed over before (the receive
  // worker's own batches go in at the screen's pace, receive_pacer.h).
  void InsertIntoReceivePane(const std::string& text);
  // What the receive worker handed over and the pane has yet to show.
  std::size_t ReceiveBacklog() const;
  // The most characters the receive pane holds (line breaks counted too).
  // Qt keeps 4.5 to 11 bytes of memory per character shown (more when text
  // trickles in, as every line then keeps the layout it had as the last
  // one), so a printer streaming for hours must not fill the memory. Past
  // it, the oldest eighth of the text is dropped at a time (in slices,
  // because the document copies what it keeps after each removal) and
  // status panel 1 says so.
  static constexpr qsizetype kDefaultReceivePaneLimit = qsizetype{16} << 20;
  void SetReceivePaneLimit(qsizetype chars);
  qsizetype ReceivePaneLimit() const { return receivePaneLimit_; }

  // Editor texts as bytes (GBK, CR LF line breaks), for the tests and the
  // printer commands that read the pages.
  std::string SendEditorBytes() const;
  std::string ReceivePaneBytesText() const;

  // "sss" under "工具(&T)", hidden unless the program runs with --service.
  void ShowServiceItems();

  // The session log: while one runs, every transfer over the window's link
  // goes into its file, in the protocol log's format, under the port's name.
  // "通讯日志..." in the Tools menu starts one in a file the technician
  // chooses and stops it; the program's start hands in the one --log opened.
  void AdoptSessionLog(std::unique_ptr<protocol::ProtocolLog> log, const QString& path);
  bool SessionLogRunning() const { return sessionLog_ != nullptr; }

  // What an outcome of the port dialog lets this window do with the link.
  enum class LinkReach {
    kUnchanged,     // only the status text changes
    kReadsReplies,  // a serial or USB link opened: the reading commands work
    kWritesOnly,    // a parallel link opened: it cannot carry the printer's replies
    kOpenFailed,    // the link test failed: the receive pane cannot be shown
  };
  // Shows statusText in status panel 0 and enables or disables the commands
  // that read the printer's reply and the receive pane's switches for reach.
  void ApplyPortOutcome(const QString& statusText, LinkReach reach);

  // After its port was lost the window waits for the same device to come
  // back and opens it again by itself (main_form_reconnect.cpp); true while
  // it waits.
  bool AwaitingPort() const { return awaitedPort_.has_value(); }
  // How often it looks for the port while it waits.
  static constexpr int kReconnectPollMs = 500;

  // Whether the receive pane is shown ("显示接收栏" checked).
  bool ReceivePaneShown() const;
  // Shows the receive pane as "显示接收栏" does, for a start that remembers
  // it shown. No link is open yet, so its switches are enabled here: the
  // technician can put it away before opening a port.
  void ShowReceivePaneAtStart();

 signals:
  // The window is closing for good: the exit question was answered OK and
  // the link closed. It is still where the technician left it.
  void closing();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private slots:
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
  void FindClick();
  void FindNextClick();
  void FindPreviousClick();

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
  void ActStopReconnectClick();
  void ReconnectTimerTimer();

  // One-click printer commands.
  void m_resertClick();
  void btnCheckSelfClick();
  void m_upgradeClick();
  void m_versionClick();
  void BtQurityZKClick();
  void BtQurityWTClick();
  void m_clearFontClick();

  // Session log.
  void m_commLogClick();

  // Options form.
  void m_optionClick();

 private:
  // ---- Controls ----
  QFrame* commandBars = nullptr;              // CoolBar1
  QToolBar* printerCommandBar = nullptr;      // ToolBar3
  QToolButton* resetButton = nullptr;         // btnResert
  QToolButton* selfTestButton = nullptr;      // btnCheckSelf
  QToolButton* versionButton = nullptr;       // btnQueryVersion
  QToolButton* fontListButton = nullptr;      // BtQurityZK
  QToolButton* graphicsListButton = nullptr;  // BtQurityWT
  QToolBar* imageToolBar = nullptr;           // ToolBar1
  QAction* previousPageTool = nullptr;        // Tb_previous
  QAction* nextPageTool = nullptr;            // Tb_next
  QAction* openPageTool = nullptr;            // Tb_open
  QAction* savePageTool = nullptr;            // Tb_Save
  QAction* portSettingsTool = nullptr;        // Tb_PortSet
  QAction* sendTool = nullptr;                // Tb_Send
  QAction* deviceConfigTool = nullptr;        // Tb_SetEEp
  QAction* downloadTool = nullptr;            // TbDownLoad
  QAction* hideReceivePaneTool = nullptr;     // Bt_commmode
  QAction* showReceivePaneTool = nullptr;     // BT_rwMode

  QFrame* sendPanel = nullptr;            // Panel1
  QLabel* sendAreaLabel = nullptr;        // Label1
  QCheckBox* sendHexViewCheck = nullptr;  // Cb_ShowHex
  ChunkedTextEdit* sendEditor = nullptr;  // MemoSend
  QLabel* controlCharsLabel = nullptr;    // Label3
  QPushButton* sohButton = nullptr;       // BtSOH
  QPushButton* stxButton = nullptr;       // BtSTX
  QPushButton* crButton = nullptr;        // BtCR
  QLabel* pageNumberLabel = nullptr;      // showPage

  QFrame* receivePanel = nullptr;              // Panel2
  QLabel* receiveAreaLabel = nullptr;          // Label2
  QCheckBox* receiveHexViewCheck = nullptr;    // Cb_ShowHex1
  ChunkedTextEdit* receiveEditor = nullptr;    // MemoRecive
  QPushButton* clearReceivedButton = nullptr;  // Button9
  QPushButton* saveReceivedButton = nullptr;   // B_ReceiveSave
  ReceiveFindBar* receiveFindBar = nullptr;    // FindBar
  QAction* findAction = nullptr;               // ActFind, Ctrl+F
  QAction* findNextAction = nullptr;           // ActFindNext, F3
  QAction* findPreviousAction = nullptr;       // ActFindPrev, Shift+F3

  QStatusBar* MainStatusBar = nullptr;
  // Panel 0 names the open port, panel 1 holds the receive pane's note,
  // panel 2 the clock, to the right edge.
  static constexpr int kPortPanelWidth = 150;
  static constexpr int kNotePanelWidth = 450;
  QLabel* StatusPanel[3] = {nullptr, nullptr, nullptr};
  QLabel* sessionLogPanel = nullptr;  // StatusPanelLog, shown while a session log runs
  QTimer* clockTimer = nullptr;       // Timer1
  QTimer* reconnectTimer = nullptr;   // ReconnectTimer: looks for a lost port while waiting

  // ---- Menus ----
  QMenu* fileMenu = nullptr;                 // m_file
  QAction* previousPageAction = nullptr;     // N5 "前一页"
  QAction* nextPageAction = nullptr;         // m_new "后一页"
  QAction* openPageAction = nullptr;         // m_open
  QAction* savePageAction = nullptr;         // m_save
  QAction* savePageAsAction = nullptr;       // m_saveAs
  QAction* exitAction = nullptr;             // m_exit
  QMenu* commMenu = nullptr;                 // m_comm
  QAction* portSettingsAction = nullptr;     // m_portSet
  QAction* stopReconnectAction = nullptr;    // ActStopReconnect, shown only while waiting
  QAction* sendAction = nullptr;             // m_send
  QAction* resetAction = nullptr;            // m_resert
  QAction* selfTestAction = nullptr;         // m_checkSelf
  QAction* upgradeAction = nullptr;          // m_upgrade
  QAction* insertSohAction = nullptr;        // SOH1
  QAction* insertStxAction = nullptr;        // STX1
  QAction* insertCrAction = nullptr;         // CR1
  QMenu* editMenu = nullptr;                 // m_edit
  QAction* cutAction = nullptr;              // m_cut
  QAction* copyAction = nullptr;             // m_copy
  QAction* pasteAction = nullptr;            // m_paste
  QMenu* viewMenu = nullptr;                 // m_view
  QAction* showReceivePaneAction = nullptr;  // m_commonMode "显示接收栏"
  QAction* showStatusBarAction = nullptr;    // m_state "显示状态栏"
  QMenu* toolsMenu = nullptr;                // m_tools
  QAction* deviceConfigAction = nullptr;     // m_deviceSet
  QAction* downloadAction = nullptr;         // m_downFile
  QAction* versionAction = nullptr;          // m_version
  QAction* fontListAction = nullptr;         // m_queryFont
  QAction* graphicsListAction = nullptr;     // m_queryGraphics
  QAction* clearFontsAction = nullptr;       // m_clearFont
  QAction* sessionLogAction = nullptr;       // m_commLog "通讯日志..."
  QAction* optionsAction = nullptr;          // m_option "选项..."
  QAction* deviceTestAction = nullptr;       // Device "sss", never visible
  QMenu* helpMenu = nullptr;                 // m_helpMenu
  QAction* helpAction = nullptr;             // m_help
  QAction* aboutAction = nullptr;            // m_about

  void BuildMenus();
  void BuildCoolBar();
  void BuildSendPanel();
  void BuildReceivePanel();
  void BuildFindBar();
  void BuildStatusBar();
  void ConnectHandlers();
  void GroupPrinterActions();
  void FormCreate();

  // Status bar panel 0 shows the open link.
  void SetPortNameText(const QString& text);
  // The commands that read the printer's reply, and the receive pane's switches.
  void EnableReadingCommands(bool enabled, bool withHideButton);

  void ApplyHiddenLayout();
  void ApplyShownLayout();
  void FixClientHeight();

  // FormCloseQuery: asks, and on OK stops the workers and closes the link.
  bool FormCloseQuery();
  void CloseLinkByKind();
  // When the link's device went away (Link::DeviceLost) while it was open:
  // closes the link, starts waiting for the port to come back and says so in
  // one box; true when it did. Called after every action that failed on the
  // link and by the clock, which catches a loss the receive worker met.
  bool CloseLostLink();

  // Waiting for a lost port (main_form_reconnect.cpp). AwaitLostPort starts
  // after the link was closed: status panel 0 says the window waits for
  // name, the stop item shows, the receive worker rests and the looks begin.
  // A port dialog, the stop item and a reopen end it.
  void AwaitLostPort(const link::ReopenTarget& target, const QString& name);
  void StopAwaitingPort();
  // One look for the lost port; opens it when it is back.
  void TryReopenLostPort();
  // Whether the lost port may be back. A look that takes time (a network
  // printer's connect) runs on a thread of its own: a tick starts it, and a
  // later tick takes its answer.
  bool LostPortMayBeBack(const link::ReopenTarget& target);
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
  // Empties the receive pane and the note that its oldest text was dropped.
  void ClearReceivePane();
  void KeepReceivePaneWithinLimit();
  // One piece of received text into the pane, at the caret, within its limit.
  void ShowInReceivePane(const QString& text);

  // The label under the send editor for the 0-based page, in the interface's language.
  static QString PageLabelText(int page);
  void ShowPageMove(const PageMove& move);
  void ShowHexRefusal(HexCheck refusal, const char* groupTooLong, const char* illegal);
  void SavePage(bool saveAs);
  bool WriteFileReporting(const QString& path, const std::string& bytes);
  void ReportSendProblem(link::SendProblem problem);

  // Detaches the running session log from the link and closes it (main_form_session_log.cpp).
  void StopSessionLog();
  void ShowSessionLogState(const QString& path);

  // The one-click printer commands' steps (main_form_utility.cpp).
  bool LinkOpenFor(const char* caption);
  protocol::ExchangeResult ExchangeKeepingWindowAlive(const protocol::Exchange& exchange);
  void RunQuery(const char* caption, const protocol::Exchange& exchange, const char* prefix,
                const char* writeFailedText);

  // Shows a dialog hook's dialog, if any, with the link in use meanwhile.
  void RunDialog(const std::function<void()>& dialog);
  // Shows an OK box with the window title as caption.
  void ShowTitledMessage(const QString& text);
  void ShowMessage(const QString& caption, const QString& text);
  void Wait(int ms);

  link::LinkIo linkIo_;
  kestra::config::PrinterSession configSession_;
  qsizetype receivePaneLimit_ = kDefaultReceivePaneLimit;
  QActionGroup* printerActions_ = nullptr;
  SendPages pages_;
  std::unique_ptr<link::TerminalWorkers> workers_;
  std::unique_ptr<protocol::ProtocolLog> sessionLog_;
  ReceivePacer* receivePacer_ = nullptr;
  bool closeConfirmed_ = false;
  // The lost port waited for, and its name as the messages show it.
  std::optional<link::ReopenTarget> awaitedPort_;
  QString awaitedPortName_;
  std::future<bool> portLook_;
  int clientHeight_ = 0;
  // Above zero while the window's own code talks over the link (an exchange,
  // a dialog): the clock, which fires inside their waits, then leaves a lost
  // link to that code, which says it once when its call fails.
  int linkBusy_ = 0;
  struct LinkBusy {
    explicit LinkBusy(int& count) : count_(count) { ++count_; }
    ~LinkBusy() { --count_; }
    LinkBusy(const LinkBusy&) = delete;
    LinkBusy& operator=(const LinkBusy&) = delete;
    int& count_;
  };
};

}  // namespace kestra::ui::terminal
