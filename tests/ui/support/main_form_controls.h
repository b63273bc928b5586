// The main window's controls as a test reaches them: each found by the
// objectName the window gives it (findChild), under the member name the
// window uses for it. A test drives a handler through the action or button it
// is connected to, as a user would; a control that cannot be found fails the
// test that asks for the window's controls.
#pragma once

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;

namespace kestra::ui::terminal {
class ChunkedTextEdit;
}

namespace kestra::ui::testing {

struct MainFormControls {
  explicit MainFormControls(QMainWindow& form);

  // Emits the clock's timeout, as the running timer does once a second.
  void TickClock() const;

  QFrame* commandBars = nullptr;                         // CoolBar1
  QToolBar* printerCommandBar = nullptr;                 // ToolBar3
  QToolButton* resetButton = nullptr;                    // btnResert
  QToolButton* selfTestButton = nullptr;                 // btnCheckSelf
  QToolButton* versionButton = nullptr;                  // btnQueryVersion
  QToolButton* fontListButton = nullptr;                 // BtQurityZK
  QToolButton* graphicsListButton = nullptr;             // BtQurityWT
  QToolBar* imageToolBar = nullptr;                      // ToolBar1
  QAction* previousPageTool = nullptr;                   // Tb_previous
  QAction* nextPageTool = nullptr;                       // Tb_next
  QAction* openPageTool = nullptr;                       // Tb_open
  QAction* savePageTool = nullptr;                       // Tb_Save
  QAction* portSettingsTool = nullptr;                   // Tb_PortSet
  QAction* sendTool = nullptr;                           // Tb_Send
  QAction* deviceConfigTool = nullptr;                   // Tb_SetEEp
  QAction* downloadTool = nullptr;                       // TbDownLoad
  QAction* hideReceivePaneTool = nullptr;                // Bt_commmode
  QAction* showReceivePaneTool = nullptr;                // BT_rwMode
  QFrame* sendPanel = nullptr;                           // Panel1
  QLabel* sendAreaLabel = nullptr;                       // Label1
  QCheckBox* sendHexViewCheck = nullptr;                 // Cb_ShowHex
  terminal::ChunkedTextEdit* sendEditor = nullptr;       // MemoSend
  QLabel* controlCharsLabel = nullptr;                   // Label3
  QPushButton* sohButton = nullptr;                      // BtSOH
  QPushButton* stxButton = nullptr;                      // BtSTX
  QPushButton* crButton = nullptr;                       // BtCR
  QLabel* pageNumberLabel = nullptr;                     // showPage
  QFrame* receivePanel = nullptr;                        // Panel2
  QLabel* receiveAreaLabel = nullptr;                    // Label2
  QCheckBox* receiveHexViewCheck = nullptr;              // Cb_ShowHex1
  terminal::ChunkedTextEdit* receiveEditor = nullptr;    // MemoRecive
  QPushButton* clearReceivedButton = nullptr;            // Button9
  QPushButton* saveReceivedButton = nullptr;             // B_ReceiveSave
  QWidget* findBar = nullptr;                            // FindBar
  QLineEdit* findEdit = nullptr;                         // EdFind
  QPushButton* findPreviousButton = nullptr;             // BtFindPrev
  QPushButton* findNextButton = nullptr;                 // BtFindNext
  QLabel* findCountLabel = nullptr;                      // LbFindCount
  QToolButton* findCloseButton = nullptr;                // BtFindClose
  QAction* findAction = nullptr;                         // ActFind, Ctrl+F
  QAction* findNextAction = nullptr;                     // ActFindNext, F3
  QAction* findPreviousAction = nullptr;                 // ActFindPrev, Shift+F3
  QStatusBar* MainStatusBar = nullptr;                   // MainStatusBar
  QLabel* StatusPanel[3] = {nullptr, nullptr, nullptr};  // StatusPanel0..2
  QLabel* sessionLogPanel = nullptr;                     // StatusPanelLog
  QTimer* clockTimer = nullptr;                          // Timer1
  QTimer* reconnectTimer = nullptr;                      // ReconnectTimer
  QMenu* fileMenu = nullptr;                             // m_file
  QAction* previousPageAction = nullptr;                 // N5 "前一页"
  QAction* nextPageAction = nullptr;                     // m_new "后一页"
  QAction* openPageAction = nullptr;                     // m_open
  QAction* savePageAction = nullptr;                     // m_save
  QAction* savePageAsAction = nullptr;                   // m_saveAs
  QAction* exitAction = nullptr;                         // m_exit
  QMenu* commMenu = nullptr;                             // m_comm
  QAction* portSettingsAction = nullptr;                 // m_portSet
  QAction* stopReconnectAction = nullptr;                // ActStopReconnect
  QAction* sendAction = nullptr;                         // m_send
  QAction* resetAction = nullptr;                        // m_resert
  QAction* selfTestAction = nullptr;                     // m_checkSelf
  QAction* upgradeAction = nullptr;                      // m_upgrade
  QAction* insertSohAction = nullptr;                    // SOH1
  QAction* insertStxAction = nullptr;                    // STX1
  QAction* insertCrAction = nullptr;                     // CR1
  QMenu* editMenu = nullptr;                             // m_edit
  QAction* cutAction = nullptr;                          // m_cut
  QAction* copyAction = nullptr;                         // m_copy
  QAction* pasteAction = nullptr;                        // m_paste
  QMenu* viewMenu = nullptr;                             // m_view
  QAction* showReceivePaneAction = nullptr;              // m_commonMode "显示接收栏"
  QAction* showStatusBarAction = nullptr;                // m_state "显示状态栏"
  QMenu* toolsMenu = nullptr;                            // m_tools
  QAction* deviceConfigAction = nullptr;                 // m_deviceSet
  QAction* downloadAction = nullptr;                     // m_downFile
  QAction* versionAction = nullptr;                      // m_version
  QAction* fontListAction = nullptr;                     // m_queryFont
  QAction* graphicsListAction = nullptr;                 // m_queryGraphics
  QAction* clearFontsAction = nullptr;                   // m_clearFont
  QAction* sessionLogAction = nullptr;                   // m_commLog "通讯日志..."
  QAction* optionsAction = nullptr;                      // m_option "选项..."
  QAction* deviceTestAction = nullptr;                   // Device "sss", never visible
  QMenu* helpMenu = nullptr;                             // m_helpMenu
  QAction* helpAction = nullptr;                         // m_help
  QAction* aboutAction = nullptr;                        // m_about
};

// The controls of a main window, found afresh (cheap enough for a test).
MainFormControls Controls(QMainWindow& form);

}  // namespace kestra::ui::testing
