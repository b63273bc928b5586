// The words of a printer fresh from the factory, as a register map's file
// defaults give them: what loading a file without a single entry would put
// into each word (with the extended block present). The virtual printer
// starts from these.
#pragma once

#include <array>
#include <cstdint>

#include "config/register_map.h"

namespace kestra::config {

std::array<std::uint16_t, kWordCount> MapDefaultWords(const RegisterMap& map);

}  // namespace kestra::config
