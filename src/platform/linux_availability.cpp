#include "platform/availability.h"

namespace kestra::platform {

std::string UnavailablePortKind(link::PortKindValue) {
  return {};
}

}  // namespace kestra::platform
