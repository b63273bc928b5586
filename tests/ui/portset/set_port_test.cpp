// The port dialog driven as a user drives it, against the virtual printer on a
// pseudo-terminal for serial links, the in-memory libraries for parallel
// and USB links, and the virtual printer served over TCP on the loopback
// address (or a connector that fails as told) for network links. Messages are read from the scripted prompter;
// what the main window must do is read from the updates the dialog reports.
#include "ui/portset/set_port.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "link/access_refusal.h"
#include "link/link_check.h"
#include "link/link_state.h"
#include "link/network_connector.h"
#include "link/port_open.h"
#include "link/serial_device.h"
#include "sim/virtual_printer.h"
#include "support/fake_link_backends.h"
#include "support/loopback_client.h"
#include "support/own_link.h"
#include "ui/support/help_catcher.h"
#include "ui/support/layout_checks.h"
#include "ui/support/scripted_prompter.h"

namespace kestra::ui::portset {
namespace {

using ::testing::ElementsAre;
using ui::PromptIcon;
using ui::testing::HelpCatcher;
using ui::testing::PromptCall;
using ui::testing::ScriptedPrompter;

// Upper bound for every wait on a virtual printer in these tests, and for the whole read loop in
// the loopback test; the waits return as soon as their condition holds, so this only limits how
// long a failing test hangs.
constexpr auto kPrinterWait = std::chrono::seconds(10);
// The exact bytes the serial printer must have received after an open with the link test ticked;
// the tests compare whole received strings, so any extra byte sent on open fails them.
constexpr char kLinkTestCmd[] = "\x02k";

// Only the parts of a prompter call that the tests compare, so an assertion cannot depend on any
// other field of PromptCall.
struct Message {
  QString caption;
  QString text;
  PromptIcon icon;
};

// Returns every entry's text in list order, and an empty list for an empty box, so tests can
// compare whole lists or a slice of one.
QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// The assertion fails loudly and names the widget, because a click on a hidden or disabled button
// would otherwise just do nothing. Being an ASSERT in a void helper, it returns only from Click;
// the calling test carries on and its later checks report the consequences.
void Click(QAbstractButton* button) {
  ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
  // On the indicator or the button's middle: both are inside its click area.
  const QPoint where = qobject_cast<QRadioButton*>(button) ? QPoint(6, button->height() / 2)
                                                           : button->rect().center();
  // For a radio button the click lands six pixels in, at half height, where the indicator sits;
  // any other button is clicked in the middle of its rectangle.
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, where);
}

// Each test gets its own link through OwnLink, which supplies PrinterLink, LinkState and
// UseLinkBackends. The members below are constructed before the constructor body, so the fakes and
// the virtual printer already exist when the backends are installed and COM1 is pointed.
class SetPortTest : public ::testing::Test, protected test::OwnLink {
 protected:
  // Starts from the installed backends and lets the fakes replace theirs; the clock is then set
  // back to the system clock so that the link test waits in real time for the printer thread.
  SetPortTest() {
    link::LinkBackends backends = link::InstalledLinkBackends();
    fakes_.InstallInto(backends);
    // The link test and its waits run on the real clock against the printer.
    backends.clock = &link::SystemClock();
    UseLinkBackends(backends);
    // COM1 is pointed at the virtual printer's pseudo-terminal, so the dialog's default choice
    // opens on it.
    PointCom(1, printer_.DevicePath());
  }

  ~SetPortTest() override {
    // The dialog is destroyed first, while the printer and the environment variables are still in
    // place; afterwards each variable PointCom set is removed. A port pointed twice is simply
    // unset twice, which unsetenv allows.
    dialog_.reset();
    for (int port : pointedPorts_) ::unsetenv(("KESTRA_COM" + std::to_string(port)).c_str());
  }

  // setenv overwrites, so pointing a port again replaces its device; the name is built from the
  // number, so port 12 sets KESTRA_COM12. EnterInTheNameBoxIsOk depends on COM12 reaching the
  // device set here.
  void PointCom(int port, const std::string& device) {
    ::setenv(("KESTRA_COM" + std::to_string(port)).c_str(), device.c_str(), 1);
    // Records the port so that the destructor can unset its variable.
    pointedPorts_.push_back(port);
  }

  // Creates and shows a fresh dialog, as the main window does for each opening.
  TSetPort& Show() {
    // The new dialog is built before the old one is deleted by the assignment. Reported updates
    // are cleared here, but the prompter's calls are not, so tests that show the dialog more than
    // once clear those themselves.
    dialog_ = std::make_unique<TSetPort>(PrinterLink());
    updates_.clear();
    // The connection is owned by the dialog, so it ends when the next Show replaces the dialog.
    QObject::connect(dialog_.get(), &TSetPort::mainWindowUpdate,
                     [this](const MainWindowUpdate& update) { updates_.push_back(update); });
    dialog_->show();
    return *dialog_;
  }

  // Clears the edit text, then sends real keystrokes to the combo box's line edit, so the text
  // goes through the same path as user typing, not through setCurrentText.
  void TypePortName(const QString& name) {
    dialog_->portNameList->clearEditText();
    QTest::keyClicks(dialog_->portNameList->lineEdit(), name);
  }

  // Goes through Click, so a hidden or disabled OK button fails the test instead of being silently
  // ignored.
  void PressOk() { Click(dialog_->okButton); }

  // COM5 names a device that does not exist: the open fails for want of the
  // device, not of rights, and the box and the status bar say only that.
  void OpenMissingCom5() {
    // The path lies in the test's temporary directory and is never created, so the open fails
    // because the device is missing, not because of access rights.
    PointCom(5, ::testing::TempDir() + "no-such-serial-port");
    Show();
    TypePortName("COM5");
    PressOk();
    // The message carries no second line: no access hint is appended when the open fails for a
    // missing device.
    ExpectOneMessage("端口设置", "串口没有打开", PromptIcon::None);
    // The status has no blank after the colon and no name, and the main window's controls are left
    // unchanged.
    ExpectOneUpdate("端口名称：", LinkControls::kUnchanged);
  }

  // Every prompter call since the last ClearCalls, in the order the dialog made them.
  std::vector<Message> Messages() const {
    std::vector<Message> messages;
    for (const PromptCall& call : prompter_.Calls()) {
      messages.push_back({call.caption, call.text, call.icon});
    }
    return messages;
  }

  void ExpectOneMessage(const QString& caption, const QString& text, PromptIcon icon) {
    const std::vector<Message> messages = Messages();
    // Asserts the count first, so messages[0] is read only when there is exactly one message; a
    // failure returns from this helper only.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, caption);
    EXPECT_EQ(messages[0].text, text);
    EXPECT_EQ(messages[0].icon, icon);
  }

  void ExpectOneUpdate(const QString& status, LinkControls controls) {
    // Same guard as ExpectOneMessage: updates_[0] is read only when exactly one update was
    // reported since the last Show or clear.
    ASSERT_EQ(updates_.size(), 1u);
    EXPECT_EQ(updates_[0].statusText, status);
    EXPECT_EQ(updates_[0].controls, controls);
  }

  // Dereferences dialog_, so it may only be called after Show.
  bool DialogOpen() const { return dialog_->isVisible(); }

