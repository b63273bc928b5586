// Opening a link to the printer, the way the port dialog runs it.
//
// Every open first closes whatever is open, of any kind, so that only one link
// exists at a time and an earlier link is never left half-used: after a
// failed open nothing is open. Then the chosen kind is opened through its
// channel and the link keeps its kind, handles and the names shown in the
// status bar. A refusal for lack of permission is kept in the link
// (Link::AccessRefusal). A serial link may be checked with the printer's link test;
// a printer that does not answer leaves the port closed.
//
// Nothing here shows anything: each open succeeds or says why not, and the
// dialog words that and turns it into the main window's enabling. Showing the dialog lists
// the API-mode USB devices by opening each index in turn, which needs the
// devices free, so an open API-mode link is closed for the listing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "link/link.h"
#include "link/network_address.h"
#include "link/port_choice.h"

namespace kestra::link {

// Why an open left no link.
enum class OpenFailureKind {
  // The link test went unanswered (or the parallel open failed): the choices
  // are remembered, but no link is open.
  kNotConnected,
  kBadPortName,
  kSerialNotOpened,
  kUsbApiNotOpened,
  kUsbPrinterNotOpened,
  // No USB device was chosen: nothing was tried.
  kNoUsbDevice,
  // The network printer could not be reached, each for its own reason.
  kNetworkUnresolved,
  kNetworkRefused,
  kNetworkTimedOut,
  kNetworkFailed,
};

struct OpenFailure {
  OpenFailureKind kind = OpenFailureKind::kNotConnected;
  // The system's reason, where the open got that far ("Permission denied",
  // "No such file or directory"); empty otherwise.
  std::string reason;
};

using OpenResult = Result<void, OpenFailure>;

// Closes the current link whatever its kind, as every open begins.
void CloseCurrentLink(Link& link);

// Closes only what the link's kind holds, open or half-opened, as the window
// does at exit; the link is not marked closed.
void CloseLinkOfItsKind(Link& link);

// typedName is the text of the port name box; the name is upper-cased (a
// /dev/ path stays as typed), checked and opened with the limit 2000 ms put
// in force.
OpenResult OpenSerialLink(Link& link, const std::string& typedName,
                          const SerialListPositions& positions, bool runLinkTest);

OpenResult OpenParallelLink(Link& link, const std::string& lptText);

// entry is the chosen text of the USB list ("QZUSB-n").
OpenResult OpenUsbApiLink(Link& link, const std::string& entry);

// entry is the chosen text of the printer-class list, position its place in it.
OpenResult OpenUsbPrinterLink(Link& link, const std::string& entry, int position);

// Connects to a network printer within kNetworkConnectMs and, when asked,
// runs the link test on the connection, as a serial open does; a printer
// that does not answer it leaves the link closed. The link is shown as
// "host:port" (NetworkDisplayName).
inline constexpr std::uint32_t kNetworkConnectMs = 3000;
OpenResult OpenNetworkLink(Link& link, const NetworkAddress& address, bool runLinkTest,
                           std::uint32_t connectMs = kNetworkConnectMs);

// The list positions of the dialog at an OK that got as far as trying the
// link, kept for the next showing while a link is open; with them the kind
// whose radio was checked and the serial port name as the box held it.
struct RememberedChoices {
  int baud = 0;
  int dataBits = 0;
  int stopBits = 0;
  int flow = 0;
  int parity = 0;
  int lpt = 0;
  int usb = 0;
  bool verifyOnOpen = false;
  std::int32_t kind = kPortSerial;
  std::string portName;
};

void RememberChoices(Link& link, const RememberedChoices& choices);
RememberedChoices LastChoices(const Link& link);

// The network printer offered at the dialog's next showing, as if it had
// just been tried (the program's start puts the last one of an earlier run
// here).
void RememberNetworkPrinter(Link& link, const NetworkAddress& address);

// A technician picks the same printer every morning: the window's link
// offers the remembered choice even while no link is open once this is on
// (the program's start turns it on and fills the memory from the user's
// settings). Off, as for every link a test or kestra-cli makes, the dialog
// offers its own defaults whenever no link is open. Nothing is offered
// before a choice was remembered.
void OfferChoicesWhileClosed(Link& link, bool offer);
std::optional<RememberedChoices> ChoicesOfferedWhileClosed(const Link& link);

// Whether the dialog's "测试是否连接成功" is checked when it shows with no
// link open (while one is, it shows how that link was opened). Checked
// unless the user's options say otherwise.
void PresetLinkTest(Link& link, bool check);
bool LinkTestPreset(const Link& link);

// The serial devices present in folder (normally /dev): ttyS*, then ttyUSB*,
// then ttyACM*, each family in port-number order, as full paths.
std::vector<std::string> ListSerialDevices(const std::string& folder = "/dev");

}  // namespace kestra::link
