// The operating system's service manager, as far as the parallel channel's
// port-I/O driver needs it: connect, look a service up, create, start, stop
// and delete it. Only an NT-family system has such a driver service; on Linux
// IsWindowsNT() is false and the channel skips these steps, but the steps are
// still written once in the channel and tested against a fake.
#pragma once

#include <cstdint>
#include <string>

namespace kestra::link {

enum class ServiceStatus { kStopped, kRunning, kPending };

class ServiceControl {
 public:
  virtual ~ServiceControl() = default;
  virtual bool IsWindowsNT() = 0;
  // Opens the local service manager with the given access rights; false with
  // accessDenied set when the rights were refused.
  virtual bool OpenManager(std::uint32_t rights, bool& accessDenied) = 0;
  virtual void CloseManager() = 0;
  virtual bool ServiceExists(const std::string& name) = 0;
  virtual bool CreateDriverService(const std::string& name, const std::string& displayName,
                                   const std::string& binaryPath) = 0;
  // False when the status could not be queried.
  virtual bool QueryStatus(const std::string& name, ServiceStatus& status) = 0;
  virtual bool StartService(const std::string& name) = 0;
  virtual bool StopService(const std::string& name) = 0;
  virtual bool DeleteService(const std::string& name) = 0;
};

}  // namespace kestra::link