  // Records each message the dialog would show; tests read it through Messages and reset it with
  // ClearCalls.
  ScriptedPrompter prompter_;
  // Supplies the USB API, USB printer-class and port-register backends; tests add devices or set
  // failures on it before calling Show.
  kestra::test::FakeLinkBackends fakes_;
  // Serial printer on a pseudo-terminal; it answers the link test unless SetSilent(true) is
  // called.
  sim::VirtualPrinter printer_;
  // Every port given to PointCom, duplicates included, for the destructor to unset.
  std::vector<int> pointedPorts_;
  // Only the latest dialog is kept; each Show replaces it.
  std::unique_ptr<TSetPort> dialog_;
  // Updates the dialog reported since the latest Show, in order.
  std::vector<MainWindowUpdate> updates_;
};

TEST_F(SetPortTest, ShowsEveryTextWhole) {
  // Runs on the dialog as first shown, with the serial controls chosen.
  ui::testing::ExpectEveryTextWhole(Show());
}

TEST_F(SetPortTest, FirstShowingOffersTheDesignDefaultsWith38400) {
  TSetPort& dialog = Show();
  EXPECT_EQ(dialog.windowTitle(), "端口设置");
  EXPECT_TRUE(dialog.serialRadio->isChecked());
  EXPECT_EQ(dialog.portNameList->currentText(), "COM1");
  // Only the first eight entries are checked, so the list may run on past COM8.
  EXPECT_EQ(Items(dialog.portNameList).mid(0, 8),
            QStringList({"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}));
  EXPECT_EQ(dialog.baudList->currentText(), "38400");
  EXPECT_EQ(dialog.dataBitsList->currentText(), "8");
  EXPECT_EQ(dialog.stopBitsList->currentText(), "1");
  EXPECT_EQ(dialog.parityList->currentText(), "无校验");
  EXPECT_EQ(dialog.flowControlList->currentText(), "硬控制");
  EXPECT_EQ(dialog.lptNameList->currentText(), "LPT1");
  EXPECT_TRUE(dialog.linkTestCheck->isChecked());
  // The parallel and USB lists start disabled because the serial radio is chosen.
  EXPECT_FALSE(dialog.lptNameList->isEnabled());
  EXPECT_FALSE(dialog.usbNameList->isEnabled());
  // No USB device at all: API mode shown but not choosable, printer-class mode hidden.
  EXPECT_TRUE(dialog.usbApiRadio->isVisible());
  EXPECT_FALSE(dialog.usbApiRadio->isEnabled());
  EXPECT_FALSE(dialog.usbPrinterRadio->isVisible());
  EXPECT_TRUE(dialog.okButton->isDefault());
}

TEST_F(SetPortTest, RadioButtonsEnableTheirOwnControls) {
  // One API device makes the USB API radio enabled; without it Click would fail its assertion, as
  // FirstShowingOffersTheDesignDefaultsWith38400 shows that radio disabled.
  fakes_.usbApi.AddDevice(0);
  TSetPort& dialog = Show();
  struct Row {
    QRadioButton* radio;
    int kind;
    bool serial;
    bool lpt;
    bool usb;
  };
  // Ends on serial, so every switch away from serial and back is covered. The kind numbers are the
  // values that PendingPortKind takes: 1 for parallel, 2 for USB API, 0 for serial.
  for (const Row& row : {Row{dialog.parallelRadio, 1, false, true, false},
                         Row{dialog.usbApiRadio, 2, false, false, true},
                         Row{dialog.serialRadio, 0, true, false, false}}) {
    Click(row.radio);
    EXPECT_EQ(LinkState().PendingPortKind, row.kind);
    for (QWidget* serialControl : std::initializer_list<QWidget*>{
             dialog.portNameList, dialog.baudList, dialog.dataBitsList, dialog.stopBitsList,
             dialog.parityList, dialog.flowControlList, dialog.linkTestCheck}) {
      // The link test box is enabled and disabled together with the serial controls in this test.
      EXPECT_EQ(serialControl->isEnabled(), row.serial) << row.kind;
    }
    EXPECT_EQ(dialog.lptNameList->isEnabled(), row.lpt) << row.kind;
    EXPECT_EQ(dialog.usbNameList->isEnabled(), row.usb) << row.kind;
    // Switching kind never disables OK.
    EXPECT_TRUE(dialog.okButton->isEnabled());
  }
}

TEST_F(SetPortTest, Com1OpensOnTheVirtualPrinterWithTheLinkTest) {
  Show();
  PressOk();
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(DialogOpen());
  // The status puts a blank between the label and the opened name, unlike the failed open in
  // OpenMissingCom5.
  ExpectOneUpdate("端口名称： COM1", LinkControls::kSerialOrUsbOpened);
  const link::LinkStateRecord& state = LinkState();
  EXPECT_TRUE(state.PortOpen);
  EXPECT_EQ(state.PortKind, link::kPortSerial);
  EXPECT_EQ(state.SerialPortName, "COM1");
  EXPECT_TRUE(state.VerifyOnOpen);
  // Index 4 is the position of 38400, the default baud shown on first showing.
  EXPECT_EQ(state.LastBaudIndex, 4);
  // With the link test ticked, the open sent exactly the test command and nothing else.
  EXPECT_EQ(printer_.Received(), kLinkTestCmd);
}

TEST_F(SetPortTest, Com1OpensWithoutTheLinkTestSendingNothing) {
  // A silent printer makes any link test fail, so this open can only succeed because the test is
  // skipped.
  printer_.SetSilent(true);
  TSetPort& dialog = Show();
  // The box starts ticked, so one click unticks it.
  Click(dialog.linkTestCheck);
  PressOk();
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(DialogOpen());
  ExpectOneUpdate("端口名称： COM1", LinkControls::kSerialOrUsbOpened);
  EXPECT_TRUE(PrinterLink().IsOpen());
  EXPECT_FALSE(LinkState().VerifyOnOpen);
  EXPECT_EQ(printer_.Received(), "");

  // The link carries data from then on.
  ASSERT_TRUE(link::WriteData(PrinterLink(), "\x02v", 2, 2000));
  EXPECT_TRUE(printer_.WaitForReceived(2, kPrinterWait));
}

TEST_F(SetPortTest, EnterInTheNameBoxIsOk) {
  // COM12 is pointed at the same printer, so the typed name can be opened.
  PointCom(12, printer_.DevicePath());
  TSetPort& dialog = Show();
  const int entries = dialog.portNameList->count();
  TypePortName("com12");
  // Return in the line edit acts as OK, since OK is the default button.
  QTest::keyClick(dialog.portNameList->lineEdit(), Qt::Key_Return);
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(DialogOpen());
  // The name typed in lower case is shown upper-cased.
  ExpectOneUpdate("端口名称： COM12", LinkControls::kSerialOrUsbOpened);
  // An editable combo box may add text entered with Return as a new entry; the count shows the
  // list stayed as it was.
  EXPECT_EQ(dialog.portNameList->count(), entries) << "the typed name joined the list";
}

TEST_F(SetPortTest, SilentPrinterEndsInPortNotOpenAndKeepsTheChoices) {
  printer_.SetSilent(true);
  TSetPort& dialog = Show();
  // Index 7 is a baud other than the default, so keeping it shows that the choice survives a
  // failed open.
  dialog.baudList->setCurrentIndex(7);
  PressOk();
  ExpectOneMessage("端口设置", "端口没有打开", PromptIcon::None);
  // The failed link test gives kOpenFailed with a blank and no name, unlike the missing device in
  // OpenMissingCom5, which gives kUnchanged.
  ExpectOneUpdate("端口名称： ", LinkControls::kOpenFailed);
  EXPECT_TRUE(DialogOpen());
  EXPECT_TRUE(dialog.okButton->isEnabled());
  EXPECT_FALSE(PrinterLink().IsOpen());
  // The port was opened for the test and closed again, so the serial device handle is empty.
  EXPECT_FALSE(LinkState().ComHandle.load()) << "the link test closed the port";
  EXPECT_EQ(LinkState().LastBaudIndex, 7);
  // The ticked box is still recorded, even though the open failed.
  EXPECT_TRUE(LinkState().VerifyOnOpen);

  // The same printer opens with the box unticked.
  prompter_.ClearCalls();
  updates_.clear();
  Click(dialog.linkTestCheck);
  PressOk();
  EXPECT_TRUE(Messages().empty());
  ExpectOneUpdate("端口名称： COM1", LinkControls::kSerialOrUsbOpened);
  EXPECT_FALSE(DialogOpen());
}

TEST_F(SetPortTest, PortNamesFollowTheComRule) {
  struct Case {
    const char* typed;
    // A port number to point at the printer before showing; zero points none.
    int pointedPort;     // 0: none
    // An empty status means the name must be refused with a message.
    const char* status;  // empty: refused
  };
  const std::vector<Case> cases = {
      {"com3", 3, "端口名称： COM3"},
      {"COM12", 12, "端口名称： COM12"},
      {"COM0", 0, ""},
      {"COMX", 0, ""},
      {"COM1A", 0, ""},
  };
  // Each case shows a fresh dialog. COM0, COMX and COM1A must be refused before anything is
  // opened, while com3 and COM12 open as COM3 and COM12.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    if (c.pointedPort != 0) PointCom(c.pointedPort, printer_.DevicePath());
    prompter_.ClearCalls();
    Show();
    TypePortName(QString::fromLatin1(c.typed));
    PressOk();
    // Checks whether the status string is empty, which is how refused cases are marked.
    if (*c.status != '\0') {
      EXPECT_TRUE(Messages().empty());
      ExpectOneUpdate(QString::fromUtf8(c.status), LinkControls::kSerialOrUsbOpened);
      EXPECT_FALSE(DialogOpen());
      EXPECT_TRUE(PrinterLink().IsOpen());
    } else {
      ExpectOneMessage("端口设置", "输入端口错误,请输入正确的端口名称", PromptIcon::None);
      // A refused name reports no update, so the main window is not told anything.
      EXPECT_TRUE(updates_.empty());
      EXPECT_TRUE(DialogOpen());
      EXPECT_TRUE(dialog_->okButton->isEnabled());
      EXPECT_FALSE(PrinterLink().IsOpen());
    }
  }
}

TEST_F(SetPortTest, PortThatCannotBeOpenedSaysSoWithoutTheBlank) {
  // The helper has already checked the message and the update; this checks only where the dialog
  // and the link are left.
  OpenMissingCom5();
  EXPECT_TRUE(DialogOpen());
  EXPECT_FALSE(PrinterLink().IsOpen());
}

// A serial backend whose every open the system refuses, the way the real one
// reports a port of a group the user is not in.
// Installed in the link's record for its lifetime, the earlier backend after.
class RefusingSerialOpener final : public link::SerialDeviceOpener {
 public:
  // The constructor swaps itself in as the record's serial backend and keeps the previous backend;
  // the destructor puts that one back. The record must outlive this object, and when such objects
  // are nested they must be destroyed in reverse order.
  RefusingSerialOpener(std::string hint, link::LinkStateRecord& record)
      : hint_(std::move(hint)), record_(record) {
    previous_ = std::exchange(record_.backends.serial, this);
  }
  ~RefusingSerialOpener() override { record_.backends.serial = previous_; }
  // The path is ignored: each open first notes the refusal with the hint, so the dialog can find
  // it, then fills the error text and returns no device.
  std::unique_ptr<link::SerialDevice> Open(const std::string&, std::string& error) override {
    link::NoteAccessRefusal(hint_);
    error = "Permission denied (" + hint_ + ")";
    return nullptr;
  }

 private:
  std::string hint_;
  link::LinkStateRecord& record_;
  link::SerialDeviceOpener* previous_ = nullptr;
};

// Used both as the refusal hint and as the expected tail of the message and the status.
constexpr char kDialoutHint[] =
    "/dev/ttyUSB0 belongs to the group dialout: add yourself to the group dialout, then log in "
    "again";

TEST_F(SetPortTest, PortTheUserMayNotOpenNamesTheDeviceItsGroupAndTheFix) {
  // Installed before Show, for the rest of the test.
  RefusingSerialOpener refusing(kDialoutHint, LinkState());
  Show();
  TypePortName("/dev/ttyUSB0");
  PressOk();
  // The hint follows the usual message on a second line.
  ExpectOneMessage("端口设置", QString("串口没有打开\n") + kDialoutHint, PromptIcon::None);
  // The status carries the hint directly after the colon, with no blank, and the main window's
  // controls stay unchanged.
  ExpectOneUpdate(QString("端口名称：") + kDialoutHint, LinkControls::kUnchanged);
  EXPECT_TRUE(DialogOpen());
}

TEST_F(SetPortTest, PrinterClassPrinterTheUserMayNotOpenNamesTheFix) {
  const QString hint =
      "/dev/usb/lp0 belongs to the group lp: add yourself to the group lp, then log in again";
  // One printer-class printer, numbered 1, which refuses to open and gives this hint.
  fakes_.usbPrinter.printerCount = 1;
  fakes_.usbPrinter.refusingPrinters = {1};
  fakes_.usbPrinter.refusalHint = hint.toStdString();
  TSetPort& dialog = Show();
  // No API device exists, so the printer-class radio is the USB radio that is shown.
  Click(dialog.usbPrinterRadio);
  PressOk();
  // Printer-class failures use the information icon, unlike the serial ones, and the hint again
  // goes on a second line.
  ExpectOneMessage("端口设置", "USB接口没有打开!\n" + hint, PromptIcon::Information);
  ExpectOneUpdate("端口名称：" + hint, LinkControls::kUnchanged);
}

TEST_F(SetPortTest, AnEarlierRefusalIsNotShownForALaterFailureOfAnotherKind) {
  // A refusal is noted before anything happens; the exact single message that OpenMissingCom5
  // checks proves that this hint is not carried into the next failure.
  link::NoteAccessRefusal(kDialoutHint);
  OpenMissingCom5();
}

TEST_F(SetPortTest, DevicePathsAreOfferedAndOpenedAsTheyStand) {
  TSetPort& dialog = Show();
  // The printer's device path is typed as it stands, with no COM name in between.
  TypePortName(QString::fromStdString(printer_.DevicePath()));
  // Unticked, so nothing is sent and the status alone shows the open.
  Click(dialog.linkTestCheck);
  PressOk();
  EXPECT_TRUE(Messages().empty());
  ExpectOneUpdate(QString::fromStdString("端口名称： " + printer_.DevicePath()),
                  LinkControls::kSerialOrUsbOpened);
}

TEST_F(SetPortTest, ParallelLinksShowTheirNamesAndCannotRead) {
  struct Case {
    int position;
    const char* status;
    std::uint16_t base;
  };
  // The list's second entry appears as Lpt2 in the status, although the list shows LPT2; the
  // expected base address is given for each position.
  for (const Case& c : {Case{0, "端口名称： LPT1", 0x378}, Case{1, "端口名称： Lpt2", 0x278}}) {
    TSetPort& dialog = Show();
    Click(dialog.parallelRadio);
    dialog.lptNameList->setCurrentIndex(c.position);
    PressOk();
    EXPECT_TRUE(Messages().empty());
    // Parallel links report their own controls value, separate from serial and USB.
    ExpectOneUpdate(QString::fromUtf8(c.status), LinkControls::kParallelOpened);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(PrinterLink().Kind(), link::kPortParallel);
    EXPECT_EQ(LinkState().LptBase, c.base);
    EXPECT_TRUE(PrinterLink().IsOpen());
  }
  // The link writes through the port registers.
  fakes_.portIo.Set(0x279, kestra::test::kStatusReady);
  ASSERT_TRUE(link::WriteData(PrinterLink(), "A", 1, 1000));
  // The data byte appears as the only write to the base register.
  EXPECT_THAT(fakes_.portIo.WritesTo(0x278), ElementsAre('A'));
}

TEST_F(SetPortTest, ApiModeListsItsDevicesAndOpensTheChosenNumber) {
  // Adds devices at indices 0, 1, 4 and 5. Each listed name ends in the index plus one, so the
  // list has gaps, and list position 2 is device index 4.
  for (int index : {0, 1, 4, 5}) fakes_.usbApi.AddDevice(index);
  TSetPort& dialog = Show();
  EXPECT_EQ(Items(dialog.usbNameList), QStringList({"QZUSB-1", "QZUSB-2", "QZUSB-5", "QZUSB-6"}));
  EXPECT_EQ(dialog.usbNameList->currentIndex(), 0);
  EXPECT_TRUE(dialog.usbApiRadio->isVisible());
  EXPECT_TRUE(dialog.usbApiRadio->isEnabled());
  EXPECT_FALSE(dialog.usbPrinterRadio->isVisible());

  Click(dialog.usbApiRadio);
  // Position 2 is the name ending in -5, which belongs to device index 4, as checked below.
  dialog.usbNameList->setCurrentIndex(2);
  // Drops the calls made while listing, so only the calls made by the open remain.
  fakes_.usbApi.ClearCalls();
  PressOk();
  EXPECT_TRUE(Messages().empty());
  ExpectOneUpdate("端口名称： QZUSB-5", LinkControls::kSerialOrUsbOpened);
  EXPECT_FALSE(DialogOpen());
  const link::LinkStateRecord& state = LinkState();
  EXPECT_EQ(fakes_.usbApi.IndexOf(state.UsbHandle), 4);
  // The open is exactly two calls: opening index 4, then setting the timeouts on the handle it
  // returned.
  EXPECT_THAT(fakes_.usbApi.Calls(),
              ElementsAre(::testing::StartsWith("OpenDeviceX 4 = "),
                          "SetUSBTimeouts " + std::to_string(state.UsbHandle) + " 5 5"));
  EXPECT_EQ(state.PortKind, link::kPortUsbApi);
  EXPECT_EQ(state.UsbDeviceName, "QZUSB-5");
}

TEST_F(SetPortTest, ApiModeDeviceThatDoesNotOpenIsReportedInEnglish) {
  fakes_.usbApi.AddDevice(0);
  TSetPort& dialog = Show();
  Click(dialog.usbApiRadio);
  // Set after showing, so the device is still listed and choosable, but its open returns -1.
  fakes_.usbApi.Device(0).openResult = -1;
  PressOk();
  // This failure is reported with an English caption, text and status, unlike the other messages.
  ExpectOneMessage("PortSet", "Can't open the USB port!", PromptIcon::Information);
  ExpectOneUpdate("Port Name: ", LinkControls::kUnchanged);
  EXPECT_TRUE(DialogOpen());
  EXPECT_FALSE(PrinterLink().IsOpen());
}

TEST_F(SetPortTest, PrinterClassModeIsOfferedWhenApiModeFindsNothing) {
  // Two printer-class printers and no API device: the API radio is hidden and the printer-class
  // radio takes its place.
  fakes_.usbPrinter.printerCount = 2;
  TSetPort& dialog = Show();
  EXPECT_FALSE(dialog.usbApiRadio->isVisible());
  EXPECT_TRUE(dialog.usbPrinterRadio->isVisible());
  EXPECT_TRUE(dialog.usbPrinterRadio->isEnabled());
  // Printer-class entries are listed by number, starting at 1.
  EXPECT_EQ(Items(dialog.usbNameList), QStringList({"1", "2"}));

  Click(dialog.usbPrinterRadio);
  EXPECT_EQ(LinkState().PendingPortKind, link::kPortUsbPrinter);
  EXPECT_TRUE(dialog.usbNameList->isEnabled());
  fakes_.usbPrinter.ClearCalls();
  PressOk();
  EXPECT_TRUE(Messages().empty());
  ExpectOneUpdate("端口名称： 类模式USB-1", LinkControls::kSerialOrUsbOpened);
  // The open first closes any printer-class handle, then opens printer 1, then sets the port
  // timeout.
  EXPECT_THAT(fakes_.usbPrinter.Calls(),
              ElementsAre("CloseQzUSBPrinter",
                          "OpenQzUSBPrinter 1 = " + std::to_string(LinkState().UsbHandle),
                          "SetPortTimeout 45000 100"));
  EXPECT_EQ(PrinterLink().Kind(), link::kPortUsbPrinter);
  // The link's name is the printer's number as listed.
  EXPECT_EQ(LinkState().LinkName, "1");
}

TEST_F(SetPortTest, PrinterClassPrinterThatDoesNotOpen) {
  fakes_.usbPrinter.printerCount = 1;
  fakes_.usbPrinter.refusingPrinters = {1};
  TSetPort& dialog = Show();
  Click(dialog.usbPrinterRadio);
  PressOk();
  // Without a hint the message is one line, and the status has nothing after the colon.
  ExpectOneMessage("端口设置", "USB接口没有打开!", PromptIcon::Information);
  ExpectOneUpdate("端口名称：", LinkControls::kUnchanged);
  EXPECT_TRUE(DialogOpen());
  EXPECT_FALSE(PrinterLink().IsOpen());
}

TEST_F(SetPortTest, ShowingClosesAnApiModeLinkAndCancelReopensIt) {
  // A device at index 3, listed with a name ending in -4.
  fakes_.usbApi.AddDevice(3);
  Show();
  Click(dialog_->usbApiRadio);
  PressOk();
  ASSERT_TRUE(PrinterLink().IsOpen());
  ASSERT_EQ(fakes_.usbApi.OpenHandleCount(), 1u);

  // Each way out without a new choice reopens it.
  const std::vector<std::function<void(TSetPort&)>> leaves = {
      [](TSetPort& dialog) { Click(dialog.cancelButton); },
      [](TSetPort& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
      [](TSetPort& dialog) { dialog.close(); },
  };
  for (const auto& leave : leaves) {
    TSetPort& dialog = Show();
    // Showing the dialog alone closes the open API device, and the handle reads -1.
    EXPECT_EQ(fakes_.usbApi.OpenHandleCount(), 0u) << "showing closed the link";
    EXPECT_EQ(LinkState().UsbHandle, -1);
    EXPECT_TRUE(dialog.usbApiRadio->isChecked());
    leave(dialog);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(fakes_.usbApi.OpenHandleCount(), 1u) << "leaving reopened it";
    EXPECT_TRUE(PrinterLink().IsOpen());
    // Each way out also reports the reopened link to the main window.
    ExpectOneUpdate("端口名称： QZUSB-4", LinkControls::kSerialOrUsbOpened);
  }

  // OK with another kind leaves it closed.
  TSetPort& dialog = Show();
  // A different kind chosen with OK does not reopen the USB device.
  Click(dialog.parallelRadio);
  PressOk();
  EXPECT_EQ(fakes_.usbApi.OpenHandleCount(), 0u);
  EXPECT_EQ(PrinterLink().Kind(), link::kPortParallel);
}

TEST_F(SetPortTest, CancelReopensTheApiModeDeviceThatWasOpenNotTheFirstListed) {
  fakes_.usbApi.AddDevice(0);
  fakes_.usbApi.AddDevice(4);
  TSetPort& first = Show();
  Click(first.usbApiRadio);
  // Picks the device at index 4 by its name rather than by position.
  first.usbNameList->setCurrentIndex(first.usbNameList->findText("QZUSB-5"));
  PressOk();
  ASSERT_EQ(LinkState().UsbDeviceName, "QZUSB-5");
  ExpectOneUpdate("端口名称： QZUSB-5", LinkControls::kSerialOrUsbOpened);

  TSetPort& again = Show();
  // The new list selects its first entry, which is not the open device.
  EXPECT_EQ(again.usbNameList->currentText(), "QZUSB-1") << "listing selects the first device";
  Click(again.cancelButton);
  EXPECT_FALSE(DialogOpen());
  EXPECT_TRUE(PrinterLink().IsOpen());
  // Cancel reopens the device that was open before showing, not the one the list selected.
  EXPECT_EQ(LinkState().UsbDeviceName, "QZUSB-5");
  ExpectOneUpdate("端口名称： QZUSB-5", LinkControls::kSerialOrUsbOpened);
}

TEST_F(SetPortTest, CancelWithoutAUsbLinkChangesNothing) {
  Show();
  PressOk();
  ASSERT_TRUE(PrinterLink().IsOpen());
  printer_.ClearReceived();
  TSetPort& dialog = Show();
  Click(dialog.cancelButton);
  EXPECT_FALSE(DialogOpen());
  // With a serial link, Cancel reports no update at all, unlike the USB API case, where the reopen
  // is reported.
  EXPECT_TRUE(updates_.empty());
  EXPECT_TRUE(PrinterLink().IsOpen());
  // Showing did not close the serial link, so the handle is still present after Cancel.
  EXPECT_TRUE(LinkState().ComHandle.load()) << "the serial link stays open";
}

TEST_F(SetPortTest, ShowingAgainRestoresTheLastChoicesWhileALinkIsOpen) {
  TSetPort& first = Show();
  // Index 7 is shown again as 115200; the other lists follow the same positions, so 0 gives 7 data
  // bits and 1 gives 2 stop bits, even parity, soft flow control and LPT2.
  first.baudList->setCurrentIndex(7);
  first.dataBitsList->setCurrentIndex(0);
  first.stopBitsList->setCurrentIndex(1);
  first.parityList->setCurrentIndex(1);
  first.flowControlList->setCurrentIndex(1);
  first.lptNameList->setCurrentIndex(1);
  Click(first.linkTestCheck);
  PressOk();
  ASSERT_TRUE(PrinterLink().IsOpen());

  TSetPort& again = Show();
  EXPECT_EQ(again.portNameList->currentText(), "COM1");
  EXPECT_EQ(again.baudList->currentText(), "115200");
  EXPECT_EQ(again.dataBitsList->currentText(), "7");
  EXPECT_EQ(again.stopBitsList->currentText(), "2");
  EXPECT_EQ(again.parityList->currentText(), "偶校验");
  EXPECT_EQ(again.flowControlList->currentText(), "软控制");
  EXPECT_EQ(again.lptNameList->currentText(), "LPT2");
  EXPECT_FALSE(again.linkTestCheck->isChecked());
  EXPECT_TRUE(again.serialRadio->isChecked());
  EXPECT_TRUE(again.portNameList->isEnabled());
  EXPECT_FALSE(again.lptNameList->isEnabled());
  // The dialog is left without OK, so the choices recorded by the earlier open are still in place.
  again.reject();

  // With no link open nothing is restored.
  link::CloseCurrentLink(PrinterLink());
  TSetPort& closed = Show();
  EXPECT_EQ(closed.baudList->currentText(), "38400");
  EXPECT_TRUE(closed.linkTestCheck->isChecked());
}

// The window's link, told to by the program's start, offers its remembered
// choice (yesterday's, from the user's settings) with no link open.
TEST_F(SetPortTest, AnOfferedChoiceFillsTheDialogWithNoLinkOpen) {
  // With this set, remembered choices fill the dialog even while no link is open.
  link::OfferChoicesWhileClosed(PrinterLink(), true);
  // The first six values, 7, 0, 1, 1, 1, 1, are the list positions used in
  // ShowingAgainRestoresTheLastChoicesWhileALinkIsOpen, so they give the same texts; the serial
  // kind with COM3 selects the serial radio and that name.
  link::RememberChoices(PrinterLink(), {7, 0, 1, 1, 1, 1, 0, true, link::kPortSerial, "COM3"});
  // The link test box follows this preset and not the remembered choice.
  link::PresetLinkTest(PrinterLink(), false);
  TSetPort& dialog = Show();
  EXPECT_EQ(dialog.portNameList->currentText(), "COM3");
  EXPECT_EQ(dialog.baudList->currentText(), "115200");
  EXPECT_EQ(dialog.dataBitsList->currentText(), "7");
  EXPECT_EQ(dialog.stopBitsList->currentText(), "2");
  EXPECT_EQ(dialog.parityList->currentText(), "偶校验");
  EXPECT_EQ(dialog.flowControlList->currentText(), "软控制");
  EXPECT_EQ(dialog.lptNameList->currentText(), "LPT2");
  EXPECT_TRUE(dialog.serialRadio->isChecked());
  EXPECT_TRUE(dialog.baudList->isEnabled());
  EXPECT_FALSE(dialog.linkTestCheck->isChecked()) << "the preset, not the last open's";
  dialog.reject();

  // Opened, the link shows how it was opened, whatever the preset says.
  TSetPort& open = Show();
  TypePortName("COM1");
  // The preset left the box unticked, so this click ticks it and the open runs the link test.
  Click(open.linkTestCheck);
  PressOk();
  ASSERT_TRUE(PrinterLink().IsOpen());
  TSetPort& again = Show();
  // Once the link is open, the box shows how it was opened, ticked, and not the preset.
  EXPECT_TRUE(again.linkTestCheck->isChecked());
  EXPECT_EQ(again.baudList->currentText(), "115200");
}

TEST_F(SetPortTest, AnOfferedKindIsChosenWhenItsPortIsThere) {
  struct Case {
    std::int32_t kind;
    int usbDevices;
    // Pointer to the radio member that must be checked, read through dialog.*chosen.
    QRadioButton* TSetPort::*chosen;
  };
  const Case cases[] = {
      {link::kPortParallel, 0, &TSetPort::parallelRadio},
      {link::kPortNetwork, 0, &TSetPort::networkRadio},
      // The USB devices are numbered afresh at every start: with none
      // there, the dialog offers the serial port instead.
      {link::kPortUsbApi, 0, &TSetPort::serialRadio},
      {link::kPortUsbApi, 1, &TSetPort::usbApiRadio},
  };
  // In this order: the fake library only ever gains devices.
  for (const Case& c : cases) {
    // New backends for each case, so what one case remembers cannot leak into the next; the fakes
    // object is shared, which is why the case order matters.
    link::LinkBackends backends = link::InstalledLinkBackends();
    fakes_.InstallInto(backends);
    backends.clock = &link::SystemClock();
    UseLinkBackends(backends);  // a fresh memory for each case
    if (c.usbDevices > 0) fakes_.usbApi.AddDevice(0);
    link::OfferChoicesWhileClosed(PrinterLink(), true);
    // Only the kind changes between cases; the other remembered values are the same each time.
    link::RememberChoices(PrinterLink(), {4, 1, 0, 0, 2, 1, 0, true, c.kind, "COM1"});
    // The network printer is remembered in every case, so the host field shows it whichever kind
    // is chosen.
    link::RememberNetworkPrinter(PrinterLink(), {"printer-9.line", 9100});
    TSetPort& dialog = Show();
    SCOPED_TRACE(c.kind);
    EXPECT_TRUE((dialog.*c.chosen)->isChecked());
    // Only a chosen parallel kind enables the parallel list.
    EXPECT_EQ(dialog.lptNameList->isEnabled(), c.kind == link::kPortParallel);
    EXPECT_EQ(dialog.hostEdit->text(), "printer-9.line");
    EXPECT_TRUE(dialog.okButton->isEnabled());
    dialog.reject();
  }
}

TEST_F(SetPortTest, PrinterClassLinkWhosePrinterWentAwayKeepsItsMode) {
  // Opens on printer 1 in printer-class mode first.
  fakes_.usbPrinter.printerCount = 1;
  Show();
  Click(dialog_->usbPrinterRadio);
  PressOk();
  ASSERT_EQ(PrinterLink().Kind(), link::kPortUsbPrinter);

  // The printer goes away before the next showing.
  fakes_.usbPrinter.printerCount = 0;
  TSetPort& dialog = Show();
  EXPECT_FALSE(dialog.usbApiRadio->isVisible());
  EXPECT_TRUE(dialog.usbPrinterRadio->isVisible());
  // The mode of the open link is still shown and checked, but it cannot be chosen again and its
  // list is disabled.
  EXPECT_TRUE(dialog.usbPrinterRadio->isChecked());
  EXPECT_FALSE(dialog.usbPrinterRadio->isEnabled());
  EXPECT_FALSE(dialog.usbNameList->isEnabled());
}

TEST_F(SetPortTest, F1OpensTheHelpFile) {
  // Catches the help URL that the dialog opens, so no real viewer starts.
  ui::testing::HelpCatcher catcher;
  TSetPort& dialog = Show();
  // F1 goes to the port name's line edit, which has focus when the dialog is shown, and must still
  // reach the dialog's help.
  QTest::keyClick(dialog.portNameList->lineEdit(), Qt::Key_F1);
  ASSERT_EQ(catcher.opened.size(), 1);
  // Only the end of the local path is checked, so the folder the file lies in does not matter.
  EXPECT_TRUE(catcher.opened.front().toLocalFile().endsWith("/Lumora.chm"));
  EXPECT_TRUE(DialogOpen());
}

// Where the dialog lies its controls out by hand: none covers another
// (printer-class mode hides behind API mode, and only one of the two shows).
TEST_F(SetPortTest, NoTwoControlsOverlapInTheLayout) {
  TSetPort& dialog = Show();
  // Lets pending show and layout events run, so the geometries read below are final.
  QCoreApplication::processEvents();
  std::vector<QWidget*> shown;
  for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Only direct children that are visible are counted; the hidden one of the two USB radios is
    // left out.
    if (child->isVisibleTo(&dialog)) shown.push_back(child);
  }
  // Four radio buttons, four groups, the link test and the two buttons.
  ASSERT_EQ(shown.size(), 11u);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Every control must lie inside the dialog and every pair, each taken once with i before j,
    // must not intersect.
    EXPECT_TRUE(dialog.rect().contains(shown[i]->geometry())) << ui::testing::Describe(*shown[i]);
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
          << ui::testing::Describe(*shown[i]) << " / " << ui::testing::Describe(*shown[j]);
    }
  }
}

// A connector that reaches no one: each connect fails as the test says, and
// the addresses and limits it was asked for are kept.
class ScriptedConnector final : public link::NetworkConnector {
 public:
  // Records the address and the limit it was asked for, then returns the set failure, so every
  // connect fails and nothing is reached.
  Result<std::unique_ptr<link::SerialDevice>, link::ConnectFailure> Connect(
      const link::NetworkAddress& address, std::uint32_t timeoutMs) override {
    asked.push_back(address);
    limits.push_back(timeoutMs);
    return Fail(failure);
  }

