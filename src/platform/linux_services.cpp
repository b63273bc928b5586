#include "platform/linux_services.h"

namespace kestra::platform {

link::ServiceControl& LinuxServices() {
  static LinuxServiceControl services;
  return services;
}

}  // namespace kestra::platform
