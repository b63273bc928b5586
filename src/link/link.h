// One link to one printer, as an object.
//
// The program's start creates the link (the window has one; kestra-cli one
// per printer, each on its own thread) and hands it down: to the exchange
// channel, the workers, the dialogs and the port opening. Nothing else reaches
// a link, so two links never share a port, a kind, an error text or a time
// limit.
//
// The data path dispatches on the link's kind: 0 serial, 1 parallel, 2 USB
// API mode, 3 USB printer-class mode, 4 network (raw TCP, as printers take
// on port 9100). None of its calls shows or throws anything; they report
// through their results.
//
// Threads: the send worker writes and the receive worker reads from their own
// threads while the main thread runs exchanges, so what those threads read
// (the kind, whether the link is open, the open serial port, the limit in
// force) is atomic. Exchanges are kept apart by protocol (the main thread
// stops the receive worker before it reads a reply), not by a lock. The names
// and the remembered choices belong to the thread that opens the link.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "link/transfer_log.h"

namespace kestra::link {

class Clock;
class NetworkConnector;
class SerialDeviceOpener;
class PortIo;
class ServiceControl;
class UsbApiLibrary;
class UsbPrinterLibrary;
struct LinkStateRecord;

enum PortKindValue : std::int32_t {
  kPortSerial = 0,
  kPortParallel = 1,
  kPortUsbApi = 2,
  kPortUsbPrinter = 3,
  kPortNetwork = 4,
};

// A network printer speaks on its TCP connection exactly what it speaks on
// its serial port, and the connection is carried by the same byte-stream
// device (link/serial_device.h): both kinds share the serial data path, its
// waits and its link test, and the windows offer a network link what they
// offer a serial one.
constexpr bool CarriesLikeSerial(std::int32_t kind) {
  return kind == kPortSerial || kind == kPortNetwork;
}

// Where a link reaches the operating system. Not owned. A channel without
// its backend simply fails.
struct LinkBackends {
  Clock* clock = nullptr;
  SerialDeviceOpener* serial = nullptr;
  NetworkConnector* network = nullptr;
  PortIo* portIo = nullptr;
  ServiceControl* services = nullptr;
  UsbApiLibrary* usbApi = nullptr;
  UsbPrinterLibrary* usbPrinter = nullptr;
};

// The backends the program runs on, chosen once where it starts (the real
// ones for the programs, the same for test programs unless a test hands its
// own link fakes). Until then only the clock is there.
void InstallLinkBackends(const LinkBackends& backends);
const LinkBackends& InstalledLinkBackends();

// The parallel channel's own state beside the port's base address.
struct ParallelChannelState {
  bool IsWindowsNT = false;   // refreshed at every OpenParallel
  bool ScmConnected = false;  // the service manager connection (ScmHandle) is held
  // The driver service was already running when DriverStart looked, so it is
  // not ours to stop or remove.
  bool DriverRunning = false;
};

// What a window shows of a link and decides by: a copy, taken on the thread
// that opens the link.
struct LinkStatus {
  std::int32_t kind = kPortSerial;
  bool open = false;
  // The kind whose radio the port dialog last had checked.
  std::int32_t pendingKind = kPortSerial;
  // The serial link was checked with the link test when it was opened.
  bool verifiedOnOpen = false;
  // A USB link still holds its device (the handle is not -1).
  bool usbHandleHeld = false;
  std::string serialPortName;  // the serial port as shown ("COM1", "/dev/ttyUSB0")
  // the parallel, USB or network link as shown ("LPT1", "QZUSB-1", "1",
  // "192.0.2.20:9100")
  std::string linkName;
  std::string usbDeviceName;   // the USB list entry last chosen
  int lastUsbIndex = 0;
  // The network printer last tried, as typed: offered at the next showing.
  std::string networkHost;
  std::uint16_t networkPort = 9100;
};

class Link {
 public:
  // On the installed backends.
  Link();
  explicit Link(const LinkBackends& backends);
  // Closes the serial port the link holds.
  ~Link();
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  std::int32_t Kind() const;
  bool IsOpen() const;
  LinkStatus Status() const;

  // The window marks its link closed at its creation and after a USB reset,
  // when the printer comes back as another device; the port dialog after an
  // open that failed. The kind goes back to serial after the USB reset.
  void SetOpen(bool open);
  void SetKind(std::int32_t kind);
  void SetPendingKind(std::int32_t kind);

