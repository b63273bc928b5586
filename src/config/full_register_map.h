// The register map of the full configuration dialog (TFormEeprom): 93 words on
// three tabs, the bit-rule tables of its ten bit-field words, its counters,
// baud table, read and update orders and its INI entries.
#pragma once

#include <array>
#include <cstdint>

#include "config/register_engine.h"
#include "config/register_map.h"

namespace kestra::config {

const RegisterMap& FullRegisterMap();

// An engine over the full map and the process-wide FullConfigWords and
// BaudList56000.
RegisterEngine FullEngine(Settings& settings);

// The first value of every word a printer fresh from the factory holds, as the
// file defaults give them (the virtual printer starts from these).
std::array<std::uint16_t, kWordCount> FullMapDefaultWords();

}  // namespace kestra::config
