// The port settings dialog: the one place where a link to the printer is
// opened. The user picks serial, parallel, one of the two USB modes or a
// network printer (a host and a TCP port), sets its parameters and presses
// OK; the dialog closes the current link, opens the new one (link/port_open.h
// does the opening) and closes on success.
//
// Showing the dialog restores the last choices while a link is open (and on
// the window's link, whose memory the user's settings fill at start, also
// while none is: link/port_open.h), and lists the USB devices. Listing API-mode devices needs them free, so showing
// the dialog closes an open API-mode link; Cancel (and the title-bar close
// box, and Esc) opens it again. The network printer last tried is offered
// again even when it could not be reached, so a mistyped address or a
// printer that was still starting is one correction away.
//
// The dialog does not reach into the main window. After each outcome it emits
// mainWindowUpdate with the status-bar text and what the window must enable
// or disable (LinkControls below); the window applies them as they come, in
// order, while the dialog may still be open.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "link/link.h"
#include "link/port_open.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kestra::ui::portset {

enum class LinkControls {
  // Only the status text changes.
  kUnchanged,
  // A serial, USB or network link opened: enable "显示接收栏", Bt_commmode, BT_rwMode,
  // btnQueryVersion, BtQurityWT, BtQurityZK and the menu items "查询字库",
  // "查询位图", "查询版本号".
  kSerialOrUsbOpened,
  // A parallel link opened; it cannot read, so: hide a shown receive pane (as
  // its menu toggle does), and disable "显示接收栏", BT_rwMode,
  // btnQueryVersion, BtQurityWT, BtQurityZK, "查询字库", "查询位图",
  // "查询版本号".
  kParallelOpened,
  // The link test failed (or the parallel open): disable BT_rwMode.
  kOpenFailed,
};

struct MainWindowUpdate {
  QString statusText;  // status panel 0
  LinkControls controls = LinkControls::kUnchanged;
};

class TSetPort : public QDialog {
  Q_OBJECT

 public:
  // Messages go through the prompter in force (ui/common/prompter.h). The
  // dialog opens and closes printerLink and shows what it holds.
  explicit TSetPort(link::Link& printerLink, QWidget* parent = nullptr);

  // The controls, by the names the handlers use.
  QRadioButton* serialRadio = nullptr;      // RbCom
  QRadioButton* parallelRadio = nullptr;    // RbLpt
  QRadioButton* usbApiRadio = nullptr;      // RbUSB
  QRadioButton* usbPrinterRadio = nullptr;  // RbUSB_PrinterMode
  QRadioButton* networkRadio = nullptr;     // RbNet
  QGroupBox* serialGroup = nullptr;         // GroupBox1
  QGroupBox* parallelGroup = nullptr;       // GroupBox2
  QGroupBox* usbGroup = nullptr;            // GroupBox3
  QGroupBox* networkGroup = nullptr;        // GbNet
  QComboBox* portNameList = nullptr;        // CbPortName
  QComboBox* baudList = nullptr;            // CbBaud
  QComboBox* dataBitsList = nullptr;        // CbDataBit
  QComboBox* stopBitsList = nullptr;        // CbStopBit
  QComboBox* parityList = nullptr;          // CbParity
  QComboBox* flowControlList = nullptr;     // CbFlowControl
  QComboBox* lptNameList = nullptr;         // CbLptName
  QComboBox* usbNameList = nullptr;         // CbUSBName
  QLineEdit* hostEdit = nullptr;            // EdHost
  QLineEdit* tcpPortEdit = nullptr;         // EdTcpPort
  QCheckBox* linkTestCheck = nullptr;       // CbTestSuccess
  QPushButton* okButton = nullptr;          // CbConnect
  QPushButton* cancelButton = nullptr;      // BitBtn2

 signals:
  void mainWindowUpdate(const kestra::ui::portset::MainWindowUpdate& update);

 public slots:
  // Cancel, Esc and the title-bar close box all end here.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private slots:
  void RbComClick();
  void RbLptClick();
  void RbUSBClick();
  void RbUSB_PrinterModeClick();
  void RbNetClick();
  void CbConnectClick();
  void FormShortCut();

 private:
  void buildControls();
  void FormShow();
  void checkRadioOfKind(int portKind);
  void enableForKind(int kind);
  // Steps of OK up to the point where the dialog would close; true on success.
  bool connectChosenLink();
  // The host and port as typed, or nothing after saying what is wrong with them.
  std::optional<link::NetworkAddress> typedNetworkAddress();
  // A network printer not reached: the box names it and says why.
  void reportNetworkFailure(const link::NetworkAddress& address, const link::OpenFailure& failure);
  link::Link& link_;
  void report(const QString& statusText, LinkControls controls);
  // A box under the dialog's caption, with no icon.
  void message(const QString& text);
  // An open that failed: the box and the status text, each followed by what
  // would let the user open the device when the system refused access.
  void reportOpenFailure(const QString& caption, const QString& text, bool informationIcon,
                         const QString& statusText);
};

}  // namespace kestra::ui::portset

Q_DECLARE_METATYPE(kestra::ui::portset::MainWindowUpdate)
