#include "ui/portset/set_port.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <initializer_list>
#include <string>

#include "link/access_refusal.h"
#include "link/link.h"
#include "link/port_open.h"
#include "link/usb_calls.h"
#include "ui/common/gui_wait.h"
#include "ui/common/help_launcher.h"
#include "ui/common/port_shown_name.h"
#include "ui/common/prompter.h"
#include "ui/common/translate.h"
#include "ui/portset/portset_texts.h"

namespace kestra::ui::portset {
namespace {

using link::OpenFailureKind;

constexpr int kNoLinkBaudPosition = 4;  // "38400", what most of the printers ship with
constexpr int kComEntryCount = 8;
// The network row sits below the USB row; everything under it moves down by
// one row of the dialog's grid (a 56-pixel group and the 8-pixel gap above it).
constexpr int kNetworkRowHeight = 64;
constexpr int kDialogWidth = 627;
constexpr int kDialogHeight = 350 + kNetworkRowHeight;
constexpr int kButtonsTop = 314 + kNetworkRowHeight;

QString Q(const char* text) {
  return QString::fromUtf8(text);
}
QString Q(const std::string& text) {
  return QString::fromStdString(text);
}
// One of the dialog's own texts (portset_texts.h) in the interface's language.
QString T(const char* text) {
  return ui::Tr("PortSet", text);
}

QComboBox* AddList(QWidget* parent, int x, int y, int width, const QStringList& items,
                   int selected) {
  auto* box = new QComboBox(parent);
  box->setGeometry(x, y, width, 20);
  box->addItems(items);
  box->setCurrentIndex(selected);
  return box;
}

QComboBox* AddList(QWidget* parent, int x, int y, int width,
                   std::initializer_list<const char*> items, int selected) {
  QStringList texts;
  for (const char* item : items) texts << T(item);
  return AddList(parent, x, y, width, texts, selected);
}

QStringList BaudItems() {
  QStringList items;
  for (std::int32_t rate : link::kBaudRates) items << QString::number(rate);
  return items;
}

void AddLabel(QWidget* parent, int x, int y, const char* text) {
  auto* label = new QLabel(T(text), parent);
  label->setGeometry(x, y, 90, 20);
}

}  // namespace

TSetPort::TSetPort(link::Link& printerLink, QWidget* parent) : QDialog(parent), link_(printerLink) {
  qRegisterMetaType<MainWindowUpdate>();
  setWindowTitle(T(texts::kCaption));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(kDialogWidth, kDialogHeight);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(12);
  setFont(font);
  buildControls();
}

void TSetPort::buildControls() {
  auto* kinds = new QButtonGroup(this);
  const auto addRadio = [&](const char* text, int x, int y, int kind, void (TSetPort::*handler)()) {
    auto* radio = new QRadioButton(T(text), this);
    radio->setGeometry(x, y, 75, 17);
    kinds->addButton(radio, kind);
    // A radio button checked from code runs its handler as a click does.
    connect(radio, &QRadioButton::toggled, this, [this, handler](bool checked) {
      if (checked) (this->*handler)();
    });
    return radio;
  };

  serialRadio = addRadio(texts::kSerialRadio, 41, 20, link::kPortSerial, &TSetPort::RbComClick);
  serialGroup = new QGroupBox(T(texts::kSerialGroup), this);
  serialGroup->setGeometry(128, 8, 480, 142);
  AddLabel(serialGroup, 16, 28, texts::kPortNameLabel);
  AddLabel(serialGroup, 16, 64, texts::kBaudLabel);
  AddLabel(serialGroup, 16, 100, texts::kDataBitsLabel);
  AddLabel(serialGroup, 248, 28, texts::kStopBitsLabel);
  AddLabel(serialGroup, 248, 64, texts::kParityLabel);
  AddLabel(serialGroup, 248, 100, texts::kFlowLabel);

  portNameList = new QComboBox(serialGroup);
  portNameList->setEditable(true);
  // A typed name is used as it stands; Enter must not add it to the list.
  portNameList->setInsertPolicy(QComboBox::NoInsert);
  portNameList->setGeometry(104, 28, 120, 20);
  for (int port = 1; port <= kComEntryCount; ++port) {
    portNameList->addItem(QStringLiteral("COM%1").arg(port));
  }
  // The serial devices this system has, after the eight COM names.
  for (const std::string& path : link::ListSerialDevices()) portNameList->addItem(Q(path));
  portNameList->setCurrentIndex(0);
  baudList = AddList(serialGroup, 104, 64, 120, BaudItems(), 3);
  dataBitsList = AddList(serialGroup, 104, 100, 120, {"7", "8"}, 1);
  stopBitsList = AddList(serialGroup, 340, 28, 120, {"1", "2"}, 0);
  parityList = AddList(serialGroup, 340, 64, 120,
                       {texts::kParityOdd, texts::kParityEven, texts::kParityNone}, 2);
  flowControlList =
      AddList(serialGroup, 340, 100, 120, {texts::kFlowHardware, texts::kFlowSoftware}, 0);

  parallelRadio =
      addRadio(texts::kParallelRadio, 41, 176, link::kPortParallel, &TSetPort::RbLptClick);
  parallelGroup = new QGroupBox(T(texts::kParallelGroup), this);
  parallelGroup->setGeometry(128, 158, 480, 56);
  AddLabel(parallelGroup, 16, 24, texts::kLptNameLabel);
  lptNameList = AddList(parallelGroup, 104, 24, 120, {"LPT1", "LPT2"}, 0);

  linkTestCheck = new QCheckBox(T(texts::kLinkTest), this);
  linkTestCheck->setGeometry(41, 226, 160, 17);
  linkTestCheck->setChecked(true);

  usbApiRadio = addRadio(texts::kUsbRadio, 41, 263, link::kPortUsbApi, &TSetPort::RbUSBClick);
  usbApiRadio->setEnabled(false);
  // Printer-class mode sits just below API mode; only one of the two is ever
  // offered, so the hidden one takes no room.
  usbPrinterRadio =
      addRadio(texts::kUsbRadio, 41, 274, link::kPortUsbPrinter, &TSetPort::RbUSB_PrinterModeClick);
  usbPrinterRadio->setEnabled(false);
  usbPrinterRadio->setVisible(false);
  usbGroup = new QGroupBox(T(texts::kUsbGroup), this);
  usbGroup->setGeometry(128, 246, 480, 56);
  AddLabel(usbGroup, 16, 24, texts::kUsbNameLabel);
  usbNameList = new QComboBox(usbGroup);
  usbNameList->setGeometry(104, 24, 120, 20);
  usbNameList->setEnabled(false);

  networkRadio = addRadio(texts::kNetworkRadio, 41, 327, link::kPortNetwork, &TSetPort::RbNetClick);
  networkGroup = new QGroupBox(T(texts::kNetworkGroup), this);
  networkGroup->setGeometry(128, 310, 480, 56);
  AddLabel(networkGroup, 16, 24, texts::kHostLabel);
  AddLabel(networkGroup, 248, 24, texts::kTcpPortLabel);
  // Wider than the lists: host names run longer than port names.
  hostEdit = new QLineEdit(networkGroup);
  hostEdit->setGeometry(104, 24, 136, 20);
  hostEdit->setEnabled(false);
  tcpPortEdit = new QLineEdit(QString::number(link::kRawPrintPort), networkGroup);
  tcpPortEdit->setGeometry(340, 24, 120, 20);
  tcpPortEdit->setEnabled(false);

  okButton = new QPushButton(T(texts::kOk), this);
  okButton->setGeometry(436, kButtonsTop, 80, 26);
  okButton->setDefault(true);
  okButton->setAutoDefault(true);
  connect(okButton, &QPushButton::clicked, this, &TSetPort::CbConnectClick);
  cancelButton = new QPushButton(T(texts::kCancel), this);
  cancelButton->setGeometry(528, kButtonsTop, 80, 26);
  cancelButton->setAutoDefault(false);
  connect(cancelButton, &QPushButton::clicked, this, &TSetPort::reject);

  {
    // Checked at design: the handler runs only when the user (or FormShow) chooses.
    const QSignalBlocker quiet(serialRadio);
    serialRadio->setChecked(true);
  }

  const auto name = [](QObject* object, const char* objectName) {
    object->setObjectName(QString::fromLatin1(objectName));
  };
  name(serialRadio, "RbCom");
  name(parallelRadio, "RbLpt");
  name(usbApiRadio, "RbUSB");
  name(usbPrinterRadio, "RbUSB_PrinterMode");
  name(networkRadio, "RbNet");
  name(networkGroup, "GbNet");
  name(hostEdit, "EdHost");
  name(tcpPortEdit, "EdTcpPort");
  name(portNameList, "CbPortName");
  name(baudList, "CbBaud");
  name(dataBitsList, "CbDataBit");
  name(stopBitsList, "CbStopBit");
  name(parityList, "CbParity");
  name(flowControlList, "CbFlowControl");
  name(lptNameList, "CbLptName");
  name(usbNameList, "CbUSBName");
  name(linkTestCheck, "CbTestSuccess");
  name(okButton, "CbConnect");
  name(cancelButton, "BitBtn2");
}

void TSetPort::enableForKind(int kind) {
  link_.SetPendingKind(kind);
  const bool serial = kind == link::kPortSerial;
  for (QWidget* control : std::initializer_list<QWidget*>{
           portNameList, baudList, dataBitsList, flowControlList, parityList, stopBitsList}) {
    control->setEnabled(serial);
  }
  // A network printer answers the link test on its connection as on its
  // serial port.
  linkTestCheck->setEnabled(link::CarriesLikeSerial(kind));
  lptNameList->setEnabled(kind == link::kPortParallel);
  usbNameList->setEnabled(kind == link::kPortUsbApi || kind == link::kPortUsbPrinter);
  hostEdit->setEnabled(kind == link::kPortNetwork);
  tcpPortEdit->setEnabled(kind == link::kPortNetwork);
  okButton->setEnabled(true);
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
void TSetPort::RbNetClick() {
  enableForKind(link::kPortNetwork);
}

void TSetPort::checkRadioOfKind(int portKind) {
  switch (portKind) {
    case link::kPortParallel:
      parallelRadio->setChecked(true);
      RbLptClick();
      break;
    case link::kPortUsbApi:
      usbApiRadio->setChecked(true);
      RbUSBClick();
      break;
    case link::kPortUsbPrinter:
      usbPrinterRadio->setChecked(true);
      RbUSB_PrinterModeClick();
      break;
    case link::kPortNetwork:
      networkRadio->setChecked(true);
      RbNetClick();
      break;
    default:
      serialRadio->setChecked(true);
      RbComClick();
      break;
  }
}

void TSetPort::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TSetPort::FormShow() {
  const link::LinkStatus state = link_.Status();
  // With no link open the window's link may offer its last choice (the
  // technician's printer of yesterday, from the user's settings).
  const std::optional<link::RememberedChoices> offered =
      state.open ? std::nullopt : link::ChoicesOfferedWhileClosed(link_);
  const int portKind = offered ? offered->kind : state.kind;
  const bool usbKind = portKind == link::kPortUsbApi || portKind == link::kPortUsbPrinter;

  lptNameList->setEnabled(false);
  // The network printer last tried, reached or not, fills its fields whatever
  // kind is chosen now, ready for the next time the technician turns to it.
  if (!state.networkHost.empty()) {
    hostEdit->setText(Q(state.networkHost));
    tcpPortEdit->setText(QString::number(state.networkPort));
  }
  if (state.open) {
    portNameList->setEditText(state.serialPortName.empty() ? QStringLiteral("COM1")
                                                           : Q(state.serialPortName));
    const link::RememberedChoices last = link::LastChoices(link_);
    baudList->setCurrentIndex(last.baud);
    dataBitsList->setCurrentIndex(last.dataBits);
    stopBitsList->setCurrentIndex(last.stopBits);
    flowControlList->setCurrentIndex(last.flow);
    parityList->setCurrentIndex(last.parity);
    lptNameList->setCurrentIndex(last.lpt);
    usbNameList->setCurrentIndex(last.usb);
    checkRadioOfKind(portKind);
    linkTestCheck->setChecked(last.verifyOnOpen);
  } else if (offered) {
    if (!offered->portName.empty()) portNameList->setEditText(Q(offered->portName));
    baudList->setCurrentIndex(offered->baud);
    dataBitsList->setCurrentIndex(offered->dataBits);
    stopBitsList->setCurrentIndex(offered->stopBits);
    flowControlList->setCurrentIndex(offered->flow);
    parityList->setCurrentIndex(offered->parity);
    lptNameList->setCurrentIndex(offered->lpt);
    // A USB printer is chosen below, and only when the listing finds one:
    // the devices are numbered afresh on every start.
    if (!usbKind) checkRadioOfKind(portKind);
    linkTestCheck->setChecked(link::LinkTestPreset(link_));
  } else {
    baudList->setCurrentIndex(kNoLinkBaudPosition);
    // A network printer that could not be reached, or whose connection
    // dropped, is most often tried again at once: offer it chosen.
    if (portKind == link::kPortNetwork) checkRadioOfKind(portKind);
    linkTestCheck->setChecked(link::LinkTestPreset(link_));
  }

  // An open API-mode link is closed for the listing; printer-class printers
  // are listed only when no API-mode device answers.
  const link::UsbListing usb = link::ListUsbEntries(link_);
  usbNameList->clear();
  for (const std::string& entry : usb.entries) usbNameList->addItem(Q(entry));
  if (!usb.entries.empty() && !usb.printerClassMode) {
    usbNameList->setCurrentIndex(0);
    // The remembered USB position is not applied here: the first device stays chosen.
    usbApiRadio->setVisible(true);
    usbApiRadio->setEnabled(true);
    if (usbKind) usbApiRadio->setChecked(true);
    return;
  }

  usbApiRadio->setVisible(false);
  usbApiRadio->setEnabled(false);
  if (usb.printerClassMode) {
    usbPrinterRadio->setVisible(true);
    usbPrinterRadio->setEnabled(true);
    if (usbKind) usbPrinterRadio->setChecked(true);
  } else {
    usbPrinterRadio->setVisible(false);
    usbPrinterRadio->setEnabled(false);
    usbApiRadio->setVisible(true);
    // No USB printer is there: an offered USB choice leaves the serial radio
    // checked; a USB link of this run stays shown as the one last used.
    if (state.kind == link::kPortUsbApi && !offered) usbApiRadio->setChecked(true);
    if (state.kind == link::kPortUsbPrinter && !offered) {
      // Checking printer-class mode unchecks API mode: the two are one group.
      usbApiRadio->setVisible(false);
      usbPrinterRadio->setChecked(true);
      usbPrinterRadio->setVisible(true);
    }
    usbNameList->setEnabled(false);
  }
  const int lastUsb = state.lastUsbIndex;
  usbNameList->setCurrentIndex(lastUsb == -1 ? 0 : lastUsb);
}

void TSetPort::CbConnectClick() {
  if (connectChosenLink()) accept();
}

bool TSetPort::connectChosenLink() {
  const int pending = serialRadio->group()->checkedId() < 0 ? 0 : serialRadio->group()->checkedId();
  link_.SetPendingKind(pending);
  // Checked before the current link is closed: a mistyped address must not
  // cost the technician the printer that is open.
  std::optional<link::NetworkAddress> address;
  if (pending == link::kPortNetwork) {
    address = typedNetworkAddress();
    if (!address) return false;
  }
  okButton->setEnabled(false);
  ui::RunWhileWaiting([this] { link::CloseCurrentLink(link_); });

  const std::string portName = portNameList->currentText().toStdString();
  const link::SerialListPositions positions{
      baudList->currentIndex(), dataBitsList->currentIndex(), stopBitsList->currentIndex(),
      parityList->currentIndex(), flowControlList->currentIndex()};
  const bool runLinkTest = linkTestCheck->isChecked();
  const std::string lptName = lptNameList->currentText().toStdString();
  const std::string usbEntry = usbNameList->currentText().toStdString();
  const int usbPosition = usbNameList->currentIndex();
  // The link test alone takes over a second: the window keeps painting
  // meanwhile but takes no input.
  const link::OpenResult opened = ui::RunWhileWaitingFor([&] {
    switch (pending) {
      case link::kPortSerial:
        return link::OpenSerialLink(link_, portName, positions, runLinkTest);
      case link::kPortParallel:
        return link::OpenParallelLink(link_, lptName);
      case link::kPortUsbApi:
        return link::OpenUsbApiLink(link_, usbEntry);
      case link::kPortNetwork:
        return link::OpenNetworkLink(link_, *address, runLinkTest);
      default:
        return link::OpenUsbPrinterLink(link_, usbEntry, usbPosition);
    }
  });

  if (opened) {
    const link::LinkStatus state = link_.Status();
    const QString status = ui::PortPanelText(state);
    // Only a parallel link cannot read replies; a network connection reads
    // them as a serial port does, so the window offers it everything it
    // offers a serial link.
    report(status, state.kind == link::kPortParallel ? LinkControls::kParallelOpened
                                                     : LinkControls::kSerialOrUsbOpened);
  } else {
    switch (opened.error().kind) {
      case OpenFailureKind::kBadPortName:
        message(T(texts::kBadPortName));
        break;
      case OpenFailureKind::kSerialNotOpened:
        reportOpenFailure(T(texts::kCaption), T(texts::kSerialNotOpened), false,
                          T(texts::kStatusEarlyFailure));
        break;
      case OpenFailureKind::kUsbApiNotOpened:
        // Worded in English in either language of the interface.
        reportOpenFailure(Q(texts::kUsbApiCaption), Q(texts::kUsbApiNotOpened), true,
                          Q(texts::kStatusUsbApiFailure));
        break;
      case OpenFailureKind::kUsbPrinterNotOpened:
        reportOpenFailure(T(texts::kCaption), T(texts::kUsbPrinterNotOpened), true,
                          T(texts::kStatusEarlyFailure));
        break;
      case OpenFailureKind::kNetworkUnresolved:
      case OpenFailureKind::kNetworkRefused:
      case OpenFailureKind::kNetworkTimedOut:
      case OpenFailureKind::kNetworkFailed:
        reportNetworkFailure(*address, opened.error());
        break;
      case OpenFailureKind::kNoUsbDevice:
        break;
      case OpenFailureKind::kNotConnected:
        message(T(texts::kNotConnected));
        // The prefix the main window's status shows for any open port.
        report(ui::Tr("Common", texts::kStatusOpenedPrefix), LinkControls::kOpenFailed);
        link_.SetOpen(false);
        break;
    }
  }

  // The choices are kept only when the link was tried to the end.
  if (opened || opened.error().kind == OpenFailureKind::kNotConnected) {
    link::RememberChoices(
        link_, {baudList->currentIndex(), dataBitsList->currentIndex(),
                stopBitsList->currentIndex(), flowControlList->currentIndex(),
                parityList->currentIndex(), lptNameList->currentIndex(),
                usbNameList->currentIndex(), linkTestCheck->isChecked(), pending,
                link::NormalizePortName(portName)});
  }
  okButton->setEnabled(true);
  return opened.has_value();
}

std::optional<link::NetworkAddress> TSetPort::typedNetworkAddress() {
  const Result<std::string> host = link::ParseNetworkHost(hostEdit->text().trimmed().toStdString());
  if (!host) {
    message(T(texts::kBadHost));
    return std::nullopt;
  }
  const Result<std::uint16_t> port =
      link::ParseNetworkPort(tcpPortEdit->text().trimmed().toStdString());
  if (!port) {
    message(T(texts::kBadTcpPort));
    return std::nullopt;
  }
  return link::NetworkAddress{*host, *port};
}

void TSetPort::reportNetworkFailure(const link::NetworkAddress& address,
                                    const link::OpenFailure& failure) {
  const QString printer = Q(link::NetworkDisplayName(address));
  QString text;
  switch (failure.kind) {
    case OpenFailureKind::kNetworkUnresolved:
      text = T(texts::kHostUnresolved).arg(printer);
      break;
    case OpenFailureKind::kNetworkRefused:
      text = T(texts::kConnectionRefused).arg(printer);
      break;
    case OpenFailureKind::kNetworkTimedOut:
      text = T(texts::kNoAnswer).arg(printer).arg(link::kNetworkConnectMs / 1000);
      break;
    default:
      text = T(texts::kConnectFailed).arg(printer, Q(failure.reason));
      break;
  }
  reportOpenFailure(T(texts::kCaption), text, false, T(texts::kStatusEarlyFailure));
}

void TSetPort::reject() {
  // Showing the dialog closed an open USB API-mode link to list the devices;
  // leaving it without a new choice opens the USB link again.
  const link::LinkStatus state = link_.Status();
  if (state.open && state.kind == link::kPortUsbApi) {
    usbApiRadio->setChecked(true);
    // Listing selected the first device found; with two printers attached that
    // would quietly swap the technician's printer for another. Reopen the one
    // that was open while it is still listed.
    const int wasOpen = usbNameList->findText(QString::fromStdString(state.usbDeviceName));
    if (wasOpen >= 0) usbNameList->setCurrentIndex(wasOpen);
    connectChosenLink();
  } else if (state.open && state.kind == link::kPortUsbPrinter) {
    usbPrinterRadio->setChecked(true);
    connectChosenLink();
  }
  QDialog::reject();
}

void TSetPort::keyPressEvent(QKeyEvent* event) {
  // No control of the dialog takes F1, so it reaches the dialog from any of them.
  if (ui::IsHelpKey(*event)) {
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

void TSetPort::message(const QString& text) {
  ui::ActivePrompter().ShowMessage(T(texts::kCaption), text, ui::PromptIcon::None);
}

void TSetPort::reportOpenFailure(const QString& caption, const QString& text, bool informationIcon,
                                 const QString& statusText) {
  // "Permission denied" is the first wall on Linux (a serial port of the
  // group dialout, a usblp node of lp); the dialog's own words cannot say
  // which group or what to do, so the refusal's hint follows them.
  const QString refusal = Q(link_.AccessRefusal());
  ui::ActivePrompter().ShowMessage(
      caption, refusal.isEmpty() ? text : text + QLatin1Char('\n') + refusal,
      informationIcon ? ui::PromptIcon::Information : ui::PromptIcon::None);
  report(statusText + refusal, LinkControls::kUnchanged);
}

}  // namespace kestra::ui::portset
