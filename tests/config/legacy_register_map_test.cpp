// The legacy dialog's map run by the register engine: its bit-rule tables and
// keep-masks, the counters (divisor, low 32 bits, bare decimal), the stop bits
// that never change, the baud rows of printer and file, the read and update
// orders with their command frame, and its file entries (defaults, the
// TPH_Sensor_F fallback, one baud character, FLAG1/FLAG2 carried but not read).
#include "config/legacy_register_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "config/config_file.h"
#include "config/config_sequences.h"
#include "config/map_default_words.h"
#include "engine_fixture.h"
#include "link/link_state.h"
#include "protocol/commands.h"
#include "scripted_printer.h"
#include "support/temp_folder.h"

namespace kestra::config {
namespace {

using test::LegacyDialog;
using test::ScriptedPrinter;

// ----- words -----------------------------------------------------------------

using LegacyWordCase = test::WordCase;

// Runs the legacy dialog's register map through RegisterEngine. Words are decoded into controls
// and built back. Counters are shown as decimals and written as low and high words, and the baud
// rate is chosen from printer replies and from file codes. ReadAllWords and UpdateAllWords drive a
// ScriptedPrinter, and the commands and addresses it received are then checked. File tests cover
// defaults, the sensor distance fallback, key order and reported problems. Bit rules rely on the
// preserved word of each address: decoding stores the whole word, and building joins the controls'
// bits with its keep-mask.
class LegacyWordRoundTrip : public testing::TestWithParam<LegacyWordCase> {};

// Each case decodes its replies and checks the index or tick of one control. It then builds one
// word and compares its text.
TEST_P(LegacyWordRoundTrip, DecodesIntoTheControlAndBuildsBack) {
  test::ExpectWordRoundTrip<LegacyDialog>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Words, LegacyWordRoundTrip,
    testing::Values(
        // 11 in the unit bits shows as dot and goes back as 10.
        LegacyWordCase{"SystemUnitDot", {{0x1E, "0003"}}, "RgSystemUnit", 1, {}, 0x1E, "0002"},
        LegacyWordCase{"SystemUnitInch", {{0x1E, "0001"}}, "RgSystemUnit", 2, {}, 0x1E, "0001"},
        LegacyWordCase{"SerialCheck", {{0x1E, "0080"}}, "CbSerilCheck", {}, true, 0x1E, "0080"},
        LegacyWordCase{
            "RealTimeInverted", {{0x1E, "0004"}}, "CbRealTimeAllow", {}, false, 0x1E, "0004"},
        LegacyWordCase{"ParityZeroOneIsNone", {{0x20, "0010"}}, "RgParity", 2, {}, 0x20, "0000"},
        LegacyWordCase{"ParityEven", {{0x20, "0030"}}, "RgParity", 1, {}, 0x20, "0030"},
        LegacyWordCase{"ParityOdd", {{0x20, "0020"}}, "RgParity", 0, {}, 0x20, "0020"},
        // The stop bit shows, and bit 3 goes back as the printer had it.
        LegacyWordCase{"StopBitShown", {{0x20, "0008"}}, "RgStopBit", 1, {}, 0x20, "0008"},
        // Bits 7-6 = 11 is not a setting of these printers: item 0, written 00.
        LegacyWordCase{
            "OptionSetElevenIsFirst", {{0x32, "00C0"}}, "RgOptionSet", 0, {}, 0x32, "0000"},
        LegacyWordCase{"TwoKeysTwoLamps", {{0x32, "0040"}}, "RgOptionSet", 1, {}, 0x32, "0040"},
        LegacyWordCase{
            "SensorSetTransmissive", {{0x32, "0020"}}, "RgSensorSet", 2, {}, 0x32, "0020"},
        // Keep-masks: 0x1F keeps bits 0-1, 0x30 bits 1 and 5, 0x31 bits 0, 2,
        // 5-7, 0x32 bits 0-3, 0x33 all but bit 6; the high byte always.
        LegacyWordCase{
            "SystemSet3KeepsBitsZeroAndOne", {{0x1F, "12FF"}}, "RginstallLCD", 1, {}, 0x1F, "12FF"},
        LegacyWordCase{"SystemSet3", {{0x1F, "0003"}}, "RgTagSensor", 0, {}, 0x1F, "0003"},
        LegacyWordCase{"SystemSet4", {{0x30, "00FF"}}, "CbDynicCheck", {}, false, 0x30, "00FF"},
        LegacyWordCase{"SystemSet4Kept", {{0x30, "3422"}}, "RgCutType", 0, {}, 0x30, "3422"},
        LegacyWordCase{"SystemSet5Kept", {{0x31, "12E5"}}, "RgBuzzer", 0, {}, 0x31, "12E5"},
        LegacyWordCase{
            "SystemSet5Owned", {{0x31, "001A"}}, "CbCheckPrintMap", {}, true, 0x31, "001A"},
        LegacyWordCase{"PrinterConfigKept", {{0x32, "AB0F"}}, "RgOptionSet", 0, {}, 0x32, "AB0F"},
        LegacyWordCase{
            "SpecialFunKeepsAllButBitSix", {{0x33, "34FF"}}, "RgCSMode", 1, {}, 0x33, "34FF"},
        LegacyWordCase{"SpecialFunStrobe", {{0x33, "0000"}}, "RgCSMode", 0, {}, 0x33, "0000"},
        LegacyWordCase{"OutPaperRewind", {{0x1D, "0030"}}, "RgOutPaperMode", 3, {}, 0x1D, "0030"},
        LegacyWordCase{"SystemSet1Kept", {{0x1D, "AB0F"}}, "RgTagMode", 1, {}, 0x1D, "AB0F"}),
    [](const testing::TestParamInfo<LegacyWordCase>& info) {
      return std::string(info.param.name);
    });

// 0x32 is left out; the cases above show its bits 7-6 = 11 built back as 00.
TEST(LegacyEngine, AllSixteenBitsOfEveryBitFieldWordSurviveARoundTrip) {
  // Each control decodes and builds its own bits; the keep-mask supplies the
  // rest, so whatever the printer held comes back unchanged (except the fields
  // whose codes have no setting, tested above).
  for (int address : {0x1D, 0x1E, 0x1F, 0x20, 0x30, 0x31, 0x33}) {
    // All zeros, all ones and the two alternating patterns put each bit through both 0 and 1.
    for (int raw : {0x0000, 0xFFFF, 0xA5A5, 0x5A5A}) {
      LegacyDialog dialog;
      // Clearing bit 0 turns a low pair of 11 into 10 before decoding, so 0xFFFF is tested as
      // 0xFFFE.
      if (address == 0x1E && (raw & 3) == 3) raw &= 0xFFFE;         // 11 -> 10 by design
      // Clearing bit 4 turns bits 5-4 = 01 into 00. So 0x5A5A is tested as 0x5A4A, while 0xA5A5
      // (bits 5-4 = 10) stays as it is.
      if (address == 0x20 && ((raw >> 4) & 3) == 1) raw &= 0xFFEF;  // 01 -> 00
      const auto value = static_cast<std::uint16_t>(raw);
      dialog.engine.DecodeWord(address, Hex4(value));
      EXPECT_EQ(dialog.engine.BuildWord(address), Hex4(value)) << AddressText(address);
    }
  }
}

// RgStopBit only shows bit 3. Whatever index it is given, the built word has bit 3 as the last
// decoded word had it: 0000 stays 0000 and 0008 stays 0008.
TEST(LegacyEngine, StopBitsNeverChangeTheCommWord) {
  LegacyDialog dialog;
  dialog.engine.DecodeWord(0x20, "0000");
  dialog["RgStopBit"].index = 1;
  EXPECT_EQ(dialog.engine.BuildWord(0x20), "0000");
  dialog.engine.DecodeWord(0x20, "0008");
  dialog["RgStopBit"].index = 0;
  EXPECT_EQ(dialog.engine.BuildWord(0x20), "0008");
}

// Decoding 0000 first empties the preserved bits, so the built word comes only from the settings
// made below. An index of -1 is a distinct state from index 0, not the same choice.
TEST(LegacyEngine, AnUnselectedGroupSetsItsBit) {
  LegacyDialog dialog;
  dialog.engine.DecodeWord(0x1D, "0000");
  dialog["RgPrnMode"].index = -1;
  dialog["RgPaperType"].index = 0;
  dialog["RgTagMode"].index = 0;
  dialog["RgOutPaperMode"].index = -1;  // a field: nothing selected gives 00
  dialog["CbDoubleBufPrint"].checked = true;
  EXPECT_EQ(dialog.engine.BuildWord(0x1D), "0080");
}

// BuildWord also rewrites the preserved word. 0xFFFF masked by the high byte and bits 0, 2 and 5-7
// (0xFF00 | 0xE5) leaves 0xFFE5.
TEST(LegacyEngine, BuildingReducesThePreservedMemberToItsKeepMask) {
  LegacyDialog dialog;
  dialog.engine.DecodeWord(0x31, "FFFF");
  EXPECT_EQ(dialog.preserved.byAddress[0x31], 0xFFFF);
  dialog.engine.BuildWord(0x31);
  EXPECT_EQ(dialog.preserved.byAddress[0x31], 0xFFE5);
}

// Preserved words live in the PrinterSession given to LegacyEngine, in its legacyMap record. The
// fullMap record and any other session stay at 0.
TEST(LegacyEngine, ReadingTheWordsFillsThePrintersLegacyRecordNotItsFullOneNorAnotherPrinters) {
  PrinterSession printer;
  PrinterSession otherPrinter;
  Settings settings = RegisterEngine::InitialSettings(LegacyRegisterMap());
  RegisterEngine engine = LegacyEngine(settings, printer);
  engine.DecodeWord(0x33, "1234");
  EXPECT_EQ(printer.legacyMap.byAddress[0x33], 0x1234);
  EXPECT_EQ(printer.fullMap.byAddress[0x33], 0);
  EXPECT_EQ(otherPrinter.legacyMap.byAddress[0x33], 0);
}

// ----- counters --------------------------------------------------------------

struct CounterCase {
  const char* name;
  std::vector<std::pair<int, std::string>> replies;
  std::string control;
  std::string shown;
};

class LegacyCounters : public testing::TestWithParam<CounterCase> {};

TEST_P(LegacyCounters, ShowTheBareDecimalNumber) {
  LegacyDialog dialog;
  // Replies are decoded in list order, and the text is compared as a plain decimal with no padding
  // or unit.
  for (const auto& [address, reply] : GetParam().replies) dialog.engine.DecodeWord(address, reply);
  EXPECT_EQ(dialog[GetParam().control].text, GetParam().shown);
}

// 0x0A is the low word and 0x0B the high one: 0x0001 and 0x0001 give 1 + 65536 = 65537. For
// distance, 0x1F40 (8000) shows 1 with 0x0E = "0050" and 0 with "0076". With the two-digit "50",
// 0x2E18 (11800) shows 1.
INSTANTIATE_TEST_SUITE_P(
    Counters, LegacyCounters,
    testing::Values(
        CounterCase{
            "LabelLowPlusHigh", {{0x0A, "0001"}, {0x0B, "0001"}}, "PrintTicketNumber", "65537"},
        CounterCase{"LabelSmall", {{0x0A, "0007"}, {0x0B, "0000"}}, "PrintTicketNumber", "7"},
        CounterCase{
            "LabelFull32Bits", {{0x0A, "FFFF"}, {0x0B, "FFFF"}}, "PrintTicketNumber", "4294967295"},
        // 8000 dots on a 203 dpi head are one metre ...
        CounterCase{"Distance203Dpi",
                    {{0x0C, "1F40"}, {0x0D, "0000"}, {0x0E, "0050"}},
                    "PrintDistanceRecord",
                    "1"},
        // ... and less than one on any other head.
        CounterCase{"DistanceOtherHead",
                    {{0x0C, "1F40"}, {0x0D, "0000"}, {0x0E, "0076"}},
                    "PrintDistanceRecord",
                    "0"},
        // Only the exact reply "0050" counts as 203 dpi.
        CounterCase{"DistanceShortReplyIsOtherHead",
                    {{0x0C, "2E18"}, {0x0D, "0000"}, {0x0E, "50"}},
                    "PrintDistanceRecord",
                    "1"}),
    [](const testing::TestParamInfo<CounterCase>& info) { return std::string(info.param.name); });

struct TicketCase {
  const char* text;
  std::string low;
  std::string high;
};

class LegacyTicketBuild : public testing::TestWithParam<TicketCase> {};

// Only the low 32 bits are kept. 4294967296 (2^32) writes 0000 and 0000, and 4294967297 writes
// 0001 and 0000.
TEST_P(LegacyTicketBuild, WritesTheLow32BitsAsTwoWords) {
  LegacyDialog dialog;
  dialog["PrintTicketNumber"].text = GetParam().text;
  EXPECT_EQ(dialog.engine.BuildWord(0x0A), GetParam().low);
  EXPECT_EQ(dialog.engine.BuildWord(0x0B), GetParam().high);
}

INSTANTIATE_TEST_SUITE_P(Tickets, LegacyTicketBuild,
                         testing::Values(TicketCase{"65537", "0001", "0001"},
                                         TicketCase{"4294967296", "0000", "0000"},
                                         TicketCase{"4294967297", "0001", "0000"},
                                         TicketCase{"0", "0000", "0000"}));

// BuildWord gives nullopt for 0x0C and 0x0D whatever the text holds, and the update below leaves
// both out.
TEST(LegacyEngine, TheDistanceCounterIsNeverWritten) {
  LegacyDialog dialog;
  dialog["PrintDistanceRecord"].text = "12";
  EXPECT_EQ(dialog.engine.BuildWord(0x0C), std::nullopt);
  EXPECT_EQ(dialog.engine.BuildWord(0x0D), std::nullopt);
}

// ----- baud rate -------------------------------------------------------------

struct BaudCase {
  const char* value;
  int startIndex;
  int index;
};

class LegacyBaudFromPrinter : public testing::TestWithParam<BaudCase> {};

// Only exact upper-case replies select a row: 0005 gives 0, 0000 gives 2, 000A gives 5 and 000B
// gives 6. The unknown 0003 clears the choice to -1. Lower-case 000c and 000a leave the index that
// was already set.
TEST_P(LegacyBaudFromPrinter, SelectsByTheExactReply) {
  LegacyDialog dialog;
  dialog["RgBaudeRate"].index = GetParam().startIndex;
  dialog.engine.DecodeWord(0x21, GetParam().value);
  EXPECT_EQ(dialog["RgBaudeRate"].index, GetParam().index) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(PrinterRows, LegacyBaudFromPrinter,
                         testing::Values(BaudCase{"0005", 3, 0}, BaudCase{"000A", 3, 5},
                                         BaudCase{"000B", 3, 6}, BaudCase{"0000", 3, 2},
                                         BaudCase{"0003", 3, -1}, BaudCase{"000c", 3, 3},
                                         BaudCase{"000C", 4, 4}, BaudCase{"000a", 1, 1}));

class LegacyBaudFromFile : public testing::TestWithParam<BaudCase> {};

// The file value is read by its last character: 0000 and 0 give 3, 0007 gives 2, lower-case b
// gives 6 and 5 gives 0. The unknown 2 clears the choice to -1, and an empty value leaves the
// index as it was.
TEST_P(LegacyBaudFromFile, SelectsByTheLastCharacter) {
  LegacyDialog dialog;
  dialog["RgBaudeRate"].index = GetParam().startIndex;
  dialog.engine.DecodeBaudFromFile(GetParam().value, "[Bund Set] BundSet");
  EXPECT_EQ(dialog["RgBaudeRate"].index, GetParam().index) << GetParam().value;
}

// A file's 0 (and the default 0000) is 19200, where the printer's 0000 is 9600.
INSTANTIATE_TEST_SUITE_P(FileRows, LegacyBaudFromFile,
                         testing::Values(BaudCase{"0000", 2, 3}, BaudCase{"0", 2, 3},
                                         BaudCase{"0007", 0, 2}, BaudCase{"b", 0, 6},
                                         BaudCase{"5", 3, 0}, BaudCase{"2", 3, -1},
                                         BaudCase{"C", 4, 4}, BaudCase{"", 4, 4}));

// Index 5 builds 000A for the printer and A for the file. With no rate chosen both are nullopt, so
// neither the word nor the file entry is written.
TEST(LegacyEngine, TheBaudWordHasAPrinterCodeAndAOneCharacterFileCode) {
  LegacyDialog dialog;
  dialog["RgBaudeRate"].index = 5;
  EXPECT_EQ(dialog.engine.BuildWord(0x21), "000A");
  EXPECT_EQ(dialog.engine.BaudFileCode(), "A");
  dialog["RgBaudeRate"].index = -1;
  EXPECT_EQ(dialog.engine.BuildWord(0x21), std::nullopt);
  EXPECT_EQ(dialog.engine.BaudFileCode(), std::nullopt);
}

// ----- read and update -------------------------------------------------------

class LegacySequences : public testing::Test {
 protected:
  // The scripted printer starts with the map's default words, so a read can complete and fill
  // every field.
  void SetUp() override { printer.words = MapDefaultWords(LegacyRegisterMap()); }
  ScriptedPrinter printer;
  LegacyDialog dialog;
};

// The read skips 0x01, 0x17 and 0x29-0x2F. With 0x0E = 0x0050, the distance word 0x3E80 (16000)
// shows 2, twice the 8000 that shows 1 above.
TEST_F(LegacySequences, AReadAsksForTheFortyThreeWordsInOrder) {
  printer.words[0x0E] = 0x0050;
  printer.words[0x0C] = 0x3E80;
  const ReadOutcome outcome = ReadAllWords(printer.Channel(), dialog.engine);
  ASSERT_TRUE(outcome.complete);
  EXPECT_EQ(outcome.wordsRead, 43);
  const std::vector<std::string> expected = {
      "00", "02", "03", "04", "05", "06", "07", "08", "09", "0A", "0B", "0C", "0D", "0E", "0F",
      "10", "11", "12", "13", "14", "15", "16", "18", "19", "1A", "1B", "1C", "1D", "1E", "1F",
      "20", "21", "22", "23", "24", "25", "26", "27", "28", "30", "31", "32", "33"};
  // The address list is compared in order, so a reordered read fails.
  EXPECT_EQ(printer.AddressesOf("\x02Ke"), expected);
  EXPECT_EQ(dialog["LabelLen"].text, "0400");
  EXPECT_EQ(dialog["PrintDistanceRecord"].text, "2");
  EXPECT_EQ(dialog["RgBaudeRate"].index, 2);  // the printer's 0000
}

// 0x33 is the last word, so the outcome names it and counts the 42 words read before it.
TEST_F(LegacySequences, AReadStopsAtTheWordThatDoesNotCome) {
  printer.silentFor = "33";
  const ReadOutcome outcome = ReadAllWords(printer.Channel(), dialog.engine);
  EXPECT_FALSE(outcome.complete);
  EXPECT_EQ(outcome.failedAddress, "33");
  EXPECT_EQ(outcome.wordsRead, 42);
}

// The full read fills every control, and clearing the commands afterwards keeps only the update's.
// The 41 words written are the 43 read less 0x0C and 0x0D, which are never built.
TEST_F(LegacySequences, AnUpdateWritesBetweenTwoCommandChecksOnWithoutAnEndCommand) {
  ASSERT_TRUE(ReadAllWords(printer.Channel(), dialog.engine).complete);
  printer.commands.clear();
  const UpdateOutcome outcome = UpdateAllWords(printer.Channel(), dialog.engine);
  ASSERT_EQ(outcome.result, UpdateResult::kDone);
  EXPECT_EQ(outcome.wordsWritten, 41);
  const std::vector<std::string> expected = {
      "00", "02", "03", "04", "05", "06", "07", "08", "09", "0A", "0B", "0E", "0F", "10",
      "11", "12", "13", "14", "15", "16", "18", "19", "1A", "1B", "1C", "1D", "1E", "1F",
      "20", "21", "22", "23", "24", "25", "26", "27", "28", "30", "31", "32", "33"};
  EXPECT_EQ(printer.AddressesOf("\x02KE"), expected);
  // The first two and the last two commands are the command check prefix followed by
  // CommandCheckCmd(1), so at least four are needed.
  ASSERT_GE(printer.commands.size(), 4u);
  // Switched on before the words and on again after them, where the full
  // dialog switches it off; no update-end command.
  const std::string checkOn = protocol::CommandCheckCmd(1);
  EXPECT_EQ(printer.commands[0], protocol::CommandCheckPrefixCmd());
  EXPECT_EQ(printer.commands[1], checkOn);
  EXPECT_EQ(printer.commands[printer.commands.size() - 2], protocol::CommandCheckPrefixCmd());
  EXPECT_EQ(printer.commands.back(), checkOn);
  for (const std::string& command : printer.commands) {
    EXPECT_NE(command, protocol::ConfigUpdateEndCmd());
  }
  EXPECT_TRUE(printer.waits.empty() || printer.waits.back() != 3000);
}

// 0x0003 has no baud row, so the read leaves RgBaudeRate at -1 and BuildWord(0x21) gives nullopt.
// The update then writes 40 words, with 0x22 right after 0x20.
TEST_F(LegacySequences, NoRateSelectedSkipsTheBaudWord) {
  printer.words[0x21] = 0x0003;
  ASSERT_TRUE(ReadAllWords(printer.Channel(), dialog.engine).complete);
  EXPECT_EQ(dialog["RgBaudeRate"].index, -1);
  printer.commands.clear();
  const UpdateOutcome outcome = UpdateAllWords(printer.Channel(), dialog.engine);
  ASSERT_EQ(outcome.result, UpdateResult::kDone);
  EXPECT_EQ(outcome.wordsWritten, 40);
  const std::vector<std::string> written = printer.AddressesOf("\x02KE");
  const auto comm = std::find(written.begin(), written.end(), "20");
  ASSERT_NE(comm, written.end());
  EXPECT_EQ(*(comm + 1), "22");
}

// The refused write of 0x21 is the last command sent; the update stops there, with no check
// command after it.
TEST_F(LegacySequences, AFailedWriteStopsWithoutTheSecondCommandCheck) {
  ASSERT_TRUE(ReadAllWords(printer.Channel(), dialog.engine).complete);
  printer.commands.clear();
  printer.refuseWriteOf = "21";
  const UpdateOutcome outcome = UpdateAllWords(printer.Channel(), dialog.engine);
  EXPECT_EQ(outcome.result, UpdateResult::kWordFailed);
  EXPECT_EQ(outcome.failedAddress, "21");
  EXPECT_EQ(printer.commands.back().substr(0, 5), "\x02KE21");
}

TEST_F(LegacySequences, ShortFileDefaultsArePaddedOnTheWire) {
  // "400" and "50" come from a file without those entries; the printer gets
  // four digits with the same value.
  dialog["LabelLen"].text = "400";
  dialog["TphResolution"].text = "50";
  // Every other empty word edit gets 0001, so that no empty word refuses the update.
  for (const ControlRow& row : LegacyRegisterMap().controls) {
    if (row.kind == ControlKind::kWordEdit && dialog[row.name].text.empty()) {
      dialog[row.name].text = "0001";
    }
  }
  dialog["PrintTicketNumber"].text = "0";
  ASSERT_EQ(UpdateAllWords(printer.Channel(), dialog.engine).result, UpdateResult::kDone);
  // The printer ends up holding 0x0400 and 0x0050, the values of 400 and 50.
  EXPECT_EQ(printer.words[0x00], 0x0400);
  EXPECT_EQ(printer.words[0x0E], 0x0050);
}

// With no read, the fields are empty. The update is refused before any command is sent, and the
// first refused entry names the caption and address of word 0x00.
TEST_F(LegacySequences, AnEmptyWordRefusesTheUpdateAndSendsNothing) {
  const UpdateOutcome outcome = UpdateAllWords(printer.Channel(), dialog.engine);
  EXPECT_EQ(outcome.result, UpdateResult::kRefused);
  EXPECT_TRUE(printer.commands.empty());
  ASSERT_FALSE(outcome.refused.empty());
  EXPECT_EQ(outcome.refused.front().setting, "标签长度:");
  EXPECT_EQ(outcome.refused.front().where, "0x00");
}

// ----- files -----------------------------------------------------------------

using LegacyFile = test::FileTest<LegacyDialog>;

TEST_F(LegacyFile, AnEmptyFileLoadsEveryDefault) {
  // An empty file reports no problems, and every control takes the map's default. Short defaults
  // such as 400 and 50 stay short in the fields.
  EXPECT_TRUE(Load("").empty());
  EXPECT_EQ(dialog["LabelLen"].text, "400");
  EXPECT_EQ(dialog["TphResolution"].text, "50");
  EXPECT_EQ(dialog["TPH_Sensor_F"].text, "00E4");
  EXPECT_EQ(dialog["ValidSpeed"].text, "4C47");
  EXPECT_EQ(dialog["PrintTicketNumber"].text, "0000");
  EXPECT_EQ(dialog["RgBaudeRate"].index, 3);  // 19200
  // SystemSet2 0x008C: serial check and auto return on, real-time commands
  // not allowed (bit 2 set).
  EXPECT_TRUE(dialog["CbSerilCheck"].checked);
  EXPECT_TRUE(dialog["CbAutoReturn"].checked);
  EXPECT_FALSE(dialog["CbRealTimeAllow"].checked);
  EXPECT_EQ(dialog.preserved.byAddress[0x33], 0x0060);
}

struct FallbackCase {
  const char* name;
  const char* file;
  const char* shown;
};

// The folder and dialog are members, so each parameter gets a fresh file and a fresh dialog.
class LegacyFallback : public testing::TestWithParam<FallbackCase> {
 protected:
  kestra::test::TempFolder folder;
  LegacyDialog dialog;
};

// A zero or missing TPH_Sensor_F in the F section is replaced by the TPH_Sensor_F key of the T
// section when there is one, and by 00E4 when there is not. A non-zero F value stays.
TEST_P(LegacyFallback, ReplacesAZeroSensorDistance) {
  const std::string path = (folder.path() / "f.ini").string();
  // Written in binary so the CR LF in the case text reaches the file unchanged.
  std::ofstream(path, std::ios::binary) << GetParam().file;
  ASSERT_TRUE(LoadConfigFile(path, dialog.engine).has_value());
  EXPECT_EQ(dialog["TPH_Sensor_F"].text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LegacyFallback,
    testing::Values(FallbackCase{"Missing", "", "00E4"},
                    FallbackCase{"Zero", "[TPH To Sensor(F) Distance]\r\nTPH_Sensor_F=0000\r\n",
                                 "00E4"},
                    FallbackCase{"ZeroWithSecondEntry",
                                 "[TPH To Sensor(F) Distance]\r\nTPH_Sensor_F=0000\r\n"
                                 "[TPH To Sensor(T) Distance]\r\nTPH_Sensor_F=0123\r\n",
                                 "0123"},
                    FallbackCase{"SecondEntryWithoutFirst",
                                 "[TPH To Sensor(T) Distance]\r\nTPH_Sensor_F=0077\r\n", "0077"},
                    FallbackCase{"NonZeroStays",
                                 "[TPH To Sensor(F) Distance]\r\nTPH_Sensor_F=0011\r\n"
                                 "[TPH To Sensor(T) Distance]\r\nTPH_Sensor_F=0123\r\n",
                                 "0011"}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

// Saving writes Flag1 and FLAG2 under [FLAG1] and [FLAG2] exactly as typed, blanks included.
// Loading that file back leaves both fields with the values set after the save, empty and keep.
TEST_F(LegacyFile, TheMarksAreWrittenButNeverReadBack) {
  dialog["Flag1"].text = "AB";
  dialog["FLAG2"].text = "x y";
  const std::string saved = Saved();
  EXPECT_NE(saved.find("[FLAG1]\r\nFLAG1=AB\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[FLAG2]\r\nFLAG2=x y\r\n"), std::string::npos) << saved;
  dialog["Flag1"].text = "";
  dialog["FLAG2"].text = "keep";
  ASSERT_TRUE(LoadConfigFile((folder.path() / "out.ini").string(), dialog.engine).has_value());
  EXPECT_EQ(dialog["Flag1"].text, "");
  EXPECT_EQ(dialog["FLAG2"].text, "keep");
}

TEST_F(LegacyFile, TheRateIsOneCharacterOrAbsent) {
  dialog["RgBaudeRate"].index = 6;
  EXPECT_NE(Saved().find("[Bund Set]\r\nBundSet=B\r\n"), std::string::npos);
  // The file is removed so the second save starts empty; a save that writes no entry does not
  // remove one already in the file.
  std::filesystem::remove(folder.path() / "out.ini");
  dialog["RgBaudeRate"].index = -1;
  EXPECT_EQ(Saved().find("Bund Set"), std::string::npos);
}

// Positions must rise in list order. A missing key would give npos, which the check inside the
// loop reports.
TEST_F(LegacyFile, EntriesAreSavedInTheirOrder) {
  const std::string saved = Saved();
  std::vector<std::size_t> positions;
  for (const char* key :
       {"LabelLen=", "TphResolution=", "HeatTime=", "TearOffAdjust=", "FLAG1=", "FLAG2=",
        "PeelOffAdjust=", "ValidSpeed=", "SystemBufferSize=", "PrintTicketNumber=", "SystemSet1=",
        "SystemSet4=", "SpecialFun=", "CommSet=", "BundSet="}) {
    positions.push_back(saved.find(key));
    EXPECT_NE(positions.back(), std::string::npos) << key;
  }
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << saved;
}

// The printer word has bit 7 set, but the save uses the cleared box, so SystemSet2 is written as
// 0000.
TEST_F(LegacyFile, AnUntickedBoxIsSavedClearOverThePrinterWord) {
  dialog.engine.DecodeWord(0x1E, "0080");
  dialog["CbSerilCheck"].checked = false;
  EXPECT_NE(Saved().find("SystemSet2=0000\r\n"), std::string::npos);
}

// zz is reported once, with its key and its section-and-key place. The preserved word of 0x1D
// keeps the 0x0080 decoded before the load.
TEST_F(LegacyFile, ABitFieldEntryThatIsNotANumberIsReported) {
  dialog.engine.DecodeWord(0x1D, "0080");
  const std::vector<ValueProblem> unreadable = Load("[System Set 1]\r\nSystemSet1=zz\r\n");
  ASSERT_EQ(unreadable.size(), 1u);
  EXPECT_EQ(unreadable[0].setting, "SystemSet1");
  EXPECT_EQ(unreadable[0].where, "[System Set 1] SystemSet1");
  EXPECT_EQ(dialog.preserved.byAddress[0x1D], 0x0080);
}

// Filter 0 adds .ini unless the name already ends in lower-case .ini, so conf.INI gets a second
// extension. Filter 1 leaves the name alone.
TEST(LegacyFileName, TheIniRuleOfTheFirstFilter) {
  EXPECT_EQ(CompleteIniFileName("conf", 0), "conf.ini");
  EXPECT_EQ(CompleteIniFileName("conf.INI", 0), "conf.INI.ini");
  EXPECT_EQ(CompleteIniFileName("conf.ini", 0), "conf.ini");
  EXPECT_EQ(CompleteIniFileName("conf", 1), "conf");
}

// ----- the map itself --------------------------------------------------------

TEST(LegacyMap, EveryWordAndBitRuleNamesAControlOfTheMap) {
  // The legacy map has 70 controls. Each word row and bit rule names one of them, and each bit
  // rule's address has a preserved entry.
  const RegisterMap& map = LegacyRegisterMap();
  EXPECT_EQ(map.controls.size(), 70u);
  for (const WordRow& word : map.words) {
    if (!word.control.empty()) {
      EXPECT_NE(map.FindControl(word.control), nullptr) << word.control;
    }
  }
  for (const BitRule& rule : map.bitRules) {
    EXPECT_NE(map.FindControl(rule.control), nullptr) << rule.control;
    EXPECT_NE(map.FindPreserved(rule.address), nullptr) << rule.control;
  }
  for (const IniSaveRow& row : map.saveOrder) {
    // Only control-text save rows name a control, so only those are looked up.
    if (row.kind == IniValueKind::kControlText) {
      EXPECT_NE(map.FindControl(row.control), nullptr) << row.key;
    }
  }
  // No control that builds its bits owns a kept bit (the stop bits are shown
  // only and come from the kept ones).
  for (const BitRule& rule : map.bitRules) {
    // Read-only rules such as the stop bits are skipped, because their bits come from the kept
    // ones.
    if (rule.kind == BitRuleKind::kReadOnly) continue;
    // The rule's own bits: bitCount 2 at lowBit 4 gives (4 - 1) << 4 = 0x30. This must not overlap
    // the keep-mask, or a build would combine the control's bits with kept ones.
    const unsigned owned = ((1u << rule.bitCount) - 1u) << rule.lowBit;
    EXPECT_EQ(owned & map.FindPreserved(rule.address)->keepMask, 0u) << rule.control;
  }
  // 43 words are read and 43 entries saved, but only 42 entries are loaded.
  EXPECT_EQ(map.readOrder.size(), 43u);
  EXPECT_EQ(map.saveOrder.size(), 43u);
  EXPECT_EQ(map.loadOrder.size(), 42u);
}

}  // namespace
}  // namespace kestra::config
