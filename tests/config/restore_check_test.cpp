// A backup checked right after it is made: the printer's words are read as
// the dialog and kestra-cli read them, saved into a file held in memory, and
// the file is loaded into a fresh record as a restore would load it. What
// differs is exactly what restoring the backup would change on the printer.
#include "config/restore_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "config/config_file.h"
#include "config/config_sequences.h"
#include "config/full_register_map.h"
#include "config/legacy_register_map.h"
#include "config/map_default_words.h"
#include "config/printer_session.h"
#include "scripted_printer.h"

namespace kestra::config {
namespace {

struct RestoreCase {
  const char* name;
  bool legacy;
  std::vector<std::pair<int, std::uint16_t>> printerWords;  // over the map's factory words
  std::vector<RestoreDifference> differences;
  // Every bit-field word also gets a high byte no control shows.
  bool hiddenBits = false;
};

class RestoreCheck : public testing::TestWithParam<RestoreCase> {};

TEST_P(RestoreCheck, NamesEveryWordTheBackupWouldRestoreDifferently) {
  const RestoreCase& c = GetParam();
  const RegisterMap& map = c.legacy ? LegacyRegisterMap() : FullRegisterMap();
  test::ScriptedPrinter printer;
  printer.words = MapDefaultWords(map);
  if (c.hiddenBits) {
    for (const PreservedRow& row : map.preserved) printer.words[row.address] |= 0xAB00;
  }
  for (const auto& [address, value] : c.printerWords) printer.words[address] = value;

  PrinterSession session;
  Settings settings = RegisterEngine::InitialSettings(map);
  RegisterEngine engine =
      c.legacy ? LegacyEngine(settings, session) : FullEngine(settings, session);
  ASSERT_TRUE(ReadAllWords(printer.Channel(), engine).complete);
  IniFile backup;
  SaveConfigTo(backup, engine);

  EXPECT_EQ(CompareWithSavedFile(backup, engine), c.differences);
}

INSTANTIATE_TEST_SUITE_P(
    Printers, RestoreCheck,
    testing::Values(RestoreCase{"FactoryWordsComeBackWhole", false, {}, {}},
                    RestoreCase{"LegacyFactoryWordsComeBackWhole", true, {}, {}},
                    // The file's load takes a distance of 0000 as "no entry" and loads
                    // the fallback entry, 00E4 without one.
                    RestoreCase{"ASensorDistanceOfZeroComesBackAsTheFallback",
                                false,
                                {{0x06, 0x0000}},
                                {{0x06, "TPH_Sensor_F", "0000", "00E4"}}},
                    RestoreCase{"TheLegacyMapHasTheSameFallback",
                                true,
                                {{0x06, 0x0000}},
                                {{0x06, "TPH_Sensor_F", "0000", "00E4"}}},
                    // The bits no control shows travel in the file's word entries.
                    RestoreCase{"HiddenBitsComeBackWhole", false, {}, {}, true},
                    RestoreCase{"HiddenBitsOfTheLegacyMapComeBackWhole", true, {}, {}, true},
                    // A rate the file cannot hold is named by the rate's own note, once.
                    RestoreCase{"AnUnofferedRateIsLeftToItsOwnNote", false, {{0x21, 0x0003}}, {}},
                    RestoreCase{"AWordIsNamedBesideARateLeftToItsNote",
                                false,
                                {{0x06, 0x0000}, {0x21, 0x0003}},
                                {{0x06, "TPH_Sensor_F", "0000", "00E4"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A backup gone right after its save is not compared with an empty file's
// defaults (which would name most words): the check fails and says which.
TEST(RestoreCheckFile, AFileGoneSinceItsSaveFailsNamingIt) {
  PrinterSession session;
  Settings settings = RegisterEngine::InitialSettings(FullRegisterMap());
  RegisterEngine engine = FullEngine(settings, session);
  const Result<std::vector<RestoreDifference>> checked =
      CompareWithSavedFile(std::string("/nonexistent-folder/backup.ini"), engine);
  ASSERT_FALSE(checked.has_value());
  EXPECT_NE(checked.error().find("/nonexistent-folder/backup.ini"), std::string::npos)
      << checked.error();
}

}  // namespace
}  // namespace kestra::config
