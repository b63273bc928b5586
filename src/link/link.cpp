#include "link/link.h"

#include "link/clock.h"
#include "link/link_state.h"
#include "link/serial_device.h"

namespace kestra::link {
namespace {

// Before the program's start chose its backends only time exists; every
// channel fails for want of a backend.
LinkBackends& Installed() {
  static LinkBackends installed{.clock = &SystemClock()};
  return installed;
}

}  // namespace

void InstallLinkBackends(const LinkBackends& backends) {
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
  transferLog_ = log;
  transferLogName_ = log != nullptr ? log->KeepPortName(name) : nullptr;
}

void Link::NoteTransfer(TransferDirection direction, std::string_view bytes, bool written) {
  if (transferLog_ != nullptr) {
    transferLog_->Transfer(transferLogName_, Kind(), direction, bytes, written);
  }
}

}  // namespace kestra::link
