#include "support/fake_service_control.h"

#include <cstdio>

namespace kestra::test {

bool FakeServiceControl::Log(const std::string& line) {
  calls_.push_back(line);
  return managerOpen_;
}

bool FakeServiceControl::OpenManager(std::uint32_t rights, bool& accessDenied) {
  std::lock_guard lock(mutex_);
  char line[32];
  std::snprintf(line, sizeof line, "OpenManager 0x%X", static_cast<unsigned>(rights));
  Log(line);
  accessDenied = createRightRefused && (rights & kCreateServiceRight) != 0;
  if (managerUnavailable || accessDenied) return false;
  managerOpen_ = true;
  managerRights_ = rights;
  return true;
}

void FakeServiceControl::CloseManager() {
  std::lock_guard lock(mutex_);
  Log("CloseManager");
  managerOpen_ = false;
  managerRights_ = 0;
}

bool FakeServiceControl::ServiceExists(const std::string& name) {
  std::lock_guard lock(mutex_);
  return Log("Exists " + name) && services.count(name) != 0;
}

bool FakeServiceControl::CreateDriverService(const std::string& name,
                                             const std::string& displayName,
                                             const std::string& binaryPath) {
  std::lock_guard lock(mutex_);
  if (!Log("Create " + name) || (managerRights_ & kCreateServiceRight) == 0 || createFails ||
      services.count(name) != 0) {
    return false;
  }
  FakeService& service = services[name];
  service.displayName = displayName;
  service.binaryPath = binaryPath;
  return true;
}

bool FakeServiceControl::QueryStatus(const std::string& name, link::ServiceStatus& status) {
  std::lock_guard lock(mutex_);
  if (!Log("Query " + name)) return false;
  const auto found = services.find(name);
  if (found == services.end() || found->second.queryFails) return false;
  status = found->second.status;
  return true;
}

bool FakeServiceControl::StartService(const std::string& name) {
  std::lock_guard lock(mutex_);
  if (!Log("Start " + name)) return false;
  const auto found = services.find(name);
  if (found == services.end() || found->second.startFails ||
      found->second.status != link::ServiceStatus::kStopped) {
    return false;
  }
  found->second.status = link::ServiceStatus::kRunning;
  return true;
}

bool FakeServiceControl::StopService(const std::string& name) {
  std::lock_guard lock(mutex_);
  if (!Log("Stop " + name)) return false;
  const auto found = services.find(name);
  if (found == services.end() || found->second.stopFails ||
      found->second.status != link::ServiceStatus::kRunning) {
    return false;
  }
  found->second.status = link::ServiceStatus::kStopped;
  return true;
}

bool FakeServiceControl::DeleteService(const std::string& name) {
  std::lock_guard lock(mutex_);
  if (!Log("Delete " + name)) return false;
  const auto found = services.find(name);
  if (found == services.end() || found->second.deleteFails) return false;
  services.erase(found);
  return true;
}

std::vector<std::string> FakeServiceControl::Calls() {
  std::lock_guard lock(mutex_);
  return calls_;
}

void FakeServiceControl::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

bool FakeServiceControl::ManagerOpen() {
  std::lock_guard lock(mutex_);
  return managerOpen_;
}

std::uint32_t FakeServiceControl::ManagerRights() {
  std::lock_guard lock(mutex_);
  return managerRights_;
}

}  // namespace kestra::test
