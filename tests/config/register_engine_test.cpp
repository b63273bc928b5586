// The register engine over the full dialog's map: decoding printer replies
// into controls, building words back (keep-masks, code tables, counters,
// markers, the extended group), the 56000 item, the refusal of an update,
// and what a reply that is not a number does.
#include "config/register_engine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"

namespace kestra::config {
namespace {

using test::FullDialog;

using test::WordCase;

// Table-driven and single tests drive the register engine through a FullDialog fixture, which
// holds the engine, the dialog's controls (looked up by name through operator[]), the settings
// record and a preserved member keyed by word address. DecodeWord takes a reply and writes
// controls and the preserved member; BuildWord reads them back into a four-digit hex word, or
// nullopt where the engine writes no word. Because building also narrows the preserved member, a
// word's reply must be decoded before it is built for the kept bits to survive. TakeProblems
// drains the problems that decoding records, and CheckBeforeUpdate lists, without draining
// anything, the settings an update could not send.
class WordRoundTrip : public testing::TestWithParam<WordCase> {};

TEST_P(WordRoundTrip, DecodesIntoTheControlAndBuildsBack) {
  // Each case's replies, the control it names with its expected index or tick, and the address
  // built with its expected word are all handed to the fixture's shared helper; the test body
  // itself asserts nothing more.
  test::ExpectWordRoundTrip<FullDialog>(GetParam());
}

// Empty braces in a row mean that part is not checked, and a nullopt word means the engine writes
// nothing at that address. For example, BaudFactoryCodeIs9600 decodes 0000 to index 2 and builds
// 0007: the word is rebuilt from the selected item's code, not copied from the reply.
INSTANTIATE_TEST_SUITE_P(
    Words, WordRoundTrip,
    testing::Values(
        // 01 means inch and 11 dot; the printer's 11 comes back as 10.
        WordCase{"SystemUnitDot", {{0x1E, "0003"}}, "RgSystemUnit", 1, {}, 0x1E, "0002"},
        WordCase{"SystemUnitInch", {{0x1E, "0001"}}, "RgSystemUnit", 2, {}, 0x1E, "0001"},
        WordCase{"SerialCheckTicked", {{0x1E, "0080"}}, "CbSerilCheck", {}, true, 0x1E, "0080"},
        WordCase{"RealTimeInverted", {{0x1E, "0004"}}, "CbRealTimeAllow", {}, false, 0x1E, "0004"},
        WordCase{"ParityNoneBuiltAsZero", {{0x20, "0010"}}, "RgParity", 2, {}, 0x20, "0000"},
        WordCase{"ParityEven", {{0x20, "0030"}}, "RgParity", 1, {}, 0x20, "0030"},
        WordCase{"OneKeyThreeLamps", {{0x32, "00C0"}}, "RgOptionSet", 3, {}, 0x32, "00C0"},
        WordCase{"BothSensorsFromEleven", {{0x32, "0030"}}, "RgSensorSet", 0, {}, 0x32, "0000"},
        WordCase{"HighByteAndKeptBitsSurvive", {{0x1D, "AB0F"}}, "RgTagMode", 1, {}, 0x1D, "AB0F"},
        WordCase{"PrinterTypeDropsBitsTwoToSeven",
                 {{0x45, "1203"}},
                 "RgMotoDirection",
                 1,
                 {},
                 0x45,
                 "1203"},
        WordCase{
            "PrinterTypeHighByteKept", {{0x45, "12FC"}}, "Rgdayinkongzhi", 0, {}, 0x45, "1200"},
        WordCase{"BarkHighBitsBuiltAsZero", {{0x78, "FC00"}}, "RgDateStyle", 0, {}, 0x78, "0000"},
        WordCase{"BarkBitsEightAndNine", {{0x78, "0300"}}, "RgControlType", 1, {}, 0x78, "0300"},
        WordCase{
            "WatermarkAlignElevenLeavesIt", {{0x78, "0060"}}, "RgDuiqiType", 0, {}, 0x78, "0000"},
        WordCase{"SystemSet4", {{0x30, "00FF"}}, "CbDynicCheck", {}, false, 0x30, "00FF"},
        WordCase{
            "SystemSet5KeepsItsHighBits", {{0x31, "12FF"}}, "RgRibbonFind", 1, {}, 0x31, "12FF"},
        WordCase{"SpecialFun", {{0x33, "3455"}}, "communication", 0, {}, 0x33, "3455"},
        WordCase{"TphTypeExact", {{0x2D, "0002"}}, "RgTPHType", 2, {}, 0x2D, "0002"},
        WordCase{"TphTypeOtherLeaves", {{0x2D, "0005"}}, "RgTPHType", 0, {}, 0x2D, "0000"},
        WordCase{"TphTypeLowerCaseIsNoCode", {{0x2D, "000a"}}, "RgTPHType", 0, {}, 0x2D, "0000"},
        WordCase{"UsbModeAnyNonZero", {{0x44, "0002"}}, "RgUSBMode", 1, {}, 0x44, "0001"},
        WordCase{"UsbModeZero", {{0x44, "0000"}}, "RgUSBMode", 0, {}, 0x44, "0000"},
        WordCase{"OvercoldExact", {{0x53, "0001"}}, "RgOVERCOLDFLAG", 1, {}, 0x53, "0001"},
        WordCase{"FeedPosition", {{0x54, "0000"}}, "RgFeedPosition", 0, {}, 0x54, "0000"},
        WordCase{"CalibrationIgnoresHighBits",
                 {{0x55, "FFF6"}},
                 "RgCALLIBRATION_MODE",
                 2,
                 {},
                 0x55,
                 "0002"},
        WordCase{"CalibrationElevenLeaves",
                 {{0x55, "0003"}},
                 "RgCALLIBRATION_MODE",
                 1,
                 {},
                 0x55,
                 "0001"},
        WordCase{"BaudFactoryCodeIs9600", {{0x21, "0000"}}, "RgBaudeRate", 2, {}, 0x21, "0007"},
        WordCase{"Baud115200", {{0x21, "000B"}}, "RgBaudeRate", 7, {}, 0x21, "000B"},
        WordCase{"BaudLowerCaseLeaves", {{0x21, "000b"}}, "RgBaudeRate", 2, {}, 0x21, "0007"},
        WordCase{"BaudUnofferedSelectsNothing",
                 {{0x21, "0003"}},
                 "RgBaudeRate",
                 -1,
                 {},
                 0x21,
                 std::nullopt},
        WordCase{"TextKeptAsRead", {{0x2E, "00e4"}}, "", {}, {}, 0x2E, "00e4"},
        WordCase{"ShortTextPassedOn", {{0x0E, "50"}}, "", {}, {}, 0x0E, "50"},
        WordCase{"ReadOnlyCounterNeverBuilt", {{0x0C, "1F40"}}, "", {}, {}, 0x0C, std::nullopt},
        WordCase{"WearRecordNeverBuilt", {}, "", {}, {}, 0x4A, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegisterEngine, StopBitsNeverChangeTheCommWord) {
  FullDialog dialog;
  dialog.engine.DecodeWord(0x20, "0008");
  EXPECT_EQ(dialog["RgStopBit"].index, 1);
  // Bit 3 of the reply is what set the index, yet changing the index does not move it: the built
  // word follows the last decoded reply, not the stop-bit control.
  dialog["RgStopBit"].index = 0;
  EXPECT_EQ(dialog.engine.BuildWord(0x20), "0008");
  dialog.engine.DecodeWord(0x20, "0000");
  dialog["RgStopBit"].index = 1;
  EXPECT_EQ(dialog.engine.BuildWord(0x20), "0000");
}

TEST(RegisterEngine, ControlsDecideTheOwnedBitsAndTheMemberTheRest) {
  FullDialog dialog;
  dialog.engine.DecodeWord(0x1D, "AB0F");
  // Decoding stores the whole reply before any mask is applied.
  EXPECT_EQ(dialog.preserved.byAddress[0x1D], 0xAB0F);
  dialog["RgPrnMode"].index = 1;
  dialog["RgPaperType"].index = 0;
  dialog["RgOutPaperMode"].index = 3;
  dialog["CbDoubleBufPrint"].checked = true;
  // Worked through: AB0F & FF05 = AB05 is kept, the controls add B0, and AB05 | 00B0 = ABB5.
  dialog["RgTagMode"].index = 0;
  // Bits 0 and 2 and the high byte from the printer, the rest from the controls.
  EXPECT_EQ(dialog.engine.BuildWord(0x1D), "ABB5");
  // Building reduced the member to the keep-mask.
  EXPECT_EQ(dialog.preserved.byAddress[0x1D], 0xAB05);
}

TEST(RegisterEngine, AnUnselectedGroupSetsAnIndexBitButNotAnIndexOneBit) {
  FullDialog dialog;
  // Both words start from zero so that every set bit in the built words must come from an index of
  // -1.
  dialog.engine.DecodeWord(0x32, "0000");
  dialog.engine.DecodeWord(0x33, "0000");
  dialog["RgBiaoqianweizhi"].index = -1;
  dialog["RgCSMode"].index = -1;
  EXPECT_EQ(dialog.engine.BuildWord(0x32), "0000");
  // An index of -1 is not rejected before encoding: with RgCSMode unselected, 0x33 comes out as
  // 0040, while the two unselected groups of 0x32 add nothing.
  EXPECT_EQ(dialog.engine.BuildWord(0x33), "0040");
  dialog["RgOptionSet"].index = -1;  // outside the field table: 00
  dialog["RgTPHType"].index = -1;
  EXPECT_EQ(dialog.engine.BuildWord(0x32), "0000");
  // Unlike the bit-field words, the code-table word for RgTPHType cannot be built at all with
  // nothing selected.
  EXPECT_EQ(dialog.engine.BuildWord(0x2D), std::nullopt);
  dialog["RgUSBMode"].index = -1;  // bit 0 of -1
  EXPECT_EQ(dialog.engine.BuildWord(0x44), "0001");
}

// The words in replies are decoded in order, then the text of the named control is compared with
// shown; an empty shown means the control was never filled.
struct CounterCase {
  const char* name;
  std::vector<std::pair<int, std::string>> replies;
  std::string control;
  std::string shown;
};

class Counters : public testing::TestWithParam<CounterCase> {};

TEST_P(Counters, ShowTheTwoWordsAsOneDecimalNumber) {
  FullDialog dialog;
  // The low word alone is never enough: the counter is shown only once every word it needs has
  // been decoded.
  for (const auto& [address, reply] : GetParam().replies) dialog.engine.DecodeWord(address, reply);
  EXPECT_EQ(dialog[GetParam().control].text, GetParam().shown);
}

// Worked numbers: 0x0001 high and 0x0001 low give 0x00010001 = 65537; 0x0001 and 0x86A0 give
// 0x186A0 = 100000. Small values are padded to four digits (7 shows as 0007). FFFF in both halves
// counts as erased and shows 0000, but one half alone is an ordinary 65535. For distances, 1F40
// and 2E18 both show 0001 at 0050, so the result is truncated, and 0076 brings 1F40 down to 0000.
INSTANTIATE_TEST_SUITE_P(
    Words, Counters,
    testing::Values(
        CounterCase{"Labels65537", {{0x0A, "0001"}, {0x0B, "0001"}}, "PrintTicketNumber", "65537"},
        CounterCase{"LabelsPadded", {{0x0A, "0007"}, {0x0B, "0000"}}, "PrintTicketNumber", "0007"},
        CounterCase{
            "LabelsAllOnes", {{0x0A, "FFFF"}, {0x0B, "FFFF"}}, "PrintTicketNumber", "4294967295"},
        CounterCase{"LabelsWaitForTheHighWord", {{0x0A, "0007"}}, "PrintTicketNumber", ""},
        CounterCase{"Distance203Dpi",
                    {{0x0C, "1F40"}, {0x0D, "0000"}, {0x0E, "0050"}},
                    "PrintDistanceRecord",
                    "0001"},
        CounterCase{"Distance300Dpi",
                    {{0x0C, "1F40"}, {0x0D, "0000"}, {0x0E, "0076"}},
                    "PrintDistanceRecord",
                    "0000"},
        CounterCase{"DistanceRoundsDown",
                    {{0x0C, "2E18"}, {0x0D, "0000"}, {0x0E, "0050"}},
                    "PrintDistanceRecord",
                    "0001"},
        CounterCase{"DistanceWaitsForTheResolution",
                    {{0x0C, "1F40"}, {0x0D, "0000"}},
                    "PrintDistanceRecord",
                    ""},
        CounterCase{"WearErased", {{0x4A, "FFFF"}, {0x4B, "FFFF"}}, "TPHDISTANCERECORD", "0000"},
        CounterCase{"WearCounted", {{0x4A, "86A0"}, {0x4B, "0001"}}, "TPHDISTANCERECORD", "100000"},
        CounterCase{"CutsOneHalfErased", {{0x4C, "FFFF"}, {0x4D, "0000"}}, "CUTNORECORD", "65535"}),
    [](const auto& info) { return std::string(info.param.name); });

// A nullopt in low and high means that word is not built from the text.
struct LabelBuildCase {
  std::string text;
  std::optional<std::string> low;
  std::optional<std::string> high;
};

class LabelCounterBuild : public testing::TestWithParam<LabelBuildCase> {};

// The text is read as a decimal number and split as low = n & 0xFFFF and high = (n >> 16) &
// 0xFFFF.
TEST_P(LabelCounterBuild, WritesTheLowThirtyTwoBitsAsTwoWords) {
  FullDialog dialog;
  dialog["PrintTicketNumber"].text = GetParam().text;
  EXPECT_EQ(dialog.engine.BuildWord(0x0A), GetParam().low);
  EXPECT_EQ(dialog.engine.BuildWord(0x0B), GetParam().high);
}

// 4294967296 is 2^32, so both words come out 0000. 18446744073709551615 is 2^64 - 1 and still
// builds, while 2^64, a letter, or an empty text builds neither word.
INSTANTIATE_TEST_SUITE_P(Texts, LabelCounterBuild,
                         testing::Values(LabelBuildCase{"65537", "0001", "0001"},
                                         LabelBuildCase{"4294967296", "0000", "0000"},
                                         LabelBuildCase{"0000", "0000", "0000"},
                                         LabelBuildCase{"4294967295", "FFFF", "FFFF"},
                                         LabelBuildCase{"18446744073709551615", "FFFF", "FFFF"},
                                         LabelBuildCase{"18446744073709551616", {}, {}},
                                         LabelBuildCase{"12a", {}, {}},
                                         LabelBuildCase{"", {}, {}}));

TEST(RegisterEngine, The56000ItemFollowsTheUsbDeviceWord) {
  FullDialog dialog;
  // Replies shorter than four digits are judged too, with 07 accepted and 2 refused.
  EXPECT_TRUE(dialog.engine.DeviceWordListsOptionalItem("0200"));
  EXPECT_TRUE(dialog.engine.DeviceWordListsOptionalItem("0512"));
  EXPECT_TRUE(dialog.engine.DeviceWordListsOptionalItem("07"));
  EXPECT_FALSE(dialog.engine.DeviceWordListsOptionalItem("0100"));
  EXPECT_FALSE(dialog.engine.DeviceWordListsOptionalItem("2"));

  dialog.engine.SetOptionalItemListed(true);
  dialog.engine.DecodeWord(0x21, "000C");
  // With the optional item listed, code 000C has an item at index 5 and builds back unchanged.
  EXPECT_EQ(dialog["RgBaudeRate"].index, 5);
  EXPECT_EQ(dialog.engine.BuildWord(0x21), "000C");
  EXPECT_TRUE(dialog.engine.OptionalItemListed());

  dialog["RgBaudeRate"].index = 7;
  dialog.engine.SetOptionalItemListed(false);
  EXPECT_FALSE(dialog.engine.OptionalItemListed());
  EXPECT_EQ(dialog["RgBaudeRate"].items, (std::vector<std::string>{"2400", "4800", "9600", "19200",
                                                                   "38400", "57600", "115200"}));
  // Unlisting removes an item and clamps the index to the new last item, so 7 becomes 6, the same
  // code 000B that Baud115200 builds.
  EXPECT_EQ(dialog["RgBaudeRate"].index, 6);  // the number stays, limited to the last item
  EXPECT_EQ(dialog.engine.BuildWord(0x21), "000B");
  dialog["RgBaudeRate"].index = 1;
  dialog.engine.DecodeWord(0x21, "000C");
  // 000C has no item while unlisted, so the decode leaves the selection where it was instead of
  // clearing it.
  EXPECT_EQ(dialog["RgBaudeRate"].index, 1);
  dialog.engine.DecodeWord(0x21, "000A");
  // In the seven-item list, code 000A is at index 5.
  EXPECT_EQ(dialog["RgBaudeRate"].index, 5);

  dialog.engine.SetOptionalItemListed(true);
  EXPECT_EQ(dialog["RgBaudeRate"].items[5], "56000");
  // Relisting inserts the item at 5 without moving the index, so the selection changes from the
  // rate decoded as 000A to 56000.
  EXPECT_EQ(dialog["RgBaudeRate"].index, 5);  // the index number, not the rate, stays
  dialog.engine.SetOptionalItemListed(true);
  // Listing an already listed item adds nothing: the list still has eight items.
  EXPECT_EQ(dialog["RgBaudeRate"].items.size(), 8u);
}

TEST(RegisterEngine, MarkersAreFilledWhenEmptyAndSkippedWhenDisabled) {
  FullDialog dialog;
  // An empty marker text is built as an empty word rather than refused.
  EXPECT_EQ(dialog.engine.BuildWord(0x3E), "");
  dialog.engine.FillEmptyMarker(0x3E);
  EXPECT_EQ(dialog["Flag1"].text, "55AA");
  dialog["FLAG3"].text = "1234";
  dialog.engine.FillEmptyMarker(0x7E);
  // Filling only touches a marker whose text is empty; an edited value stays.
  EXPECT_EQ(dialog["FLAG3"].text, "1234");
  dialog.engine.SetExtendedGroupEnabled(false);
  EXPECT_EQ(dialog.engine.BuildWord(0x3E), std::nullopt);
  // Disabling the group makes its marker words unbuildable, while a marker outside it still
  // builds.
  EXPECT_EQ(dialog.engine.BuildWord(0x7E), "1234");  // FLAG3 is not in the group
}

TEST(RegisterEngine, TheExtendedGroupSwitchesItsTwentySixControlsOnly) {
  FullDialog dialog;
  dialog.engine.SetExtendedGroupEnabled(false);
  int disabled = 0;
  // Every control in the settings record is counted, not only those of the group.
  for (const auto& [name, state] : dialog.settings.All()) {
    if (!state.enabled) ++disabled;
  }
  // The 26 of the group and the 7 edits disabled from the start.
  EXPECT_EQ(disabled, 26 + 7);
  EXPECT_FALSE(dialog["RgAutoCheck"].enabled);
  // RgBuzzer is outside the group and keeps its state.
  EXPECT_TRUE(dialog["RgBuzzer"].enabled);
  // Option groups of the group stay encoded whether enabled or not.
  dialog.engine.DecodeWord(0x31, "0000");
  dialog["RgBuzzerMode"].index = 1;
  // The disabled control still sets its bits: index 1 gives 0004 over a decoded 0000.
  EXPECT_EQ(dialog.engine.BuildWord(0x31), "0004");
  dialog.engine.SetExtendedGroupEnabled(true);
  EXPECT_TRUE(dialog["USB_DEVICE_ID"].enabled);
  // Enabling the group is not a blanket enable: TphStorbeTimeMin stays off.
  EXPECT_FALSE(dialog["TphStorbeTimeMin"].enabled);
}

// setting is the label the problem names, where is the address as text, and the reply is reported
// exactly as received.
struct BadReplyCase {
  const char* name;
  int address;
  std::string reply;
  std::string setting;
  std::string where;
};

class NotANumber : public testing::TestWithParam<BadReplyCase> {};

TEST_P(NotANumber, LeavesTheSettingsAndIsReported) {
  FullDialog dialog;
  // Seeding the preserved member proves that a refused 0x1D reply leaves the kept bits untouched,
  // not only the controls.
  dialog.preserved.byAddress[0x1D] = 0x1234;
  const Settings before = dialog.settings;
  dialog.engine.DecodeWord(GetParam().address, GetParam().reply);
  EXPECT_EQ(dialog.settings, before);
  EXPECT_EQ(dialog.preserved.byAddress[0x1D], 0x1234);
  EXPECT_EQ(dialog.engine.TakeProblems(),
            (std::vector<ValueProblem>{{GetParam().setting, GetParam().where, GetParam().reply}}));
  // TakeProblems clears what it returns, so a second call finds nothing.
  EXPECT_TRUE(dialog.engine.TakeProblems().empty());
}

// A 0x prefix, a sign, a blank, a letter past F and a short non-hex reply are each refused for the
// word type shown, whether bit field, switch, code table, rate, counter or calibration.
INSTANTIATE_TEST_SUITE_P(
    Replies, NotANumber,
    testing::Values(BadReplyCase{"BitWord", 0x1D, "00G0", "SystemSet1", "0x1D"},
                    BadReplyCase{"BitWordBlank", 0x1D, "12 4", "SystemSet1", "0x1D"},
                    BadReplyCase{"Switch", 0x44, "0x01", "USB通讯模式", "0x44"},
                    BadReplyCase{"Code", 0x2D, "N/A", "打印头类型", "0x2D"},
                    BadReplyCase{"Baud", 0x21, "96k", "每秒位数", "0x21"},
                    BadReplyCase{"CounterLow", 0x0A, "??", "张数记录(张):", "0x0A"},
                    BadReplyCase{"Calibration", 0x55, "-1", "校验模式", "0x55"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegisterEngine, ACounterWithAnUnreadableWordIsNotShown) {
  FullDialog dialog;
  dialog["PrintTicketNumber"].text = "0042";
  dialog.engine.DecodeWord(0x0A, "zz");
  dialog.engine.DecodeWord(0x0B, "0001");
  // The readable high word alone does not replace the earlier text, and only the unreadable word
  // is reported.
  EXPECT_EQ(dialog["PrintTicketNumber"].text, "0042");
  EXPECT_EQ(dialog.engine.TakeProblems().size(), 1u);
}

TEST(RegisterEngine, AnUpdateIsRefusedForEverySettingThatCannotBeSent) {
  FullDialog dialog;
  // Fill every word edit the update writes with a good word.
  for (const WordRow& word : FullRegisterMap().words) {
    // Only text-encoded words are filled here; counters and controls are set below.
    if (word.encoding == Encoding::kText) dialog[word.control].text = "0001";
  }
  dialog["PrintTicketNumber"].text = "0000";
  // With every sent edit holding a good word, nothing is refused.
  EXPECT_TRUE(dialog.engine.CheckBeforeUpdate().empty());

  dialog["LabelLen"].text = "";
  dialog["FlagSeek"].text = "09G0";
  dialog["FLAG4"].text = "55A ";
  dialog["EditUserID"].text = "";
  dialog["EXTEND_FLASH_NAME"].text = "any text";
  dialog["PrintTicketNumber"].text = "12a";
  dialog["PrintDistanceRecord"].text = "not shown";  // never written
  dialog["Flag1"].text = "";                         // filled with 55AA
  // Problems come back in address order, a counter is reported once under both of its addresses,
  // free text such as EXTEND_FLASH_NAME passes, an unsent counter is not checked, and an empty
  // marker is not refused because it will be filled.
  EXPECT_EQ(dialog.engine.CheckBeforeUpdate(),
            (std::vector<ValueProblem>{{"标签长度:", "0x00", ""},
                                       {"寻找标记距离:", "0x02", "09G0"},
                                       {"张数记录(张):", "0x0A,0x0B", "12a"},
                                       {"客户身份验证ID:", "0x50", ""},
                                       {"识别标记4:", "0x7F", "55A "}}));

  // A disabled edit of the extended group is not sent, so not checked.
  dialog.engine.SetExtendedGroupEnabled(false);
  dialog["MEDIA_SENSITIVE_SET"].text = "";
  // MEDIA_SENSITIVE_SET is empty but disabled, so the count stays at five.
  EXPECT_EQ(dialog.engine.CheckBeforeUpdate().size(), 5u);
  dialog.engine.SetExtendedGroupEnabled(true);
  // Re-enabling the group brings the empty edit back into the check as a sixth problem.
  EXPECT_EQ(dialog.engine.CheckBeforeUpdate().size(), 6u);
}

}  // namespace
}  // namespace kestra::config
