// The one link to the printer, shared by the whole process.
//
// Only the port dialog opens a link; everything else reads the record, except
// WriteTimeoutMs, which each caller sets right before its exchange. The send
// worker writes and the receive worker reads from their own threads while the
// main thread runs exchanges, so every member those threads read is atomic.
// Exchanges are kept apart by protocol (the main thread stops the receive
// worker before it reads a reply), not by a lock.
//
// WriteData, ReadData and VerifyConnection dispatch on PortKind: 0 serial,
// 1 parallel, 2 USB API mode, 3 USB printer-class mode. None of them shows or
// throws anything; they report through their results.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace kestra::link {

class Clock;
class SerialDevice;
class SerialDeviceOpener;
class PortIo;
class ServiceControl;
class UsbApiLibrary;
class UsbPrinterLibrary;

enum PortKindValue : std::int32_t {
  kPortSerial = 0,
  kPortParallel = 1,
  kPortUsbApi = 2,
  kPortUsbPrinter = 3,
};

// Where the link reaches the operating system. Not owned. The program's start
// installs the real ones (InstallLinkBackends); until then only the clock is
// there, and a channel without its backend simply fails.
struct LinkBackends {
  Clock* clock = nullptr;
  SerialDeviceOpener* serial = nullptr;
  PortIo* portIo = nullptr;
  ServiceControl* services = nullptr;
  UsbApiLibrary* usbApi = nullptr;
  UsbPrinterLibrary* usbPrinter = nullptr;
};

struct LinkStateRecord {
  std::atomic<std::int32_t> PortKind{kPortSerial};
  std::atomic<bool> PortOpen{false};
  std::int32_t PendingPortKind = 0;

  // The open serial port; empty when none was ever opened or after a close
  // (the invalid handle). Atomic because the workers take it from their own
  // threads while the main thread closes and replaces it: each call loads its
  // own reference, so a device closed meanwhile stays valid (and refuses I/O)
  // until that call returns. Set it empty with ComHandle.store(nullptr).
  std::atomic<std::shared_ptr<SerialDevice>> ComHandle;
  std::atomic<std::int32_t> UsbHandle{0};
  std::atomic<std::uint16_t> LptBase{0};
  std::atomic<std::uint32_t> WriteTimeoutMs{0};
  std::atomic<std::int32_t> WrittenTotal{0};

  std::string LinkName;
  std::string SerialPortName;
  std::string UsbDeviceName;
  bool VerifyOnOpen = false;

  std::int32_t LastBaudIndex = 0;
  std::int32_t LastDataBitsIndex = 0;
  std::int32_t LastStopBitsIndex = 0;
  std::int32_t LastFlowIndex = 0;
  std::int32_t LastParityIndex = 0;
  std::int32_t LastLptIndex = 0;
  std::int32_t LastUsbIndex = 0;

  LinkBackends backends;
};

// The record in force on the calling thread: the process-wide one, unless
// this thread installed its own with a ThreadLinkState.
LinkStateRecord& LinkState();

// A link record of the calling thread's own, in force from construction to
// destruction (then the thread sees the process-wide record again), closed
// on the way out. kestra-cli talks to several printers at once, one thread
// each, and each thread needs its own port, kind and WriteTimeoutMs; the
// window never installs one, so what it sees is unchanged. Everything that
// reaches the record through LinkState() follows the thread, the serial
// channel's last error included. The parallel channel and the USB libraries
// keep process-wide state of their own, so only serial links run side by
// side this way.
class ThreadLinkState {
 public:
  ThreadLinkState();
  ~ThreadLinkState();
  ThreadLinkState(const ThreadLinkState&) = delete;
  ThreadLinkState& operator=(const ThreadLinkState&) = delete;

 private:
  std::unique_ptr<LinkStateRecord> record_;
  LinkStateRecord* previous_;
};

// True on a thread that has a ThreadLinkState in force.
bool ThreadHasOwnLinkState();

// Closes whatever the record holds and puts every member back to its initial
// value, with the installed backends. For start-up and for tests between cases.
void ResetLinkState();

// The backends the program runs on, chosen where it starts (the composition
// root: the real ones for the program, the same for test programs unless a
// test swaps in fakes). They are in force from now on and after every
// ResetLinkState.
void InstallLinkBackends(const LinkBackends& backends);

// The backends in force; a test swaps in fakes with SetLinkBackends until the
// next ResetLinkState.
LinkBackends& Backends();
void SetLinkBackends(const LinkBackends& backends);

// One reply chunk: the count as the channel reported it, and the bytes only
// when that count is from 1 to 1000.
struct ReadResult {
  std::int32_t count = 0;
  std::string text;
};

bool WriteData(const char* data, std::int32_t count);
ReadResult ReadData();
bool VerifyConnection();

// Waits until ReadData has bytes to take, at most timeoutMs; true when it has.
// A serial link waits on the port itself, so bytes are taken the moment they
// arrive; the USB libraries and the parallel link have nothing to wait on and
// sleep the whole time. It never returns early empty-handed (a closed port, a
// far end that hung up): the rest of the time is slept, so a caller that
// loops on it cannot spin.
bool WaitForData(std::uint32_t timeoutMs);

}  // namespace kestra::link
