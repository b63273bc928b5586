// The register map of the full configuration dialog (TFormEeprom): 93 words on
// three tabs, the bit-rule tables of its ten bit-field words, its counters,
// baud table, read and update orders and its INI entries.
#pragma once

#include "config/printer_session.h"
#include "config/register_engine.h"
#include "config/register_map.h"

namespace kestra::config {

const RegisterMap& FullRegisterMap();

// An engine over the full map and the printer's preserved words for it.
RegisterEngine FullEngine(Settings& settings, PrinterSession& printer);

}  // namespace kestra::config
