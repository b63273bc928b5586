/*
 * Keeps one printer link's state behind a Link: a heap record of atomics that the worker threads
 * read, three texts under one mutex, and an optional transfer log. Most methods load or store one
 * field, while Status copies many into a LinkStatus. AttachTransferLog and NoteTransfer share an
 * in-flight counter, so once attachment returns no transfer still uses the replaced log. A
 * process-wide backend set seeds links made by the default constructor.
 */
#include "link/link.h"

#include <thread>

#include "link/clock.h"
#include "link/link_state.h"
#include "link/serial_device.h"

namespace kestra::link {
namespace {

// Before the program's start chose its backends only time exists; every
// channel fails for want of a backend.
LinkBackends& Installed() {
  // A function-local static, initialized once on first call; only the clock is set and every other
  // backend stays null.
  static LinkBackends installed{.clock = &SystemClock()};
  return installed;
}

}  // namespace

void InstallLinkBackends(const LinkBackends& backends) {
  // Reaches only links built afterwards, since each Link copies its backends when constructed.
  Installed() = backends;
}

const LinkBackends& InstalledLinkBackends() {
  return Installed();
}

Link::Link() : Link(Installed()) {}

Link::Link(const LinkBackends& backends) : record_(std::make_unique<LinkStateRecord>()) {
  record_->backends = backends;
}

Link::~Link() {
  // exchange takes the port out in one step, so a worker loading ComHandle meanwhile gets the port
  // or null, and a device it already holds stays alive through its shared_ptr.
  if (auto port = record_->ComHandle.exchange(nullptr)) port->Close();
}

std::int32_t Link::Kind() const {
  return record_->PortKind.load();
}

bool Link::IsOpen() const {
  return record_->PortOpen.load();
}

LinkStatus Link::Status() const {
  const LinkStateRecord& record = *record_;
  LinkStatus status;
  status.kind = record.PortKind.load();
  status.open = record.PortOpen.load();
  status.pendingKind = record.PendingPortKind.load();
  status.verifiedOnOpen = record.VerifyOnOpen;
  status.usbHandleHeld = record.UsbHandle.load() != -1;
  status.serialPortName = record.SerialPortName;
  status.linkName = record.LinkName;
  status.usbDeviceName = record.UsbDeviceName;
  status.lastUsbIndex = record.LastUsbIndex;
  status.networkHost = record.NetworkHost;
  status.networkPort = record.NetworkPort;
  return status;
}

void Link::SetOpen(bool open) {
  record_->PortOpen = open;
}

void Link::SetKind(std::int32_t kind) {
  record_->PortKind = kind;
}

void Link::SetPendingKind(std::int32_t kind) {
  record_->PendingPortKind = kind;
}

std::uint32_t Link::LimitInForce() const {
  return record_->WriteTimeoutMs.load();
}

void Link::PutLimitInForce(std::uint32_t ms) {
  record_->WriteTimeoutMs = ms;
}

std::string Link::AccessRefusal() const {
  std::lock_guard lock(textMutex_);
  return accessRefusal_;
}

void Link::SetAccessRefusal(const std::string& hint) {
  std::lock_guard lock(textMutex_);
  accessRefusal_ = hint;
}

std::string Link::LastSerialError() const {
  std::lock_guard lock(textMutex_);
  return serialError_;
}

void Link::NoteSerialError(const std::string& reason) {
  std::lock_guard lock(textMutex_);
  serialError_ = reason;
}

bool Link::DeviceLost() const {
  return record_->DeviceGone.load();
}

void Link::NoteDeviceLost(bool lost) {
  // Clearing the loss also forgets its reason, while marking a loss this way keeps whatever reason
  // was stored before.
  if (!lost) {
    std::lock_guard lock(textMutex_);
    lossReason_.clear();
  }
  record_->DeviceGone = lost;
}

void Link::NoteDeviceLostBecause(const std::string& reason) {
  {
    std::lock_guard lock(textMutex_);
    lossReason_ = reason;
  }
  // After the reason, so whoever sees the loss finds its reason too.
  record_->DeviceGone = true;
}

std::string Link::DeviceLossReason() const {
  std::lock_guard lock(textMutex_);
  return lossReason_;
}

const LinkBackends& Link::Backends() const {
  return record_->backends;
}

Clock& Link::LinkClock() const {
  Clock* clock = record_->backends.clock;
  // A Link built from backends with no clock, such as LinkBackends{}, still gets the system clock
  // here.
  return clock != nullptr ? *clock : SystemClock();
}

LinkStateRecord& Link::Record() {
  return *record_;
}

const LinkStateRecord& Link::Record() const {
  return *record_;
}

ParallelChannelState& Link::Parallel() {
  return parallel_;
}

void Link::AttachTransferLog(TransferLog* log, const std::string& name) {
  // Cleared first so new transfers see no log and return at once; the loop then waits out those
  // already counted in.
  transferLog_.store(nullptr);
  while (transfersInFlight_.load() != 0) std::this_thread::yield();
  logFollowsPort_ = name.empty();
  if (log == nullptr) {
    transferLogName_.store(nullptr);
    return;
  }
  // The name before the log: a transfer that finds the log finds its name.
  transferLogName_.store(log->KeepPortName(logFollowsPort_ ? portName_ : name));
  transferLog_.store(log);
}

void Link::NoteTransfer(TransferDirection direction, std::string_view bytes, bool written) {
  if (transferLog_.load() == nullptr) return;
  // Counted in before the log is read again, and only that second reading
  // is used: a log being replaced is either seen gone, or waited for.
  transfersInFlight_.fetch_add(1);
  if (TransferLog* log = transferLog_.load()) {
    log->Transfer(transferLogName_.load(), Kind(), direction, bytes, written);
  }
  transfersInFlight_.fetch_sub(1);
}

void Link::NameTransfers(const std::string& portName) {
  // portName_ is always updated, but an attached log's name changes only when it follows the port;
  // a log given its own name keeps it.
  portName_ = portName;
  TransferLog* log = transferLog_.load();
  if (logFollowsPort_ && log != nullptr) transferLogName_.store(log->KeepPortName(portName));
}

const std::string& Link::PortName() const {
  return portName_;
}

}  // namespace kestra::link
