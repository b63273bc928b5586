// What a saved configuration file gives back.
//
// A file does not always restore what it was saved from: its load has rules
// of its own. A head-to-sensor distance of 0000 loads the file's fallback
// entry (00E4 unless the file says otherwise), and a rate code that is none of
// the offered rates cannot be saved at all, so the load selects the file's
// older rate or its default. A technician who keeps the file as a backup
// must learn that when it is made, not when the restored printer behaves
// differently.
//
// So after a save the file is loaded again into a fresh record, as a window
// opened afresh loads it, and every word an update would send is built from
// both records: the words that differ are what restoring the file would
// change on the printer. The file format and the load rules stay as they
// are; this only says where they do not give back what was saved.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "config/ini_file.h"
#include "config/register_engine.h"

namespace kestra::config {

struct RestoreDifference {
  int address = 0;
  std::string entry;     // the file entry that carries the word ("TPH_Sensor_F")
  std::string held;      // the word as the saved record builds it ("0000"); empty: not written
  std::string restored;  // the word an update from the file sends ("00E4"); empty: not written

  bool operator==(const RestoreDifference&) const = default;
};

// The words, in update order, that an update from file would send otherwise
// than an update from engine's record, leaving out the hidden identification
// marks (no settings, never in a file). Building reduces the record's
// preserved members to their keep-masks, as the save that wrote the file did.
// The baud word is left out while the record holds a rate code that no file
// can carry (RegisterEngine::UnofferedBaudCode): BaudRateOfFile says which
// rate the file sets instead, and callers name the rate in words of its own.
std::vector<RestoreDifference> CompareWithSavedFile(const IniFile& file, RegisterEngine& engine);
// The same for the file at path; fails, naming the file, when it is not there
// or cannot be read.
Result<std::vector<RestoreDifference>> CompareWithSavedFile(const std::string& path,
                                                            RegisterEngine& engine);

}  // namespace kestra::config
