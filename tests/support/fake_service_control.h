// A service manager in memory, for the parallel channel's driver-service
// steps. It behaves as the NT service manager does where the steps depend on
// it: services are reached only through an open manager connection, a
// connection without the create right cannot create, stopping a service that
// is not running fails, and a deleted service is gone. Failures are switched
// on per service or for the manager. Every call is logged as a short line
// ("OpenManager 0x17", "Start DLPortIO", ...).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "link/service_control.h"

namespace kestra::test {

struct FakeService {
  link::ServiceStatus status = link::ServiceStatus::kStopped;
  bool queryFails = false;
  bool startFails = false;
  bool stopFails = false;
  bool deleteFails = false;
  std::string displayName;
  std::string binaryPath;
};

class FakeServiceControl final : public link::ServiceControl {
 public:
  static constexpr std::uint32_t kCreateServiceRight = 0x02;

  bool IsWindowsNT() override { return windowsNT; }
  bool OpenManager(std::uint32_t rights, bool& accessDenied) override;
  void CloseManager() override;
  bool ServiceExists(const std::string& name) override;
  bool CreateDriverService(const std::string& name, const std::string& displayName,
                           const std::string& binaryPath) override;
  bool QueryStatus(const std::string& name, link::ServiceStatus& status) override;
  bool StartService(const std::string& name) override;
  bool StopService(const std::string& name) override;
  bool DeleteService(const std::string& name) override;

  std::vector<std::string> Calls();
  void ClearCalls();
  bool ManagerOpen();
  std::uint32_t ManagerRights();

  // The scenario; set before the code under test runs.
  bool windowsNT = true;
  bool managerUnavailable = false;  // OpenManager fails outright
  bool createRightRefused = false;  // asking for the create right is denied
  bool createFails = false;         // CreateDriverService fails even with the right
  std::map<std::string, FakeService> services;

 private:
  bool Log(const std::string& line);  // returns whether the manager is open

  std::mutex mutex_;
  std::vector<std::string> calls_;
  bool managerOpen_ = false;
  std::uint32_t managerRights_ = 0;
};

}  // namespace kestra::test
