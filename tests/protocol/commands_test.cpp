// Every command of the catalogue against the bytes the printer expects.
#include "protocol/commands.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kestra::protocol {
namespace {

// Lets a case list non-printable and high bytes as numbers, not escape strings; each value is
// narrowed to char, so only its low eight bits reach the string.
std::string Bytes(std::initializer_list<unsigned> values) {
  std::string bytes;
  for (unsigned v : values) bytes += static_cast<char>(v);
  return bytes;
}

// One row of the byte table: the command as the catalogue builds it and the bytes the printer must
// get; name becomes the test's suffix, so it must be unique and made only of letters, digits and
// underscores.
struct CommandCase {
  const char* name;
  std::string built;
  std::string expected;
};

class CommandBytes : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandBytes, MatchesTheCatalogue) {
  const CommandCase& c = GetParam();
  EXPECT_EQ(c.built, c.expected);
}

// Every built value is computed when the parameters are generated, outside any test body, so only
// inputs that build without throwing belong here. The throwing inputs are checked with
// EXPECT_THROW further down. The rows show the builders' rules. Register addresses and values keep
// their letter case and are zero-filled on the left: "50" is sent as "0050" and "" as "0000".
// CommandCheckCmd(2) gives the same bytes as CommandCheckCmd(0). AmountClearCmd puts the slot in
// as two upper-case hex digits, so 12 gives "0C".
INSTANTIATE_TEST_SUITE_P(
    Catalogue, CommandBytes,
    testing::Values(
        CommandCase{"Reset", ResetCmd(), Bytes({0x01, 0x23})},
        CommandCase{"LinkTest", LinkTestCmd(), Bytes({0x02, 0x6B})},
        CommandCase{"Version", VersionCmd(), Bytes({0x02, 0x76})},
        CommandCase{"SelfTest", SelfTestCmd(), Bytes({0x02, 0x5A})},
        CommandCase{"FontList", FontListCmd(), Bytes({0x02, 0x57, 0x46})},
        CommandCase{"GraphicsList", GraphicsListCmd(), Bytes({0x02, 0x57, 0x47})},
        CommandCase{"ClearFonts", ClearFontsCmd(), Bytes({0x02, 0x51})},
        CommandCase{"Upgrade", UpgradeCmd(), Bytes({0x02, 0x21, 0xAA, 0x55, 0xA5, 0x5A, 0x0D})},
        CommandCase{"RegisterRead0A", RegisterReadCmd("0A"), Bytes({0x02, 0x4B, 0x65, 0x30, 0x41})},
        CommandCase{"RegisterReadLowerCaseKept", RegisterReadCmd("2e"),
                    Bytes({0x02, 0x4B, 0x65, 0x32, 0x65})},
        CommandCase{"RegisterReadShortAddressPadded", RegisterReadCmd("5"),
                    Bytes({0x02, 0x4B, 0x65, 0x30, 0x35})},
        CommandCase{"RegisterWrite2E", RegisterWriteCmd("2E", "00E4"),
                    Bytes({0x02, 0x4B, 0x45, 0x32, 0x45, 0x30, 0x30, 0x45, 0x34})},
        CommandCase{"RegisterWriteShortValueKeepsNumber", RegisterWriteCmd("00", "400"),
                    Bytes({0x02, 0x4B, 0x45, 0x30, 0x30, 0x30, 0x34, 0x30, 0x30})},
        CommandCase{"RegisterWriteTwoCharValue", RegisterWriteCmd("0E", "50"),
                    std::string("\x02KE0E0050")},
        CommandCase{"RegisterWriteEmptyValue", RegisterWriteCmd("1D", ""),
                    std::string("\x02KE1D0000")},
        CommandCase{"CommandCheckPrefix", CommandCheckPrefixCmd(),
                    Bytes({0x02, 0x6A, 0x33, 0x34, 0x30, 0x30, 0x30, 0x0D, 0x0A})},
        CommandCase{"CommandCheckOne", CommandCheckCmd(1), Bytes({0x02, 0x4A, 0x58, 0x30, 0x31})},
        CommandCase{"CommandCheckZero", CommandCheckCmd(0), Bytes({0x02, 0x4A, 0x58, 0x30, 0x30})},
        CommandCase{"CommandCheckOtherFlagIsZero", CommandCheckCmd(2),
                    Bytes({0x02, 0x4A, 0x58, 0x30, 0x30})},
        CommandCase{"ConfigUpdateEnd", ConfigUpdateEndCmd(),
                    Bytes({0x02, 0x26, 0x30, 0x35, 0x30, 0x30, 0x30, 0x31, 0x30, 0x30})},
        CommandCase{"Authenticate", AuthenticateCmd("AB12cd34EF56"),
                    std::string("\x02#SAB12cd34EF56")},
        CommandCase{"AmountQuery", AmountQueryCmd(), Bytes({0x02, 0x23, 0x5A})},
        CommandCase{"AmountClearFirst", AmountClearCmd(0), std::string("\x02#T00000000")},
        CommandCase{"AmountClearThirteenth", AmountClearCmd(12), std::string("\x02#T000C0000")},
        CommandCase{"AmountClearLast", AmountClearCmd(0x17), std::string("\x02#T00170000")},
        CommandCase{"DeviceNumberRead", DeviceNumberReadCmd(), Bytes({0x02, 0x23, 0x4E})},
        CommandCase{"DeviceNumberWrite", DeviceNumberWriteCmd("123456789012"),
                    std::string("\x02#MNQZ123456789012")},
        CommandCase{"FirmwareQuery", FirmwareQueryCmd(), Bytes({0x02, 0x23, 0x56})}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// Checks only the size, for parameters shorter than their fields or out of their usual range: the
// frame must keep its length whatever they hold.
struct LengthCase {
  const char* name;
  std::string built;
  std::size_t length;
};

class CommandLength : public testing::TestWithParam<LengthCase> {};

// The lengths the printer counts on, whatever the parameters hold.
TEST_P(CommandLength, IsFixed) {
  EXPECT_EQ(GetParam().built.size(), GetParam().length);
}

// Lengths are a fixed prefix plus fixed-width fields. RegisterReadCmd("") is 5: "\x02Ke" plus a
// two-wide address. RegisterWriteCmd("","") is 9: 3 plus 2 plus 4. AuthenticateCmd("123") is 15:
// "\x02#S" plus a 12-wide challenge. DeviceNumberWriteCmd("1") is 18: "\x02#MNQZ" plus 12.
// AmountClearCmd(0xFF) is 11 even though the slot is past the last one, because "FF" still fills
// the two-digit slot field.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, CommandLength,
    testing::Values(LengthCase{"Upgrade", UpgradeCmd(), 7},
                    LengthCase{"RegisterReadEmpty", RegisterReadCmd(""), 5},
                    LengthCase{"RegisterWriteEmpty", RegisterWriteCmd("", ""), 9},
                    LengthCase{"AuthenticateShortChallenge", AuthenticateCmd("123"), 15},
                    LengthCase{"AmountClear", AmountClearCmd(0xFF), 11},
                    LengthCase{"DeviceNumberWriteShort", DeviceNumberWriteCmd("1"), 18},
                    LengthCase{"ConfigUpdateEnd", ConfigUpdateEndCmd(), 10}),
    [](const testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

// A field never loses characters: "00400" cut to four would reach the
// printer as 0x0040. Every caller makes its values fit first, so a value that
// does not is a fault of the program and stops it here.
TEST(FixedWidthField, RefusesAValueLongerThanTheField) {
  // FixedWidthField zero-fills on the left up to the width and passes an exact-width value
  // unchanged; only a value longer than the width throws std::logic_error.
  EXPECT_EQ(FixedWidthField("400", 4), "0400");
  EXPECT_EQ(FixedWidthField("0400", 4), "0400");
  EXPECT_THROW(FixedWidthField("00400", 4), std::logic_error);
  // Each builder goes through the same width rule. "7fXX" and the address "00e4" are longer than
  // the two-wide address, "123456" is longer than the four-wide value, and 16 and 13 characters
  // overrun the twelve-wide challenge and device number.
  EXPECT_THROW(RegisterReadCmd("7fXX"), std::logic_error);
  EXPECT_THROW(RegisterWriteCmd("50", "123456"), std::logic_error);
  EXPECT_THROW(RegisterWriteCmd("00e4", "00e4"), std::logic_error);
  EXPECT_THROW(AuthenticateCmd("1234567890ABCDEF"), std::logic_error);
  EXPECT_THROW(DeviceNumberWriteCmd("1234567890123"), std::logic_error);
}

// Covers every slot, not only the ends; the ASSERT stops the test before the loop if
// kAmountSlotCount and the 24-entry table disagree, since the loop indexes the table by slot.
TEST(AmountClearCmd, SlotsGoUpInUpperCaseHex) {
  const std::vector<std::string> expectedSlots = {"00", "01", "02", "03", "04", "05", "06", "07",
                                                  "08", "09", "0A", "0B", "0C", "0D", "0E", "0F",
                                                  "10", "11", "12", "13", "14", "15", "16", "17"};
  ASSERT_EQ(static_cast<int>(expectedSlots.size()), kAmountSlotCount);
  for (int slot = 0; slot < kAmountSlotCount; ++slot) {
    // The slot sits as two upper-case hex digits between "\x02#T00" and "0000", so slot 10 must
    // give "0A", never "0a" or "10"; streaming slot names the failing index in the message.
    EXPECT_EQ(AmountClearCmd(slot), "\x02#T00" + expectedSlots[slot] + "0000") << slot;
  }
}

}  // namespace
}  // namespace kestra::protocol
