#include "ui/portset/set_port.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <initializer_list>
#include <string>

#include "link/link_state.h"
#include "link/port_open.h"
#include "link/usb_calls.h"
#include "ui/common/gui_wait.h"
#include "ui/common/help_launcher.h"
#include "ui/common/prompter.h"
#include "ui/portset/portset_texts.h"

namespace kestra::portset {
namespace {

using link::LinkState;
using link::OpenOutcome;

constexpr int kNoLinkBaudPosition = 4;  // "38400", what most of the printers ship with
constexpr int kComEntryCount = 8;

QString Q(const char* text) {
  return QString::fromUtf8(text);
}
QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

QComboBox* AddList(QWidget* parent, int x, int y, int width,
                   std::initializer_list<const char*> items, int selected) {
  auto* box = new QComboBox(parent);
  box->setGeometry(x, y, width, 20);
  for (const char* item : items) box->addItem(Q(item));
  box->setCurrentIndex(selected);
  return box;
}

void AddLabel(QWidget* parent, int x, int y, const char* text) {
  auto* label = new QLabel(Q(text), parent);
  label->setGeometry(x, y, 90, 20);
}

}  // namespace

TSetPort::TSetPort(QWidget* parent) : QDialog(parent) {
  qRegisterMetaType<MainWindowUpdate>();
  setWindowTitle(Q(texts::kCaption));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(627, 350);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(12);
  setFont(font);
  buildControls();
}

void TSetPort::buildControls() {
  auto* kinds = new QButtonGroup(this);
  const auto addRadio = [&](const char* text, int x, int y, int kind, void (TSetPort::*handler)()) {
    auto* radio = new QRadioButton(Q(text), this);
    radio->setGeometry(x, y, 75, 17);
    kinds->addButton(radio, kind);
    // A radio button checked from code runs its handler as a click does.
    connect(radio, &QRadioButton::toggled, this, [this, handler](bool checked) {
      if (checked) (this->*handler)();
    });
    return radio;
  };

  RbCom = addRadio(texts::kSerialRadio, 41, 20, link::kPortSerial, &TSetPort::RbComClick);
  GroupBox1 = new QGroupBox(Q(texts::kSerialGroup), this);
  GroupBox1->setGeometry(128, 8, 480, 142);
  AddLabel(GroupBox1, 16, 28, texts::kPortNameLabel);
  AddLabel(GroupBox1, 16, 64, texts::kBaudLabel);
  AddLabel(GroupBox1, 16, 100, texts::kDataBitsLabel);
  AddLabel(GroupBox1, 248, 28, texts::kStopBitsLabel);
  AddLabel(GroupBox1, 248, 64, texts::kParityLabel);
  AddLabel(GroupBox1, 248, 100, texts::kFlowLabel);

  CbPortName = new QComboBox(GroupBox1);
  CbPortName->setEditable(true);
  // A typed name is used as it stands; Enter must not add it to the list.
  CbPortName->setInsertPolicy(QComboBox::NoInsert);
  CbPortName->setGeometry(104, 28, 120, 20);
  for (int port = 1; port <= kComEntryCount; ++port) {
    CbPortName->addItem(QStringLiteral("COM%1").arg(port));
  }
  // The serial devices this system has, after the eight COM names.
  for (const std::string& path : link::ListSerialDevices()) CbPortName->addItem(Q(path));
  CbPortName->setCurrentIndex(0);
  CbBaud = AddList(GroupBox1, 104, 64, 120,
                   {"2400", "4800", "9600", "19200", "38400", "56000", "57600", "115200"}, 3);
  CbDataBit = AddList(GroupBox1, 104, 100, 120, {"7", "8"}, 1);
  CbStopBit = AddList(GroupBox1, 340, 28, 120, {"1", "2"}, 0);
  CbParity = AddList(GroupBox1, 340, 64, 120,
                     {texts::kParityOdd, texts::kParityEven, texts::kParityNone}, 2);
  CbFlowControl =
      AddList(GroupBox1, 340, 100, 120, {texts::kFlowHardware, texts::kFlowSoftware}, 0);

  RbLpt = addRadio(texts::kParallelRadio, 41, 176, link::kPortParallel, &TSetPort::RbLptClick);
  GroupBox2 = new QGroupBox(Q(texts::kParallelGroup), this);
  GroupBox2->setGeometry(128, 158, 480, 56);
  AddLabel(GroupBox2, 16, 24, texts::kLptNameLabel);
  CbLptName = AddList(GroupBox2, 104, 24, 120, {"LPT1", "LPT2"}, 0);

  CbTestSuccess = new QCheckBox(Q(texts::kLinkTest), this);
  CbTestSuccess->setGeometry(41, 226, 160, 17);
  CbTestSuccess->setChecked(true);

  RbUSB = addRadio(texts::kUsbRadio, 41, 263, link::kPortUsbApi, &TSetPort::RbUSBClick);
  RbUSB->setEnabled(false);
  // Printer-class mode sits just below API mode; only one of the two is ever
  // offered, so the hidden one takes no room.
  RbUSB_PrinterMode =
      addRadio(texts::kUsbRadio, 41, 274, link::kPortUsbPrinter, &TSetPort::RbUSB_PrinterModeClick);
  RbUSB_PrinterMode->setEnabled(false);
  RbUSB_PrinterMode->setVisible(false);
  GroupBox3 = new QGroupBox(Q(texts::kUsbGroup), this);
  GroupBox3->setGeometry(128, 246, 480, 56);
  AddLabel(GroupBox3, 16, 24, texts::kUsbNameLabel);
  CbUSBName = new QComboBox(GroupBox3);
  CbUSBName->setGeometry(104, 24, 120, 20);
  CbUSBName->setEnabled(false);

  CbConnect = new QPushButton(Q(texts::kOk), this);
  CbConnect->setGeometry(436, 314, 80, 26);
  CbConnect->setDefault(true);
  CbConnect->setAutoDefault(true);
  connect(CbConnect, &QPushButton::clicked, this, &TSetPort::CbConnectClick);
  BitBtn2 = new QPushButton(Q(texts::kCancel), this);
  BitBtn2->setGeometry(528, 314, 80, 26);
  BitBtn2->setAutoDefault(false);
  connect(BitBtn2, &QPushButton::clicked, this, &TSetPort::reject);

  {
    // Checked at design: the handler runs only when the user (or FormShow) chooses.
    const QSignalBlocker quiet(RbCom);
    RbCom->setChecked(true);
  }

  const auto name = [](QObject* object, const char* objectName) {
    object->setObjectName(QString::fromLatin1(objectName));
  };
  name(RbCom, "RbCom");
  name(RbLpt, "RbLpt");
  name(RbUSB, "RbUSB");
  name(RbUSB_PrinterMode, "RbUSB_PrinterMode");
  name(CbPortName, "CbPortName");
  name(CbBaud, "CbBaud");
  name(CbDataBit, "CbDataBit");
  name(CbStopBit, "CbStopBit");
  name(CbParity, "CbParity");
  name(CbFlowControl, "CbFlowControl");
  name(CbLptName, "CbLptName");
  name(CbUSBName, "CbUSBName");
  name(CbTestSuccess, "CbTestSuccess");
  name(CbConnect, "CbConnect");
  name(BitBtn2, "BitBtn2");
}

void TSetPort::enableForKind(int kind) {
  LinkState().PendingPortKind = kind;
  const bool serial = kind == link::kPortSerial;
  for (QWidget* control : std::initializer_list<QWidget*>{
           CbPortName, CbBaud, CbDataBit, CbFlowControl, CbParity, CbStopBit, CbTestSuccess}) {
    control->setEnabled(serial);
  }
  CbLptName->setEnabled(kind == link::kPortParallel);
  CbUSBName->setEnabled(kind == link::kPortUsbApi || kind == link::kPortUsbPrinter);
  CbConnect->setEnabled(true);
}

void TSetPort::RbComClick() {
  enableForKind(link::kPortSerial);
}
void TSetPort::RbLptClick() {
  enableForKind(link::kPortParallel);
}
void TSetPort::RbUSBClick() {
  enableForKind(link::kPortUsbApi);
}
void TSetPort::RbUSB_PrinterModeClick() {
  enableForKind(link::kPortUsbPrinter);
}

void TSetPort::checkRadioOfKind(int portKind) {
  switch (portKind) {
    case link::kPortParallel:
      RbLpt->setChecked(true);
      RbLptClick();
      break;
    case link::kPortUsbApi:
      RbUSB->setChecked(true);
      RbUSBClick();
      break;
    case link::kPortUsbPrinter:
      RbUSB_PrinterMode->setChecked(true);
      RbUSB_PrinterModeClick();
      break;
    default:
      RbCom->setChecked(true);
      RbComClick();
      break;
  }
}

void TSetPort::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TSetPort::FormShow() {
  const link::LinkStateRecord& state = LinkState();
  const int portKind = state.PortKind;
  const bool usbKind = portKind == link::kPortUsbApi || portKind == link::kPortUsbPrinter;

  CbLptName->setEnabled(false);
  if (state.PortOpen) {
    CbPortName->setEditText(state.SerialPortName.empty() ? QStringLiteral("COM1")
                                                         : Q(state.SerialPortName));
    const link::RememberedChoices last = link::LastChoices();
    CbBaud->setCurrentIndex(last.baud);
    CbDataBit->setCurrentIndex(last.dataBits);
    CbStopBit->setCurrentIndex(last.stopBits);
    CbFlowControl->setCurrentIndex(last.flow);
    CbParity->setCurrentIndex(last.parity);
    CbLptName->setCurrentIndex(last.lpt);
    CbUSBName->setCurrentIndex(last.usb);
    checkRadioOfKind(portKind);
    CbTestSuccess->setChecked(last.verifyOnOpen);
  } else {
    CbBaud->setCurrentIndex(kNoLinkBaudPosition);
  }

  // An open API-mode link is closed for the listing; printer-class printers
  // are listed only when no API-mode device answers.
  const link::UsbListing usb = link::ListUsbEntries();
  CbUSBName->clear();
  for (const std::string& entry : usb.entries) CbUSBName->addItem(Q(entry));
  if (!usb.entries.empty() && !usb.printerClassMode) {
    CbUSBName->setCurrentIndex(0);
    // The remembered USB position is not applied here: the first device stays chosen.
    RbUSB->setVisible(true);
    RbUSB->setEnabled(true);
    if (usbKind) RbUSB->setChecked(true);
    return;
  }

  RbUSB->setVisible(false);
  RbUSB->setEnabled(false);
  if (usb.printerClassMode) {
    RbUSB_PrinterMode->setVisible(true);
    RbUSB_PrinterMode->setEnabled(true);
    if (usbKind) RbUSB_PrinterMode->setChecked(true);
  } else {
    RbUSB_PrinterMode->setVisible(false);
    RbUSB_PrinterMode->setEnabled(false);
    RbUSB->setVisible(true);
    if (portKind == link::kPortUsbApi) RbUSB->setChecked(true);
    if (portKind == link::kPortUsbPrinter) {
      // Checking printer-class mode unchecks API mode: the two are one group.
      RbUSB->setVisible(false);
      RbUSB_PrinterMode->setChecked(true);
      RbUSB_PrinterMode->setVisible(true);
    }
    CbUSBName->setEnabled(false);
  }
  const int lastUsb = state.LastUsbIndex;
  CbUSBName->setCurrentIndex(lastUsb == -1 ? 0 : lastUsb);
}

void TSetPort::CbConnectClick() {
  if (connectChosenLink()) accept();
}

bool TSetPort::connectChosenLink() {
  link::LinkStateRecord& state = LinkState();
  const int pending = RbCom->group()->checkedId() < 0 ? 0 : RbCom->group()->checkedId();
  state.PendingPortKind = pending;
  CbConnect->setEnabled(false);
  ui::RunWhileWaiting(link::CloseCurrentLink);

  const std::string portName = CbPortName->currentText().toStdString();
  const link::SerialListPositions positions{CbBaud->currentIndex(), CbDataBit->currentIndex(),
                                            CbStopBit->currentIndex(), CbParity->currentIndex(),
                                            CbFlowControl->currentIndex()};
  const bool runLinkTest = CbTestSuccess->isChecked();
  const std::string lptName = CbLptName->currentText().toStdString();
  const std::string usbEntry = CbUSBName->currentText().toStdString();
  const int usbPosition = CbUSBName->currentIndex();
  // The link test alone takes over a second: the window keeps painting
  // meanwhile but takes no input.
  const OpenOutcome outcome = ui::RunWhileWaitingFor([&] {
    switch (pending) {
      case link::kPortSerial:
        return link::OpenSerialLink(portName, positions, runLinkTest);
      case link::kPortParallel:
        return link::OpenParallelLink(lptName);
      case link::kPortUsbApi:
        return link::OpenUsbApiLink(usbEntry);
      default:
        return link::OpenUsbPrinterLink(usbEntry, usbPosition);
    }
  });

  switch (outcome) {
    case OpenOutcome::kBadPortName:
      message(texts::kCaption, texts::kBadPortName, false);
      break;
    case OpenOutcome::kSerialNotOpened:
      message(texts::kCaption, texts::kSerialNotOpened, false);
      report(Q(texts::kStatusEarlyFailure), LinkControls::kUnchanged);
      break;
    case OpenOutcome::kUsbApiNotOpened:
      message(texts::kUsbApiCaption, texts::kUsbApiNotOpened, true);
      report(Q(texts::kStatusUsbApiFailure), LinkControls::kUnchanged);
      break;
    case OpenOutcome::kUsbPrinterNotOpened:
      message(texts::kCaption, texts::kUsbPrinterNotOpened, true);
      report(Q(texts::kStatusEarlyFailure), LinkControls::kUnchanged);
      break;
    case OpenOutcome::kNoUsbDevice:
      break;
    case OpenOutcome::kNotConnected:
      message(texts::kCaption, texts::kNotConnected, false);
      report(Q(texts::kStatusOpenedPrefix), LinkControls::kOpenFailed);
      state.PortOpen = false;
      break;
    case OpenOutcome::kOpened:
      switch (state.PortKind) {
        case link::kPortSerial:
          report(Q(texts::kStatusOpenedPrefix) + Q(state.SerialPortName),
                 LinkControls::kSerialOrUsbOpened);
          break;
        case link::kPortParallel:
          report(Q(texts::kStatusOpenedPrefix) + Q(state.LinkName), LinkControls::kParallelOpened);
          break;
        case link::kPortUsbApi:
          report(Q(texts::kStatusOpenedPrefix) + Q(state.LinkName),
                 LinkControls::kSerialOrUsbOpened);
          break;
        default:
          report(Q(texts::kStatusPrinterClassPrefix) + Q(state.LinkName),
                 LinkControls::kSerialOrUsbOpened);
          break;
      }
      break;
  }

  // The choices are kept only when the link was tried to the end.
  if (outcome == OpenOutcome::kOpened || outcome == OpenOutcome::kNotConnected) {
    link::RememberChoices({CbBaud->currentIndex(), CbDataBit->currentIndex(),
                           CbStopBit->currentIndex(), CbFlowControl->currentIndex(),
                           CbParity->currentIndex(), CbLptName->currentIndex(),
                           CbUSBName->currentIndex(), CbTestSuccess->isChecked()});
  }
  CbConnect->setEnabled(true);
  return outcome == OpenOutcome::kOpened;
}

void TSetPort::reject() {
  // Showing the dialog closed an open USB API-mode link to list the devices;
  // leaving it without a new choice opens the USB link again.
  const link::LinkStateRecord& state = LinkState();
  if (state.PortOpen && state.PortKind == link::kPortUsbApi) {
    RbUSB->setChecked(true);
    // Listing selected the first device found; with two printers attached that
    // would quietly swap the technician's printer for another. Reopen the one
    // that was open while it is still listed.
    const int wasOpen = CbUSBName->findText(QString::fromStdString(state.UsbDeviceName));
    if (wasOpen >= 0) CbUSBName->setCurrentIndex(wasOpen);
    connectChosenLink();
  } else if (state.PortOpen && state.PortKind == link::kPortUsbPrinter) {
    RbUSB_PrinterMode->setChecked(true);
    connectChosenLink();
  }
  QDialog::reject();
}

void TSetPort::keyPressEvent(QKeyEvent* event) {
  // No control of the dialog takes F1, so it reaches the dialog from any of them.
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    FormShortCut();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TSetPort::FormShortCut() {
  ui::OpenHelpFile();
}

void TSetPort::report(const QString& statusText, LinkControls controls) {
  emit mainWindowUpdate(MainWindowUpdate{statusText, controls});
}

void TSetPort::message(const char* caption, const char* text, bool informationIcon) {
  ui::ActivePrompter().ShowMessage(
      Q(caption), Q(text), informationIcon ? ui::PromptIcon::Information : ui::PromptIcon::None);
}

}  // namespace kestra::portset