  // The write time limit last put in force: every write puts its own, and
  // a caller that goes on with "whatever limit was last in force" (the
  // device test's commands) reads it here. A command refused because no link
  // is open still puts its limit in force, as the window always did.
  std::uint32_t LimitInForce() const;
  void PutLimitInForce(std::uint32_t ms);

  // Why the last open of this link's device was refused for lack of
  // permission, in words that say what would let the user open it; empty
  // unless it was. Every open begins by forgetting it.
  std::string AccessRefusal() const;
  void SetAccessRefusal(const std::string& hint);

  // The system's reason for the last failure of the serial channel on this
  // link ("Permission denied", ...); empty before any failure.
  std::string LastSerialError() const;
  void NoteSerialError(const std::string& reason);

  // The link's device went away under it (a serial adapter or a USB printer
  // pulled out, the line hung up): the data path notes it at the failed call
  // and says nothing; from then on the link refuses every write and read
  // without reaching the device, so whatever was running stops at its next
  // call. The window and kestra-cli close the link and say so once.
  // Forgotten when the port is opened again or the link closed.
  bool DeviceLost() const;
  void NoteDeviceLost(bool lost = true);
  // Marks the device lost with the system's words for why ("No such
  // device"), which DeviceLossReason gives until the loss is forgotten.
  void NoteDeviceLostBecause(const std::string& reason);
  std::string DeviceLossReason() const;

  const LinkBackends& Backends() const;
  Clock& LinkClock() const;

  // Puts every transfer over this link into log (not owned; nullptr for
  // none) under name. With an empty name the lines follow the link's port
  // (NameTransfers), as for the window's one link, which changes ports; until
  // a port is named they go under the link's kind. May be called while other
  // threads transfer: it returns once no transfer is still handing bytes to
  // the log it replaces, so that log may be closed right after. Call it on
  // the thread that opens the link.
  void AttachTransferLog(TransferLog* log, const std::string& name = {});
  // Reports one transfer to the attached log; nothing without one.
  void NoteTransfer(TransferDirection direction, std::string_view bytes, bool written = true);
  // The port the link's next transfers go over, as the technician knows it
  // ("/dev/ttyUSB0", "COM1", "LPT1", the USB list entry, "192.0.2.20:9100"):
  // a log attached without a name of its own names them so. Every open
  // calls it before its first transfer (a link test belongs to its port).
  void NameTransfers(const std::string& portName);

  // The port the link was last opened on (or is being opened on), as
  // NameTransfers named it; empty before any open. Read on the opening thread.
  const std::string& PortName() const;

  // For the link's own channels and the composition root.
  LinkStateRecord& Record();
  const LinkStateRecord& Record() const;
  ParallelChannelState& Parallel();

 private:
  std::unique_ptr<LinkStateRecord> record_;
  ParallelChannelState parallel_;
  // The workers transfer while the window's thread starts or stops a log:
  // a transfer counts itself in before it reads the log, and a new
  // attachment waits until the count is back to zero before the old log may
  // go. The count is only taken while a log is attached.
  std::atomic<TransferLog*> transferLog_{nullptr};
  std::atomic<const std::string*> transferLogName_{nullptr};
  std::atomic<int> transfersInFlight_{0};
  bool logFollowsPort_ = false;
  std::string portName_;
  mutable std::mutex textMutex_;
  std::string accessRefusal_;
  std::string serialError_;
  std::string lossReason_;
};

// One reply chunk: the count as the channel reported it, and the bytes only
// when that count is from 1 to 1000.
struct ReadResult {
  std::int32_t count = 0;
  std::string text;
};

// True when all count bytes went within timeoutMs (which is then the limit
// in force).
bool WriteData(Link& link, const char* data, std::int32_t count, std::uint32_t timeoutMs);
ReadResult ReadData(Link& link);
// The link test on the open serial port; a silent printer leaves it closed.
bool VerifyConnection(Link& link);

// Waits until ReadData has bytes to take, at most timeoutMs; true when it has.
// A serial link waits on the port itself, so bytes are taken the moment they
// arrive; the USB libraries and the parallel link have nothing to wait on and
// sleep the whole time. It never returns early empty-handed (a closed port, a
// far end that hung up): the rest of the time is slept, so a caller that
// loops on it cannot spin.
bool WaitForData(Link& link, std::uint32_t timeoutMs);

}  // namespace kestra::link