  // Public so tests can choose the failure for each case; by default connections are refused.
  link::ConnectFailure failure{link::ConnectFailureKind::kRefused, "Connection refused"};
  // Cleared by the tests between cases; used to check that exactly one connect was tried, and with
  // which host and port.
  std::vector<link::NetworkAddress> asked;
  // Never cleared, so it gathers the limit of every attempt in a test.
  std::vector<std::uint32_t> limits;
};

class SetPortNetworkTest : public SetPortTest {
 protected:
  // The link's network connections go to the scripted connector instead of
  // the system's.
  void ConnectThroughTheScript() {
    // Copies the link's current backends, fakes included, and replaces only the network connector.
    link::LinkBackends backends = PrinterLink().Backends();
    backends.network = &connector_;
    UseLinkBackends(backends);
  }

  // Chooses "网络" and types the host and the port as a user does.
  void TypeNetworkPrinter(const QString& host, const QString& port) {
    // The radio comes first because the host and port fields are disabled until it is chosen, and
    // keystrokes to a disabled field do nothing.
    Click(dialog_->networkRadio);
    dialog_->hostEdit->clear();
    QTest::keyClicks(dialog_->hostEdit, host);
    // Clearing first removes the preset 9100, so the typed port replaces it instead of being added
    // to it.
    dialog_->tcpPortEdit->clear();
    QTest::keyClicks(dialog_->tcpPortEdit, port);
  }

