// What one printer's configuration work remembers from one step to the next:
// the bit-field words as that printer last gave them (read or loaded from a
// file), so that a later update or save puts back the bits no control owns.
//
// A printer uses those hidden bits for things this tool does not show, and
// they differ from printer to printer. So the memory belongs to the work on
// one printer, never to the process: the window keeps one for its link, which
// outlives every opening of a configuration dialog (a read in one opening and
// an update after reopening keep the bits); kestra-cli keeps one per printer
// job, so printers read at the same time never write each other's bits into
// their backups.
//
// The two dialogs own different bits of the same words, so each map has a
// record of its own.
#pragma once

#include "config/register_engine.h"

namespace kestra::config {

struct PrinterSession {
  PreservedWords fullMap;    // the full dialog's (FullRegisterMap)
  PreservedWords legacyMap;  // the legacy dialog's (LegacyRegisterMap)
};

}  // namespace kestra::config
