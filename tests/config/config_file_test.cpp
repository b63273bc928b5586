// Saving and loading the full dialog's settings: defaults, the TPH_Sensor_F
// fallback, the baud character and the 56000 item, the extended block, code
// entries, values that are not numbers, a save into a file that holds other
// sections, a save the file system stops, and a save-load round trip.
#include "config/config_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "config/full_register_map.h"
#include "config/ini_file.h"
#include "config/legacy_register_map.h"
#include "config/value_text.h"
#include "engine_fixture.h"
#include "support/temp_folder.h"

namespace kestra::config {
namespace {

using test::FullDialog;

using ConfigFile = test::FileTest<FullDialog>;

// A file holding only the baud code still sets every control: the expectations below are the
// defaults a load applies for entries the file lacks.
TEST_F(ConfigFile, AFileWithOnlyTheBaudCodeLoadsEveryDefault) {
  // An empty problem list means no entry failed to read.
  EXPECT_TRUE(Load("[Bund Set]\r\nBundSet=000C\r\n").empty());
  EXPECT_EQ(dialog["LabelLen"].text, "0400");
  EXPECT_EQ(dialog["TphResolution"].text, "50");
  EXPECT_EQ(dialog["TPH_Sensor_F"].text, "00E4");
  EXPECT_EQ(dialog["PrintTicketNumber"].text, "0000");
  EXPECT_EQ(dialog["LABEL_COMMAND_PREFIX"].text, "005E");
  EXPECT_EQ(dialog["EditUserID"].text, "0000");
  // Code C selects the sixth rate item, 56000, and lists the optional item.
  EXPECT_EQ(dialog["RgBaudeRate"].items[5], "56000");
  EXPECT_EQ(dialog["RgBaudeRate"].index, 5);
  EXPECT_TRUE(dialog.engine.OptionalItemListed());
  // No extended block: its edits are empty, the cut record "0000", the group off.
  EXPECT_EQ(dialog["USB_DEVICE_ID"].text, "");
  EXPECT_EQ(dialog["CUTNORECORD"].text, "0000");
  EXPECT_EQ(dialog["TPHDISTANCERECORD"].text, "");
  EXPECT_FALSE(dialog["RgAutoCheck"].enabled);
  EXPECT_FALSE(dialog["GAP_LENGTH_T"].enabled);
  // Bit-field defaults went through the decoder and into the members.
  EXPECT_EQ(dialog.preserved.byAddress[0x1D], 0x0070);
  EXPECT_EQ(dialog.preserved.byAddress[0x45], 0x0002);
  EXPECT_EQ(dialog["RgOutPaperMode"].index, 3);
}

struct BaudCase {
  const char* name;
  std::string file;
  // Whether the optional rate item is listed after loading, giving 8 items instead of 7.
  bool listed;
  // The selection after loading; -1 means no item is selected.
  int index;
};

class BaudEntry : public ConfigFile, public testing::WithParamInterface<BaudCase> {};

TEST_P(BaudEntry, SelectsByTheLastCharacter) {
  // Index 4 is set first so the cases show when a load keeps the selection, for an empty or
  // unknown hex entry, and when it replaces it, as a missing entry resetting to 2.
  dialog["RgBaudeRate"].index = 4;
  Load(GetParam().file);
  EXPECT_EQ(dialog.engine.OptionalItemListed(), GetParam().listed);
  EXPECT_EQ(dialog["RgBaudeRate"].items.size(), GetParam().listed ? 8u : 7u);
  EXPECT_EQ(dialog["RgBaudeRate"].index, GetParam().index);
}

// The cases map 7 to index 2, b in either case to 6, and A with device id 0500 to 6 with the
// optional item listed; code 3 offers no rate and clears the selection.
INSTANTIATE_TEST_SUITE_P(
    Values, BaudEntry,
    testing::Values(BaudCase{"Seven", "[Bund Set]\nBundSet=7\n", false, 2},
                    BaudCase{"LowerCaseB", "[Bund Set]\nBundSet=000b\n", false, 6},
                    BaudCase{"Unoffered", "[Bund Set]\nBundSet=0003\n", false, -1},
                    BaudCase{"MissingIsFactory", "", false, 2},
                    BaudCase{"EmptyLeaves", "[Bund Set]\nBundSet=\n", false, 4},
                    BaudCase{"OtherHexLeaves", "[Bund Set]\nBundSet=000E\n", false, 4},
                    BaudCase{"DeviceListsIt",
                             "[USB DEVICE ID]\nUSB_DEVICE_ID=0500\n[Bund Set]\nBundSet=000A\n",
                             true, 6},
                    BaudCase{"DeviceListsItWithoutCode",
                             "[USB DEVICE ID]\nUSB_DEVICE_ID=0712\n[Bund Set]\nBundSet=\n", true,
                             4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigFile, AnUnofferedRateSavesNoBaudSection) {
  // Code 3 left no rate selected, so the save omits the whole rate section yet still writes the
  // others, with CR LF line ends.
  Load("[Bund Set]\nBundSet=0003\n");
  const std::string saved = Saved();
  EXPECT_EQ(saved.find("Bund Set"), std::string::npos);
  EXPECT_NE(saved.find("[Comm Set]\r\nCommSet=0000\r\n"), std::string::npos);
}

// A printer whose rate code is none of the offered rates: the save writes no
// rate, so what writing the file back sets comes from the file's older entry
// or the load's default. Both are worked out for the warning.
TEST_F(ConfigFile, ARateCodeNoItemOffersIsKnownUntilARateIsChosen) {
  // A code is reported only while no offered rate is selected: decoding word 0x21 as 0003 sets it,
  // choosing index 3 clears it, loading code 2 reports the entry text as it stands, and 000A,
  // which selects a rate, clears it.
  EXPECT_EQ(dialog.engine.UnofferedBaudCode(), std::nullopt);
  dialog.engine.DecodeWord(0x21, "0003");
  EXPECT_EQ(dialog.engine.UnofferedBaudCode(), "0003");
  dialog["RgBaudeRate"].index = 3;
  EXPECT_EQ(dialog.engine.UnofferedBaudCode(), std::nullopt);
  Load("[Bund Set]\nBundSet=2\n");
  EXPECT_EQ(dialog.engine.UnofferedBaudCode(), "2");
  Load("[Bund Set]\nBundSet=000A\n");
  EXPECT_EQ(dialog.engine.UnofferedBaudCode(), std::nullopt);
}

struct FileRateCase {
  const char* name;
  std::string file;
  // The raw entry text, or nullopt when the file has no rate entry.
  std::optional<std::string> entry;
  // The rate the full map makes of the entry; an empty string when no item offers it.
  std::string fullRate;
  std::string legacyRate;
};

class FileRate : public testing::TestWithParam<FileRateCase> {};

// BaudRateOfFile needs only the parsed file and a register map, so the two maps can differ for one
// entry: no entry is 9600 in the full map and 19200 in the legacy one, and 000C is 56000 only in
// the full map.
TEST_P(FileRate, IsWhatAFreshWindowSelectsOnLoading) {
  const FileRateCase& c = GetParam();
  const IniFile file(c.file);
  const FileBaudRate full = BaudRateOfFile(file, FullRegisterMap());
  EXPECT_EQ(full.entry, c.entry);
  EXPECT_EQ(full.rate, c.fullRate);
  const FileBaudRate legacy = BaudRateOfFile(file, LegacyRegisterMap());
  EXPECT_EQ(legacy.entry, c.entry);
  EXPECT_EQ(legacy.rate, c.legacyRate);
}

// Section and key names match regardless of case, and an empty entry gives 9600 in both maps.
INSTANTIATE_TEST_SUITE_P(
    Entries, FileRate,
    testing::Values(
        FileRateCase{"NoEntryTakesTheDefault", "[Comm Set]\nCommSet=0000\n", std::nullopt, "9600",
                     "19200"},
        FileRateCase{"ACode", "[bund set]\nbundset=0008\n", "0008", "19200", "19200"},
        FileRateCase{"OneCharacter", "[Bund Set]\nBundSet=b\n", "b", "115200", "115200"},
        FileRateCase{"56000ListsItself", "[Bund Set]\nBundSet=000C\n", "000C", "56000", "9600"},
        FileRateCase{"NoOfferedRate", "[Bund Set]\nBundSet=0003\n", "0003", "", ""},
        FileRateCase{"EmptyLeavesAFreshWindowsRate", "[Bund Set]\nBundSet=\n", "", "9600", "9600"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigFile, TheRateOfAFileOnDiskIncludesOneThatIsNotThere) {
  // A path that does not exist gives the full map's no-entry rate, 9600.
  EXPECT_EQ(BaudRateOfFile((folder.path() / "absent.ini").string(), FullRegisterMap()).rate,
            "9600");
  const FileBaudRate rate =
      BaudRateOfFile(Write("[Bund Set]\r\nBundSet=0009\r\n"), LegacyRegisterMap());
  EXPECT_EQ(rate.entry, "0009");
  EXPECT_EQ(rate.rate, "38400");
}

// A zero F distance falls back to the TPH_Sensor_F key in the (T) section when that section holds
// it (0123), otherwise to 00E4; a nonzero value such as 00E5 is kept.
TEST_F(ConfigFile, TheSensorFallbackReplacesOnlyAZeroDistance) {
  Load("[TPH To Sensor(F) Distance]\nTPH_Sensor_F=0000\n");
  EXPECT_EQ(dialog["TPH_Sensor_F"].text, "00E4");
  Load(
      "[TPH To Sensor(F) Distance]\nTPH_Sensor_F=0000\n"
      "[TPH To Sensor(T) Distance]\nTPH_Sensor_T=0011\nTPH_Sensor_F=0123\n");
  EXPECT_EQ(dialog["TPH_Sensor_F"].text, "0123");
  EXPECT_EQ(dialog["TPH_Sensor_T"].text, "0011");
  Load("[TPH To Sensor(F) Distance]\nTPH_Sensor_F=00E5\n");
  EXPECT_EQ(dialog["TPH_Sensor_F"].text, "00E5");
}

TEST_F(ConfigFile, CodeEntriesSelectOnlyTheirExactCodes) {
  // The selection is set first so a code matching none of the group's items can be seen leaving it
  // at 1.
  dialog["RgUSBMode"].index = 1;
  Load("[USB IN CLS MODE]\nUSB_IN_CLS_MODE=0002\n[TPH Type]\nTPHType=0002\n");
  EXPECT_EQ(dialog["RgUSBMode"].index, 1);
  // TPHType 0002 selects index 2, and KEYFEEDSTOP 0000 below selects index 0.
  EXPECT_EQ(dialog["RgTPHType"].index, 2);
  Load("[KEYFEEDSTOP]\nKEYFEEDSTOP=0000\n");
  EXPECT_EQ(dialog["RgFeedPosition"].index, 0);
}

TEST_F(ConfigFile, TheExtendedBlockSwitchesTheGroupAndItsDefaults) {
  // The MEDIA_SENSITIVE_SET entry enables the auto-check group and fills the extended edits with
  // their defaults, which the save then writes out.
  Load("[MEDIA_SENSITIVE_SET]\nMEDIA_SENSITIVE_SET=0003\n");
  EXPECT_TRUE(dialog["RgAutoCheck"].enabled);
  EXPECT_EQ(dialog["MEDIA_SENSER_F_SET"].text, "0000");
  EXPECT_EQ(dialog["GAP_LENGTH_T"].text, "0100");
  EXPECT_EQ(dialog["USB_DEVICE_ID"].text, "0001");
  EXPECT_EQ(dialog["TPHDISTANCERECORD"].text, "0000");
  const std::string withBlock = Saved();
  EXPECT_NE(withBlock.find("[GAP_LENGTH_T]\r\nGAP_LENGTH_T=0100\r\n"), std::string::npos);
  EXPECT_NE(withBlock.find("[Cut Record]\r\nCutRecord=0000\r\n"), std::string::npos);

  // Loading a file without it turns the group off; the save that follows
  // leaves the block of the existing file as it was.
  Load("[Label Len]\nLabelLen=0500\n[USB DEVICE ID]\nUSB_DEVICE_ID=0200\n");
  EXPECT_FALSE(dialog["RgAutoCheck"].enabled);
  EXPECT_EQ(dialog["USB_DEVICE_ID"].text, "0200");
  EXPECT_TRUE(dialog.engine.OptionalItemListed());  // the first reading decided the item
  // The edit changes while its group is off, and the save below must not write 0999.
  dialog["GAP_LENGTH_T"].text = "0999";
  const std::string without = Saved();
  EXPECT_NE(without.find("[GAP_LENGTH_T]\r\nGAP_LENGTH_T=0100\r\n"), std::string::npos);
  EXPECT_NE(without.find("LabelLen=0500"), std::string::npos);
  EXPECT_EQ(without.find("0999"), std::string::npos);
}

TEST_F(ConfigFile, ANewFileHoldsEverySectionOnceInOrder) {
  Load("[MEDIA_SENSITIVE_SET]\nMEDIA_SENSITIVE_SET=0003\n");
  const std::string saved = Saved();
  const IniFile file(saved);
  std::size_t at = 0;
  // at holds the position of the last ordered header, so each following header must lie at or
  // after it; only the device id section's position is left unchecked.
  for (const IniSaveRow& row : FullRegisterMap().saveOrder) {
    const std::string line = "[" + std::string(row.section) + "]\r\n";
    const std::size_t found = saved.find(line);
    ASSERT_NE(found, std::string::npos) << row.section;
    if (row.key != "USB_DEVICE_ID") {
      EXPECT_GE(found, at) << row.section;
      at = found;
    }
    // A second search from just past the header must fail, so each section appears once.
    EXPECT_EQ(saved.find(line, found + 1), std::string::npos) << row.section;
  }
  // The saved text parses back, finding the extended default 0001 under the device id section.
  EXPECT_EQ(file.Find("USB DEVICE ID", "USB_DEVICE_ID"), "0001");
  EXPECT_EQ(saved.substr(0, 28), "[Label Len]\r\nLabelLen=0400\r\n");
}

TEST_F(ConfigFile, SavingIntoAFileWithOtherSectionsKeepsThem) {
  // The existing section and key are lower case; the save updates that section in place, rewrites
  // its key as LabelLen, keeps its other key and every earlier line, and adds the missing sections
  // after it, starting with [GAP_LENGTH].
  const std::string path =
      Write("; printer 7\r\n[Other]\r\nx=1\r\n\r\n[label len]\r\nlabellen=1111\r\nnote=keep\r\n",
            "shared.ini");
  dialog["LabelLen"].text = "0400";
  // SaveConfigFile gives a Result<void>; has_value means the save succeeded.
  ASSERT_TRUE(SaveConfigFile(path, dialog.engine).has_value());
  const std::string saved = Read(path);
  EXPECT_EQ(saved.rfind("; printer 7\r\n[Other]\r\nx=1\r\n\r\n[label len]\r\nLabelLen=0400\r\n"
                        "note=keep\r\n[GAP_LENGTH]\r\n",
                        0),
            0u)
      << saved;
}

TEST_F(ConfigFile, AWordBitTheUserClearedIsSavedClear) {
  // Word 0x1E decodes 0084 into its controls; with CbSerilCheck cleared the save writes 0004, so
  // that box holds bit 0x80 and the other set bit survives.
  dialog.engine.DecodeWord(0x1E, "0084");
  dialog["CbSerilCheck"].checked = false;
  EXPECT_NE(Saved().find("[System Set 2]\r\nSystemSet2=0004\r\n"), std::string::npos);
}

TEST_F(ConfigFile, ValuesThatAreNotNumbersAreListedAndLeftAlone) {
  // These values are set before the load so the test can see the unreadable entries left them
  // untouched.
  dialog.preserved.byAddress[0x1D] = 0x00F0;
  dialog["PrintTicketNumber"].text = "0042";
  dialog["RgTPHType"].index = 1;
  const std::vector<ValueProblem> unreadable = Load(
      "[System Set 1]\nSystemSet1=XYZ\n[Print Ticket Number]\nPrintTicketNumber=12a\n"
      "[TPH Type]\nTPHType=none\n[System Set 4]\nSystemSet4=10008\n[Label Len]\nLabelLen=zz\n");
  // Each problem names the control's label, the section and key, and the raw text; the list is not
  // in file order, and the LabelLen text zz is not among them.
  EXPECT_EQ(unreadable, (std::vector<ValueProblem>{
                            {"张数记录(张):", "[Print Ticket Number] PrintTicketNumber", "12a"},
                            {"SystemSet1", "[System Set 1] SystemSet1", "XYZ"},
                            {"打印头类型", "[TPH Type] TPHType", "none"}}));
  EXPECT_EQ(dialog.preserved.byAddress[0x1D], 0x00F0);
  EXPECT_EQ(dialog["PrintTicketNumber"].text, "0042");
  EXPECT_EQ(dialog["RgTPHType"].index, 1);
  // The load went on: later entries arrived, a long hex value kept its low 16 bits.
  EXPECT_EQ(dialog.preserved.byAddress[0x30], 0x0008);
  // A word edit takes its text as it stands; the update refuses it later.
  EXPECT_EQ(dialog["LabelLen"].text, "zz");
}

TEST_F(ConfigFile, AMissingFileIsNotLoaded) {
  // LoadConfigFile fails on a path that does not exist, with an error naming the file.
  const kestra::Result<std::vector<ValueProblem>> loaded =
      LoadConfigFile((folder.path() / "absent.ini").string(), dialog.engine);
  ASSERT_FALSE(loaded.has_value());
  EXPECT_NE(loaded.error().find("absent.ini"), std::string::npos);
}

TEST_F(ConfigFile, ASaveTheFileSystemStopsKeepsTheEntriesBeforeIt) {
  const std::string path = (folder.path() / "full.ini").string();
  // A file size limit stands in for a full disk.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // SIGXFSZ, raised when a write passes the size limit, is ignored so the write fails with an
  // error instead of ending the test process.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // The soft limit drops to 300 bytes while the hard limit stays as it was.
  small.rlim_cur = 300;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const kestra::Result<void> outcome = SaveConfigFile(path, dialog.engine);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  ASSERT_FALSE(outcome.has_value());
  // The error text begins with the path followed by ": ".
  EXPECT_EQ(outcome.error().rfind(path + ": ", 0), 0u) << outcome.error();
  const std::string saved = Read(path);
  // The entries written before the limit, more than 200 bytes, stay on disk, while the rate
  // section, later in the order, is missing.
  EXPECT_GT(saved.size(), 200u);
  EXPECT_LE(saved.size(), 300u);
  EXPECT_EQ(saved.substr(0, 13), "[Label Len]\r\n");
  EXPECT_EQ(saved.find("Bund Set"), std::string::npos);
}

TEST(ConfigFileName, GetsIniWithTheFirstFilterOnly) {
  // The .ini ending is added only for filter 0, and an existing ending is recognised only in lower
  // case, so conf.INI becomes conf.INI.ini.
  EXPECT_EQ(CompleteIniFileName("conf", 0), "conf.ini");
  EXPECT_EQ(CompleteIniFileName("conf.ini", 0), "conf.ini");
  EXPECT_EQ(CompleteIniFileName("conf.INI", 0), "conf.INI.ini");
  EXPECT_EQ(CompleteIniFileName("conf", 1), "conf");
}

TEST_F(ConfigFile, SaveAndLoadRestoreEveryControlButTheMarkers) {
  // A printer's words, decoded as a read would, and texts in every edit.
  std::uint16_t value = 0x1357;
  for (const WordRow& word : FullRegisterMap().words) {
    // A fixed recurrence, value * 31 + 0x0F1D wrapping at 16 bits, gives each word and edit a
    // varied but repeatable value.
    value = static_cast<std::uint16_t>(value * 31 + 0x0F1D);
    // Only bit-field words are decoded, setting their controls as a read from the printer would.
    if (word.encoding == Encoding::kBits) dialog.engine.DecodeWord(word.address, Hex4(value));
  }
  for (const ControlRow& control : FullRegisterMap().controls) {
    if (control.kind == ControlKind::kWordEdit || control.kind == ControlKind::kFreeEdit) {
      value = static_cast<std::uint16_t>(value * 31 + 0x0F1D);
      dialog[control.name].text = Hex4(value);
    }
  }
  // Some edits then get texts of their own: a user id with a blank, the largest 32-bit count
  // 4294967295, and a six-digit record.
  dialog["EditUserID"].text = "Kestra 7";
  dialog["USB_DEVICE_ID"].text = "0200";
  dialog.engine.SetOptionalItemListed(true);
  dialog["RgBaudeRate"].index = 5;
  dialog["RgTPHType"].index = 2;
  dialog["RgUSBMode"].index = 1;
  dialog["RgOVERCOLDFLAG"].index = 1;
  dialog["RgFeedPosition"].index = 0;
  dialog["PrintTicketNumber"].text = "4294967295";
  dialog["PrintDistanceRecord"].text = "0017";
  dialog["TPHDISTANCERECORD"].text = "123456";
  dialog["CUTNORECORD"].text = "0009";
  // The save writes out.ini, which the fresh dialog below loads.
  Saved();
  const Settings original = dialog.settings;

  FullDialog fresh;
  const kestra::Result<std::vector<ValueProblem>> unreadable =
      LoadConfigFile((folder.path() / "out.ini").string(), fresh.engine);
  ASSERT_TRUE(unreadable.has_value()) << unreadable.error();
  EXPECT_TRUE(unreadable->empty());
  // Every control state must come back equal, except five names the test skips.
  for (const auto& [name, state] : original.All()) {
    if (name == "Flag1" || name == "FLAG2" || name == "FLAG3" || name == "FLAG4" ||
        name == "TphToScan") {
      continue;
    }
    EXPECT_EQ(fresh[name], state) << name;
  }
}

}  // namespace
}  // namespace kestra::config
