#include "platform/availability.h"

namespace kestra::platform {

std::string UnavailablePortKind(link::PortKindValue kind) {
  switch (kind) {
    case link::kPortParallel:
      return "parallel ports are not available on Windows yet";
    case link::kPortUsbApi:
    case link::kPortUsbPrinter:
      return "USB printers are not available on Windows yet";
    default:
      return {};
  }
}

}  // namespace kestra::platform