  void TypeLoopbackPrinter(std::uint16_t port) {
    TypeNetworkPrinter(QStringLiteral("127.0.0.1"), QString::number(port));
  }

  QString LoopbackName(std::uint16_t port) const {
    return QStringLiteral("127.0.0.1:%1").arg(port);
  }

  // Port 0 lets the system choose a free port, which is read back with TcpPort(); each test gets
  // its own listener.
  sim::VirtualPrinter netPrinter_{sim::TcpListen{"127.0.0.1", 0}};
  // Unused until ConnectThroughTheScript installs it.
  ScriptedConnector connector_;
};

TEST_F(SetPortNetworkTest, FirstShowingOffersNetworkWithPort9100AndItsFieldsOff) {
  TSetPort& dialog = Show();
  EXPECT_EQ(dialog.networkRadio->text(), "网络");
  EXPECT_EQ(dialog.networkRadio->objectName(), "RbNet");
  EXPECT_EQ(dialog.hostEdit->objectName(), "EdHost");
  EXPECT_EQ(dialog.tcpPortEdit->objectName(), "EdTcpPort");
  EXPECT_EQ(dialog.networkGroup->title(), "网络设置");
  EXPECT_TRUE(dialog.networkRadio->isVisible());
  EXPECT_TRUE(dialog.networkRadio->isEnabled());
  EXPECT_FALSE(dialog.networkRadio->isChecked());
  // The host starts empty and the port starts at 9100, both disabled because serial is chosen.
  EXPECT_EQ(dialog.hostEdit->text(), "");
  EXPECT_EQ(dialog.tcpPortEdit->text(), "9100");
  EXPECT_FALSE(dialog.hostEdit->isEnabled());
  EXPECT_FALSE(dialog.tcpPortEdit->isEnabled());
  QStringList labels;
  // Labels are listed in child order, host label first.
  for (const QLabel* label : dialog.networkGroup->findChildren<QLabel*>()) labels << label->text();
  EXPECT_EQ(labels, QStringList({"主机名或地址:", "TCP端口:"}));
}

TEST_F(SetPortNetworkTest, EachRadioEnablesItsOwnFieldsAndTheLinkTestGoesWithTheByteStreams) {
  fakes_.usbApi.AddDevice(0);
  TSetPort& dialog = Show();
  struct Row {
    QRadioButton* radio;
    int kind;
    bool serialFields;
    bool linkTest;
    bool networkFields;
  };
  // Network alternates with each other kind, so leaving network and coming back is checked for
  // every kind. The link test goes with network and serial and is off for parallel and USB API.
  for (const Row& row : {Row{dialog.networkRadio, link::kPortNetwork, false, true, true},
                         Row{dialog.parallelRadio, link::kPortParallel, false, false, false},
                         Row{dialog.networkRadio, link::kPortNetwork, false, true, true},
                         Row{dialog.usbApiRadio, link::kPortUsbApi, false, false, false},
                         Row{dialog.networkRadio, link::kPortNetwork, false, true, true},
                         Row{dialog.serialRadio, link::kPortSerial, true, true, false}}) {
    SCOPED_TRACE(row.kind);
    Click(row.radio);
    EXPECT_EQ(LinkState().PendingPortKind, row.kind);
    EXPECT_EQ(dialog.hostEdit->isEnabled(), row.networkFields);
    EXPECT_EQ(dialog.tcpPortEdit->isEnabled(), row.networkFields);
    EXPECT_EQ(dialog.linkTestCheck->isEnabled(), row.linkTest);
    EXPECT_EQ(dialog.portNameList->isEnabled(), row.serialFields);
    EXPECT_EQ(dialog.baudList->isEnabled(), row.serialFields);
    EXPECT_EQ(dialog.lptNameList->isEnabled(), row.kind == link::kPortParallel);
    EXPECT_EQ(dialog.usbNameList->isEnabled(), row.kind == link::kPortUsbApi);
  }
}

TEST_F(SetPortNetworkTest, LoopbackPrinterOpensWithTheLinkTest) {
  // Stops the test early if the listener could not start, showing its error.
  ASSERT_TRUE(netPrinter_.Running()) << netPrinter_.Error();
  Show();
  TypeLoopbackPrinter(netPrinter_.TcpPort());
  PressOk();
  // On failure, the prompter's texts are joined so the message appears in the output.
  EXPECT_TRUE(Messages().empty()) << prompter_.Texts().join('|').toStdString();
  EXPECT_FALSE(DialogOpen());
  // The status names the network kind, then host:port.
  ExpectOneUpdate("端口名称： 网络 " + LoopbackName(netPrinter_.TcpPort()),
                  LinkControls::kSerialOrUsbOpened);
  EXPECT_TRUE(PrinterLink().IsOpen());
  const link::LinkStatus state = PrinterLink().Status();
  EXPECT_EQ(state.kind, link::kPortNetwork);
  EXPECT_EQ(state.linkName, LoopbackName(netPrinter_.TcpPort()).toStdString());
  EXPECT_EQ(state.networkHost, "127.0.0.1");
  EXPECT_EQ(state.networkPort, netPrinter_.TcpPort());
  EXPECT_TRUE(state.verifiedOnOpen);
  EXPECT_EQ(netPrinter_.Received(), link::LinkTestCmd());
  // The serial printer on COM1 received nothing, so the open went only over TCP.
  EXPECT_EQ(printer_.Received(), "") << "the serial printer was left alone";

  // The connection carries data from then on, both ways: the version query
  // goes out and the printer's version comes back.
  ASSERT_TRUE(link::WriteData(PrinterLink(), "\x02v", 2, 2000));
  // Counts every byte received on the connection, the link test command included, since Received()
  // is compared with the command followed by the query.
  EXPECT_TRUE(netPrinter_.WaitForReceived(4, kPrinterWait));
  EXPECT_EQ(netPrinter_.Received(), link::LinkTestCmd() + "\x02v");
  const std::string version = netPrinter_.Profile().versionText;
  std::string reply;
  const auto deadline = std::chrono::steady_clock::now() + kPrinterWait;
  // Reads in waits of up to 200 until the reply is as long as the printer's version text or the
  // deadline passes; a short or wrong reply then fails the comparison.
  while (reply.size() < version.size() && std::chrono::steady_clock::now() < deadline) {
    if (link::WaitForData(PrinterLink(), 200)) reply += link::ReadData(PrinterLink()).text;
  }
  EXPECT_EQ(reply, version);
}

TEST_F(SetPortNetworkTest, LoopbackPrinterOpensWithoutTheLinkTestSendingNothing) {
  netPrinter_.SetSilent(true);
  TSetPort& dialog = Show();
  TypeLoopbackPrinter(netPrinter_.TcpPort());
  Click(dialog.linkTestCheck);
  PressOk();
  EXPECT_TRUE(Messages().empty()) << prompter_.Texts().join('|').toStdString();
  ExpectOneUpdate("端口名称： 网络 " + LoopbackName(netPrinter_.TcpPort()),
                  LinkControls::kSerialOrUsbOpened);
  EXPECT_TRUE(PrinterLink().IsOpen());
  EXPECT_FALSE(PrinterLink().Status().verifiedOnOpen);
  // Waiting for the connection first makes the empty check below meaningful, rather than a result
  // read before the connection arrived.
  EXPECT_TRUE(netPrinter_.WaitForConnections(1, kPrinterWait));
  EXPECT_EQ(netPrinter_.Received(), "");
}

TEST_F(SetPortNetworkTest, SilentNetworkPrinterEndsInPortNotOpen) {
  netPrinter_.SetSilent(true);
  TSetPort& dialog = Show();
  TypeLoopbackPrinter(netPrinter_.TcpPort());
  PressOk();
  // Same message and update as the silent serial printer: the connection succeeded, but the link
  // test got no answer.
  ExpectOneMessage("端口设置", "端口没有打开", PromptIcon::None);
  ExpectOneUpdate("端口名称： ", LinkControls::kOpenFailed);
  EXPECT_TRUE(DialogOpen());
  EXPECT_TRUE(dialog.okButton->isEnabled());
  EXPECT_FALSE(PrinterLink().IsOpen());
  // The connection opened for the test was closed, so the handle is empty here too.
  EXPECT_FALSE(LinkState().ComHandle.load()) << "the link test closed the connection";
  EXPECT_EQ(netPrinter_.Received(), link::LinkTestCmd());
}

TEST_F(SetPortNetworkTest, RefusedPortIsNamedWithItsHostAndNothingIsOpen) {
  // A loopback port with nothing listening; 0 means none could be found, which the next line
  // rejects.
  const std::uint16_t refusing = test::RefusingLoopbackPort();
  ASSERT_NE(refusing, 0);
  TSetPort& dialog = Show();
  TypeLoopbackPrinter(refusing);
  PressOk();
  // A refusal names host and port, and gives its reason after the full-width colon.
  ExpectOneMessage("端口设置",
                   "无法连接到 " + LoopbackName(refusing) + "：连接被拒绝,该端口上没有打印机在监听",
                   PromptIcon::None);
  // A connect failure leaves controls unchanged, unlike a failed link test, which gives
  // kOpenFailed.
  ExpectOneUpdate("端口名称：", LinkControls::kUnchanged);
  EXPECT_TRUE(DialogOpen());
  EXPECT_TRUE(dialog.okButton->isEnabled());
  EXPECT_FALSE(PrinterLink().IsOpen());
  EXPECT_FALSE(LinkState().ComHandle.load());
}

TEST_F(SetPortNetworkTest, EachPrinterOutOfReachIsNamedWithItsReason) {
  ConnectThroughTheScript();
  struct Case {
    const char* host;
    const char* port;
    link::ConnectFailureKind kind;
    const char* reason;
    const char* message;
  };
  // One case for each kind of failure. kFailed passes the system's reason text through unchanged,
  // and an IPv6 host is bracketed in the message.
  const Case cases[] = {
      {"printer-7.example", "9100", link::ConnectFailureKind::kUnresolved,
       "Name or service not known", "无法连接到 printer-7.example:9100：找不到此主机名"},
      {"192.0.2.20", "6101", link::ConnectFailureKind::kRefused, "Connection refused",
       "无法连接到 192.0.2.20:6101：连接被拒绝,该端口上没有打印机在监听"},
      {"192.0.2.20", "9100", link::ConnectFailureKind::kTimedOut, "Connection timed out",
       "无法连接到 192.0.2.20:9100：3秒内没有应答,请检查打印机是否开机、地址是否正确"},
      {"10.0.0.5", "9100", link::ConnectFailureKind::kFailed, "Network is unreachable",
       "无法连接到 10.0.0.5:9100：Network is unreachable"},
      {"fe80::1", "9100", link::ConnectFailureKind::kFailed, "No route to host",
       "无法连接到 [fe80::1]:9100：No route to host"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    connector_.failure = {c.kind, c.reason};
    connector_.asked.clear();
    prompter_.ClearCalls();
    TSetPort& dialog = Show();
    TypeNetworkPrinter(QString::fromUtf8(c.host), QString::fromUtf8(c.port));
    PressOk();
    ExpectOneMessage("端口设置", QString::fromUtf8(c.message), PromptIcon::None);
    ExpectOneUpdate("端口名称：", LinkControls::kUnchanged);
    EXPECT_TRUE(DialogOpen());
    EXPECT_TRUE(dialog.okButton->isEnabled());
    EXPECT_FALSE(PrinterLink().IsOpen());
    // Exactly one attempt is made per OK, with the host as typed and the port parsed.
    ASSERT_EQ(connector_.asked.size(), 1u);
    EXPECT_EQ(connector_.asked[0].host, c.host);
    EXPECT_EQ(std::to_string(connector_.asked[0].port), c.port);
  }
  // Every attempt across all cases used the same connect limit.
  EXPECT_THAT(connector_.limits, ::testing::Each(link::kNetworkConnectMs));
}

TEST_F(SetPortNetworkTest, AMistypedAddressIsSaidBeforeAnythingIsClosedOrTried) {
  ConnectThroughTheScript();
  // COM1 is opened first, so each case can show that a mistyped address leaves the open link
  // alone.
  Show();
  PressOk();
  ASSERT_TRUE(PrinterLink().IsOpen()) << "COM1 is open before the mistakes";

  struct Case {
    const char* host;
    const char* port;
    const char* message;
  };
  constexpr char kBadHost[] = "输入主机名错误,请输入打印机的主机名或IP地址";
  constexpr char kBadPort[] = "输入TCP端口错误,请输入1到65535之间的端口号";
  // Hosts are refused if blank, carrying a port or a scheme, containing a space, or with an
  // unclosed bracket; ports are refused if empty, out of 1 to 65535, signed, not all digits, or
  // six digits long.
  const Case cases[] = {
      {"", "9100", kBadHost},
      {"   ", "9100", kBadHost},
      {"192.0.2.20:9100", "9100", kBadHost},
      {"tcp://192.0.2.20", "9100", kBadHost},
      {"printer 7", "9100", kBadHost},
      {"[::1", "9100", kBadHost},
      {"192.0.2.20", "70000", kBadPort},
      {"192.0.2.20", "0", kBadPort},
      {"192.0.2.20", "", kBadPort},
      {"192.0.2.20", "91OO", kBadPort},
      {"192.0.2.20", "-9100", kBadPort},
      {"192.0.2.20", "123456", kBadPort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.host) + " / " + c.port);
    prompter_.ClearCalls();
    TSetPort& dialog = Show();
    TypeNetworkPrinter(QString::fromUtf8(c.host), QString::fromUtf8(c.port));
    PressOk();
    ExpectOneMessage("端口设置", QString::fromUtf8(c.message), PromptIcon::None);
    // No update is reported and no connection is tried, so the check comes before anything is
    // closed.
    EXPECT_TRUE(updates_.empty());
    EXPECT_TRUE(DialogOpen());
    EXPECT_TRUE(dialog.okButton->isEnabled());
    EXPECT_TRUE(connector_.asked.empty()) << "a connection was tried";
    EXPECT_TRUE(PrinterLink().IsOpen()) << "the open link was dropped";
    EXPECT_EQ(PrinterLink().Kind(), link::kPortSerial);
    // The dialog is left without OK so the serial link stays as it was for the next case.
    dialog.reject();
  }
}

TEST_F(SetPortNetworkTest, AddressesAreTakenAsTypedLessTheirBlanksAndBrackets) {
  ConnectThroughTheScript();
  struct Case {
    const char* host;
    const char* port;
    link::NetworkAddress asked;
  };
  // Blanks around the host and the port are dropped, brackets around an IPv6 host are removed, a
  // bare IPv6 host is accepted, and 1 and 65535 are the accepted ends of the port range.
  const Case cases[] = {
      {"  printer-7.example ", " 9101 ", {"printer-7.example", 9101}},
      {"[::1]", "9100", {"::1", 9100}},
      {"::1", "1", {"::1", 1}},
      {"192.0.2.20", "65535", {"192.0.2.20", 65535}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    connector_.asked.clear();
    Show();
    TypeNetworkPrinter(QString::fromUtf8(c.host), QString::fromUtf8(c.port));
    PressOk();
    ASSERT_EQ(connector_.asked.size(), 1u);
    // Compares the whole address, host and port together.
    EXPECT_EQ(connector_.asked[0], c.asked);
  }
}

TEST_F(SetPortNetworkTest, EnterInTheHostFieldIsOk) {
  Show();
  TypeLoopbackPrinter(netPrinter_.TcpPort());
  // Return in the host field acts as OK, as it does in the port name box.
  QTest::keyClick(dialog_->hostEdit, Qt::Key_Return);
  EXPECT_TRUE(Messages().empty()) << prompter_.Texts().join('|').toStdString();
  EXPECT_FALSE(DialogOpen());
  EXPECT_EQ(PrinterLink().Kind(), link::kPortNetwork);
  EXPECT_TRUE(PrinterLink().IsOpen());
}

TEST_F(SetPortNetworkTest, ShowingAgainOffersTheNetworkPrinterLastTried) {
  TSetPort& first = Show();
  TypeLoopbackPrinter(netPrinter_.TcpPort());
  // Unticks the link test, so the next showing must show it unticked.
  Click(first.linkTestCheck);
  PressOk();
  ASSERT_TRUE(PrinterLink().IsOpen());

  // While it is open: chosen, with its host, port and link test choice.
  const auto expectNetworkChosen = [&](TSetPort& dialog, std::uint16_t port) {
    EXPECT_TRUE(dialog.networkRadio->isChecked());
    EXPECT_EQ(dialog.hostEdit->text(), "127.0.0.1");
    EXPECT_EQ(dialog.tcpPortEdit->text(), QString::number(port));
    EXPECT_TRUE(dialog.hostEdit->isEnabled());
    EXPECT_TRUE(dialog.tcpPortEdit->isEnabled());
    EXPECT_TRUE(dialog.linkTestCheck->isEnabled());
    EXPECT_FALSE(dialog.portNameList->isEnabled());
    EXPECT_EQ(LinkState().PendingPortKind, link::kPortNetwork);
  };
  TSetPort& again = Show();
  expectNetworkChosen(again, netPrinter_.TcpPort());
  EXPECT_FALSE(again.linkTestCheck->isChecked());
  // Cancel leaves the connection as it was.
  Click(again.cancelButton);
  EXPECT_TRUE(updates_.empty());
  EXPECT_TRUE(PrinterLink().IsOpen());
  EXPECT_TRUE(LinkState().ComHandle.load());

  // Not reached: still chosen, with the address that failed.
  const std::uint16_t refusing = test::RefusingLoopbackPort();
  Show();
  TypeLoopbackPrinter(refusing);
  PressOk();
  ASSERT_FALSE(PrinterLink().IsOpen());
  dialog_->reject();
  // After a failed attempt the dialog still offers network with the failing port, not the last
  // port that worked.
  expectNetworkChosen(Show(), refusing);

  // Another kind opened since: that kind is chosen, and the network fields
  // keep the last printer, off.
  dialog_->reject();
  Show();
  // Serial is chosen with the COM1 name remembered from before.
  Click(dialog_->serialRadio);
  PressOk();
  ASSERT_EQ(PrinterLink().Kind(), link::kPortSerial);
  ASSERT_TRUE(PrinterLink().IsOpen());
  TSetPort& serial = Show();
  EXPECT_TRUE(serial.serialRadio->isChecked());
  EXPECT_EQ(serial.hostEdit->text(), "127.0.0.1");
  // The network fields keep the last address tried, but stay disabled because serial is chosen.
  EXPECT_EQ(serial.tcpPortEdit->text(), QString::number(refusing));
  EXPECT_FALSE(serial.hostEdit->isEnabled());
  EXPECT_FALSE(serial.tcpPortEdit->isEnabled());
}

TEST_F(SetPortNetworkTest, SerialLinkIsClosedWhenTheNetworkPrinterOpens) {
  Show();
  PressOk();
  ASSERT_EQ(PrinterLink().Kind(), link::kPortSerial);
  // Keeps the serial device to compare with after the network open; ComHandle is also checked for
  // network connections in SilentNetworkPrinterEndsInPortNotOpen.
  const std::shared_ptr<link::SerialDevice> serial = LinkState().ComHandle.load();
  ASSERT_TRUE(serial);

  Show();
  TypeLoopbackPrinter(netPrinter_.TcpPort());
  PressOk();
  ASSERT_TRUE(PrinterLink().IsOpen());
  EXPECT_EQ(PrinterLink().Kind(), link::kPortNetwork);
  // The handle now holds something other than the serial device, so the serial device is no longer
  // the link's.
  EXPECT_NE(LinkState().ComHandle.load(), serial);
  EXPECT_EQ(LinkState().SerialPortName, "COM1") << "the serial name stays for the next showing";
}

// Renders the dialog as a technician sees it, with the serial controls and
// with a USB device listed, for scripts/screenshots (KESTRA_SCREENSHOT_DIR) or
// a temporary folder; the test checks only that the pictures could be made.
TEST_F(SetPortTest, Screenshots) {
  // Removed with its contents at the end of the test, so pictures are kept only in a folder named
  // by the variable.
  QTemporaryDir scratch;
  const QByteArray wanted = qgetenv("KESTRA_SCREENSHOT_DIR");
  const QString dir = wanted.isEmpty() ? scratch.path() : QString::fromLocal8Bit(wanted);
  // Creates the chosen folder and any missing parents; an existing folder is accepted.
  ASSERT_TRUE(QDir().mkpath(dir));
  // Lets pending events run so the widget is fully painted before it is grabbed, then saves the
  // picture as PNG under the given name.
  const auto save = [&](QWidget& widget, const char* name) {
    QCoreApplication::processEvents();
    const QString path = dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
  };

  save(Show(), "port_settings_serial");
  TSetPort& network = Show();
  Click(network.networkRadio);
  QTest::keyClicks(network.hostEdit, QStringLiteral("192.0.2.20"));
  save(network, "port_settings_network");
  // The device is added only after the serial and network pictures, so only the third picture
  // lists it.
  fakes_.usbApi.AddDevice(0);
  TSetPort& usb = Show();
  Click(usb.usbApiRadio);
  save(usb, "port_settings_usb");
}

}  // namespace
}  // namespace kestra::ui::portset
