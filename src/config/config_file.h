// Saving and loading a dialog's settings as an INI file, in the map's entry
// orders (full dialog: one section per key, the extended block written only
// while the extended group is enabled, the TPH_Sensor_F fallback, the baud
// character rules).
//
// Saving needs no link. Each entry goes to the file on its own, so a write the
// file system refuses stops the save there: the entries before it stay, none
// after it is written, and the error names the file and the reason. Loading
// reads the entries in the load order and puts each into its setting at once;
// a value that should be a number and is not leaves its setting unchanged and
// is listed in the outcome.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "config/ini_file.h"
#include "config/register_engine.h"

namespace kestra::config {

// A save fails with the file and the reason.
Result<void> SaveConfigFile(const std::string& path, RegisterEngine& engine);
// A load fails with the file and the reason; a load that took place gives the
// entries whose value could not be used (their settings kept their values).
Result<std::vector<ValueProblem>> LoadConfigFile(const std::string& path, RegisterEngine& engine);
// The file at path for a load: fails, naming it, when it is not there or
// cannot be read.
Result<IniFile> ReadConfigFile(const std::string& path);

// The same entries into and out of a file held in memory; the load gives the
// entries whose value could not be used.
void SaveConfigTo(IniFile& file, RegisterEngine& engine);
std::vector<ValueProblem> LoadConfigFrom(const IniFile& file, RegisterEngine& engine);

// What writing a configuration file back does to the printer's baud rate.
// A save with no rate selected (the printer's code is none of the offered
// rates, see RegisterEngine::UnofferedBaudCode) writes no baud entry, as the
// file format wants; loading the file then selects what an older entry of the
// file says, or the load's default without one, and the update sets that.
struct FileBaudRate {
  std::optional<std::string> entry;  // the file's baud entry, when it holds one
  // The rate a window opened afresh selects when it loads the file ("9600");
  // empty when it selects none, and the update leaves the printer's rate.
  std::string rate;
};
FileBaudRate BaudRateOfFile(const IniFile& file, const RegisterMap& map);
// The same for the file at path; an absent or unreadable file holds no entry.
FileBaudRate BaudRateOfFile(const std::string& path, const RegisterMap& map);

// The name a save dialog's choice is saved under: with the first filter
// ("Ini Files(*.ini)", filterIndex 0) ".ini" is appended unless the name ends
// in ".ini" exactly (lower case); with any other filter the name stays.
std::string CompleteIniFileName(std::string name, int filterIndex);

}  // namespace kestra::config
