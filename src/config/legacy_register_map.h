// The register map of the legacy configuration dialog (TEepRomType3), used for
// printers whose version reply names the older "VKTA" command language: 43
// words from 0x00 to 0x33 on three tabs, its own bit-rule tables, keep-masks,
// seven-rate baud table, read and update orders and INI entries, run by the
// same register engine as the full map.
#pragma once

#include "config/printer_session.h"
#include "config/register_engine.h"
#include "config/register_map.h"

namespace kestra::config {

const RegisterMap& LegacyRegisterMap();

// An engine over the legacy map and the printer's preserved words for it (a
// record apart from the full map's: the two dialogs own different bits of the
// same words).
RegisterEngine LegacyEngine(Settings& settings, PrinterSession& printer);

}  // namespace kestra::config
