/*
 * Keeps a process-wide link record and lets a thread substitute its own: LinkState gives the
 * record of the ThreadLinkState alive on this thread, else one static record. ThreadLinkState
 * objects nest, each restoring the previous record when destroyed, so they end in reverse order on
 * their own thread.
 */
#include "link/link_state.h"

#include "link/clock.h"
#include "link/parallel_channel.h"
#include "link/serial_device.h"

namespace kestra::link {
namespace {

// Before the program's start chose its backends only time exists; every
// channel fails for want of a backend.
LinkBackends& InstalledBackends() {
  static LinkBackends installed{.clock = &SystemClock()};
  return installed;
}

LinkStateRecord& MakeRecord() {
  static LinkStateRecord record;
  record.backends = InstalledBackends();
  return record;
}

thread_local LinkStateRecord* threadRecord = nullptr;

}  // namespace

LinkStateRecord& LinkState() {
  if (threadRecord != nullptr) return *threadRecord;
  // The reference is bound once, so MakeRecord runs on first use only; later installs reach the
  // record through InstallLinkBackends.
  static LinkStateRecord& record = MakeRecord();
  return record;
}

ThreadLinkState::ThreadLinkState()
    : record_(std::make_unique<LinkStateRecord>()), previous_(threadRecord) {
  record_->backends = InstalledBackends();
  threadRecord = record_.get();
}

ThreadLinkState::~ThreadLinkState() {
  // Closes the port this thread's record holds before the record is freed.
  if (auto port = record_->ComHandle.exchange(nullptr)) port->Close();
  threadRecord = previous_;
}

bool ThreadHasOwnLinkState() {
  return threadRecord != nullptr;
}

void ResetLinkState() {
  LinkStateRecord& link = LinkState();
  // Resets whichever record is current, the thread's own if it has one.
  if (auto port = link.ComHandle.exchange(nullptr)) port->Close();

  link.PortKind = kPortSerial;
  link.PortOpen = false;
  link.PendingPortKind = 0;
  link.UsbHandle = 0;
  link.LptBase = 0;
  link.WriteTimeoutMs = 0;
  link.WrittenTotal = 0;
  link.LinkName.clear();
  link.SerialPortName.clear();
  link.UsbDeviceName.clear();
  link.VerifyOnOpen = false;
  link.LastBaudIndex = 0;
  link.LastDataBitsIndex = 0;
  link.LastStopBitsIndex = 0;
  link.LastFlowIndex = 0;
  link.LastParityIndex = 0;
  link.LastLptIndex = 0;
  link.LastUsbIndex = 0;
  link.backends = InstalledBackends();
  ResetParallelChannel();
}

void InstallLinkBackends(const LinkBackends& backends) {
  InstalledBackends() = backends;
  // Updates both the default for new records and the current record.
  LinkState().backends = backends;
}

LinkBackends& Backends() {
  return LinkState().backends;
}

void SetLinkBackends(const LinkBackends& backends) {
  LinkState().backends = backends;
}

}  // namespace kestra::link
