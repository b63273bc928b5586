// The service manager as Linux has it for the parallel port: none. Raw port
// access goes through ppdev, which needs no driver service, so IsWindowsNT()
// is false and the parallel channel skips every service step; the rest
// answers "failed" should anything ask anyway.
#pragma once

#include "link/service_control.h"

namespace kestra::platform {

class LinuxServiceControl final : public link::ServiceControl {
 public:
  bool IsWindowsNT() override { return false; }
  bool OpenManager(std::uint32_t, bool& accessDenied) override {
    accessDenied = false;
    return false;
  }
  void CloseManager() override {}
  bool ServiceExists(const std::string&) override { return false; }
  bool CreateDriverService(const std::string&, const std::string&, const std::string&) override {
    return false;
  }
  bool QueryStatus(const std::string&, link::ServiceStatus&) override { return false; }
  bool StartService(const std::string&) override { return false; }
  bool StopService(const std::string&) override { return false; }
  bool DeleteService(const std::string&) override { return false; }
};

// The process's instance, for the link's real backends.
link::ServiceControl& LinuxServices();

}  // namespace kestra::platform
