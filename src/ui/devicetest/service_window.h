// The device test dialog, TTestDevice: a small service window for printers
// that keep amount counters and a device number. Each button runs one short
// exchange over the open link and shows what came back: authenticate the
// device, query and clear its amounts, print the test label in a number of
// copies, read and write its twelve-digit number, query its firmware.
//
// The printer work is protocol/device_service.h; this class only words it. The
// exchanges run on the channel it is given: the main window's, whose waits
// keep the window painting and take no input until the exchange ends. The
// dialog keeps nothing between presses and disables no button: every exchange
// can be repeated at once. Messages go through the prompter in force.
#pragma once

#include <QDialog>
#include <string>

#include "protocol/device_auth_settings.h"
#include "protocol/exchange.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace kestra::ui::devicetest {

class UpDownControl;

class TTestDevice : public QDialog {
  Q_OBJECT

 public:
  explicit TTestDevice(protocol::ExchangeChannel channel, QWidget* parent = nullptr,
                       protocol::DeviceAuthSettings auth = protocol::LoadDeviceAuthSettings());

  // The four frames, top to bottom.
  QGroupBox* authFrame = nullptr;
  QGroupBox* amountFrame = nullptr;
  QGroupBox* printFrame = nullptr;
  QGroupBox* queryFrame = nullptr;

  QPushButton* authenticateButton = nullptr;   // DeviceOK
  QLineEdit* authResultEdit = nullptr;         // DeviceEdit
  QPushButton* queryAmountButton = nullptr;    // QueryMoney
  QPushButton* clearAmountButton = nullptr;    // ClearMoney
  QTextEdit* amountMemo = nullptr;             // MemoMoney
  QPushButton* printButton = nullptr;          // PrintDevice
  QLineEdit* copiesEdit = nullptr;             // PrintpageEdit
  UpDownControl* copiesUpDown = nullptr;       // printupdown
  QPushButton* readNumberButton = nullptr;     // ReadDevice
  QPushButton* writeNumberButton = nullptr;    // WriteDevice
  QPushButton* queryFirmwareButton = nullptr;  // QueryFirmVerison
  QLineEdit* deviceNumberEdit = nullptr;       // ReadDeviceEdit
  QLineEdit* firmwareEdit = nullptr;           // FirmEdit

 public slots:
  void DeviceOKClick();
  void QueryMoneyClick();
  void ClearMoneyClick();
  void PrintDeviceClick();
  void ReadDeviceClick();
  void WriteDeviceClick();
  void QueryFirmVerisonClick();

 private:
  void BuildAuthFrame();
  void BuildAmountFrame();
  void BuildPrintFrame();
  void BuildQueryFrame();

  // A three-byte query whose reply replaces what show last showed.
  template <typename Show>
  void RunQuery(const std::string& command, const char* caption, Show show);
  void ShowTitled(const char* caption, const char* text);
  void ShowPlain(const char* text);

  protocol::ExchangeChannel channel_;
  protocol::DeviceAuthSettings auth_;
};

}  // namespace kestra::ui::devicetest
