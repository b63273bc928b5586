/*
 * Implements the register fake: each port read or write updates the registers or read queues and
 * adds an entry to the access log, all under one mutex. After each access, the optional hook runs
 * outside the lock. The inspection calls copy or scan the log under the same mutex, so tests can
 * read it while another thread drives the port.
 */
#include "support/fake_port_io.h"

namespace kestra::test {

std::uint8_t FakePortIo::ReadPort(std::uint16_t address) {
  PortAccess access{false, address, 0};
  {
    std::lock_guard lock(mutex_);
    // operator[] creates an empty queue for an address that has none queued; queued values take
    // precedence over the register.
    auto& queue = queued_[address];
    if (!queue.empty()) {
      access.value = queue.front();
      queue.pop_front();
    } else {
      // An address never written or set reads 0, because operator[] inserts a zero register.
      access.value = registers_[address];
    }
    log_.push_back(access);
  }
  // Called after the lock is released, because the mutex is not recursive and the hook may call
  // Set or QueueReads.
  if (onAccess) onAccess(*this, access);
  return access.value;
}

void FakePortIo::WritePort(std::uint16_t address, std::uint8_t value) {
  const PortAccess access{true, address, value};
  {
    std::lock_guard lock(mutex_);
    registers_[address] = value;
    log_.push_back(access);
  }
  if (onAccess) onAccess(*this, access);
}

void FakePortIo::Set(std::uint16_t address, std::uint8_t value) {
  std::lock_guard lock(mutex_);
  registers_[address] = value;
}

std::uint8_t FakePortIo::Get(std::uint16_t address) {
  std::lock_guard lock(mutex_);
  return registers_[address];
}

void FakePortIo::QueueReads(std::uint16_t address, const std::vector<std::uint8_t>& values) {
  std::lock_guard lock(mutex_);
  queued_[address].insert(queued_[address].end(), values.begin(), values.end());
}

std::vector<PortAccess> FakePortIo::Log() {
  std::lock_guard lock(mutex_);
  return log_;
}

std::vector<std::uint8_t> FakePortIo::WritesTo(std::uint16_t address) {
  std::lock_guard lock(mutex_);
  std::vector<std::uint8_t> values;
  for (const PortAccess& access : log_) {
    if (access.write && access.address == address) values.push_back(access.value);
  }
  return values;
}

std::size_t FakePortIo::ReadCount(std::uint16_t address) {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  // Counts reads only; writes to the same address are ignored.
  for (const PortAccess& access : log_) count += !access.write && access.address == address;
  return count;
}

void FakePortIo::ClearLog() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

}  // namespace kestra::test
