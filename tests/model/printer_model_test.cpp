// The printer's reading of the command stream and the state it keeps, without
// a line in between.
#include "model/printer_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/commands.h"
#include "support/test_label.h"

namespace kestra::model {
namespace {

using protocol::kAmountSlotCount;

// Builds a profile with a known challenge and expected answer so the authenticate cases can
// compare replies byte for byte; the answer is built with length 8 because it holds a zero byte,
// and without the length the string would stop at that byte.
PrinterProfile TestProfile() {
  PrinterProfile profile;
  profile.auth.challenge = "CHALLENGE123";
  profile.auth.expectedAnswer = std::string("\x01\x02\x03\x04\xF0\xE0\xD0\x00", 8);
  return profile;
}

// One row of the reply catalogue: the exact bytes fed in, the exact reply expected back, and the
// kind the model must record for them. The name becomes the generated test's suffix.
struct AnswerCase {
  const char* name;
  std::string command;
  std::string reply;
  CommandKind kind;
};

class PrinterAnswers : public ::testing::TestWithParam<AnswerCase> {};

// Each command is fed alone into a fresh model at time 0. It must produce its reply and be logged
// as exactly one command that carries its bytes unchanged. It must also add nothing to PlainText,
// so no byte of a command leaks into the text kept outside commands.
TEST_P(PrinterAnswers, EachCommandGetsItsReply) {
  const AnswerCase& c = GetParam();
  PrinterModel printer(TestProfile());
  EXPECT_EQ(printer.Feed(c.command, 0), c.reply);
  ASSERT_EQ(printer.Commands().size(), 1u);
  // On a mismatch the streamed name shows which kind was recorded instead.
  EXPECT_EQ(printer.Commands()[0].kind, c.kind) << CommandKindName(printer.Commands()[0].kind);
  EXPECT_EQ(printer.Commands()[0].bytes, c.command);
  EXPECT_EQ(printer.PlainText(), "");
}

// The profile values the catalogue compares replies against. It is defined above the
// instantiation, so it is initialized before the Values list reads it.
const PrinterProfile kDefaults = TestProfile();

// The register reads cover a lower-case address, which still gets a reply, and the address 80 and
// a non-hex address, which get silence. The wrong challenge gets an answer other than the expected
// one. The last four rows feed bytes that no known command matches, and each still counts as one
// command of kind kOther.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, PrinterAnswers,
    ::testing::Values(
        AnswerCase{"LinkTest", protocol::LinkTestCmd(), "Y", CommandKind::kLinkTest},
        AnswerCase{"Version", protocol::VersionCmd(), kDefaults.versionText, CommandKind::kVersion},
        AnswerCase{"FontList", protocol::FontListCmd(), kDefaults.fontListText,
                   CommandKind::kFontList},
        AnswerCase{"GraphicsList", protocol::GraphicsListCmd(), kDefaults.graphicsListText,
                   CommandKind::kGraphicsList},
        AnswerCase{"RegisterRead", protocol::RegisterReadCmd("02"), "0960\r\n",
                   CommandKind::kRegisterRead},
        AnswerCase{"RegisterReadLowerCase", protocol::RegisterReadCmd("7b"), "0258\r\n",
                   CommandKind::kRegisterRead},
        AnswerCase{"RegisterReadOutOfRange", protocol::RegisterReadCmd("80"), "",
                   CommandKind::kRegisterRead},
        AnswerCase{"RegisterReadNotHex", protocol::RegisterReadCmd("G0"), "",
                   CommandKind::kRegisterRead},
        AnswerCase{"RegisterWrite", protocol::RegisterWriteCmd("00", "0123"), "",
                   CommandKind::kRegisterWrite},
        AnswerCase{"AuthenticateRightChallenge", protocol::AuthenticateCmd("CHALLENGE123"),
                   std::string("\x01\x02\x03\x04\xF0\xE0\xD0\x00", 8), CommandKind::kAuthenticate},
        AnswerCase{"AuthenticateWrongChallenge", protocol::AuthenticateCmd("CHALLENGE124"),
                   std::string("\xFE\xFD\xFC\xFB\x0F\x1F\x2F\xFF", 8), CommandKind::kAuthenticate},
        AnswerCase{"DeviceNumberRead", protocol::DeviceNumberReadCmd(), kDefaults.deviceNumber,
                   CommandKind::kDeviceNumberRead},
        AnswerCase{"FirmwareQuery", protocol::FirmwareQueryCmd(), kDefaults.firmwareText,
                   CommandKind::kFirmwareQuery},
        AnswerCase{"Reset", protocol::ResetCmd(), "", CommandKind::kReset},
        AnswerCase{"SelfTest", protocol::SelfTestCmd(), "", CommandKind::kSelfTest},
        AnswerCase{"ClearFonts", protocol::ClearFontsCmd(), "", CommandKind::kClearFonts},
        AnswerCase{"Upgrade", protocol::UpgradeCmd(), "", CommandKind::kUpgrade},
        AnswerCase{"CommandCheckPrefix", protocol::CommandCheckPrefixCmd(), "",
                   CommandKind::kCommandCheckPrefix},
        AnswerCase{"CommandCheckOn", protocol::CommandCheckCmd(1), "", CommandKind::kCommandCheck},
        AnswerCase{"CommandCheckOff", protocol::CommandCheckCmd(0), "", CommandKind::kCommandCheck},
        AnswerCase{"ConfigUpdateEnd", protocol::ConfigUpdateEndCmd(), "",
                   CommandKind::kConfigUpdateEnd},
        AnswerCase{"AmountClear", protocol::AmountClearCmd(3), "", CommandKind::kAmountClear},
        AnswerCase{"DeviceNumberWrite", protocol::DeviceNumberWriteCmd("111122223333"), "",
                   CommandKind::kDeviceNumberWrite},
        AnswerCase{"UnknownLineCommand",
                   "\x02"
                   "f150\r\n",
                   "", CommandKind::kOther},
        AnswerCase{"UnknownSohCommand", "\x01X\r", "", CommandKind::kOther},
        AnswerCase{"UnknownWQuery", "\x02WX", "", CommandKind::kOther},
        AnswerCase{"LineCommandEndedAtOnce", "\x02\r", "", CommandKind::kOther}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// A fresh model must answer each listed read with four upper-case hex digits and CRLF. The
// addresses mix upper and lower case ("2e", "3c", "7d") to show either case is read.
TEST(PrinterModel, StartsWithTheConfigurationFileDefaults) {
  PrinterModel printer;
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"00", "0400"}, {"01", "0000"}, {"06", "00E4"}, {"0A", "0000"}, {"0E", "0050"},
      {"1D", "0070"}, {"1E", "008C"}, {"28", "4C47"}, {"2e", "0000"}, {"3c", "0008"},
      {"45", "0002"}, {"46", "005E"}, {"4F", "0052"}, {"7d", "00FA"}, {"7F", "0000"}};
  // Streaming the address makes a failing check name its word.
  for (const auto& [address, value] : expected) {
    EXPECT_EQ(printer.Feed(protocol::RegisterReadCmd(address), 0), value + "\r\n") << address;
  }
}

// Write values given with lower-case digits are stored as numbers. Two reads fed in one chunk then
// come back in upper case, joined in command order.
TEST(PrinterModel, StoresWrittenWordsAndReadsThemBackInUpperCase) {
  PrinterModel printer;
  printer.Feed(protocol::RegisterWriteCmd("2E", "00e4") + protocol::RegisterWriteCmd("7f", "55AA"),
               0);
  EXPECT_EQ(printer.Word(0x2E), 0x00E4);
  EXPECT_EQ(printer.Feed(protocol::RegisterReadCmd("2e") + protocol::RegisterReadCmd("7F"), 0),
            "00E4\r\n55AA\r\n");
}

// A value with a non-hex digit, and the address 80 past the highest word 7F, leave the words as
// they were: word 0x00 keeps its default 0x0400. Both writes are still recorded as commands.
TEST(PrinterModel, IgnoresWritesItCannotStore) {
  PrinterModel printer;
  printer.Feed(protocol::RegisterWriteCmd("00", "12G4") + protocol::RegisterWriteCmd("80", "1234"),
               0);
  EXPECT_EQ(printer.Word(0x00), 0x0400);
  EXPECT_EQ(printer.Commands().size(), 2u);
}

// ignoredWriteAddress makes the model skip writes to that one word only, while the neighbouring
// word 1F still takes its new value.
TEST(PrinterModel, AWordWhoseWritesAreIgnoredKeepsItsValueAndTheOthersChange) {
  PrinterProfile profile;
  profile.ignoredWriteAddress = 0x1E;
  PrinterModel printer(profile);
  const std::uint16_t before = printer.Word(0x1E);
  printer.Feed(protocol::RegisterWriteCmd("1E", "ABCD") + protocol::RegisterWriteCmd("1F", "0123"),
               0);
  EXPECT_EQ(printer.Word(0x1E), before);
  EXPECT_EQ(printer.Word(0x1F), 0x0123);
  EXPECT_EQ(printer.Commands().size(), 2u);  // both were taken off the line
}

// Feeding one byte per call proves the model keeps a partial command between calls. The replies
// come out in command order. The command-check prefix is recorded as its own command rather than
// being merged with the version query after it.
TEST(PrinterModel, ReadsCommandsSplitAcrossChunksAndRunTogether) {
  PrinterModel printer;
  const std::string stream = protocol::LinkTestCmd() + protocol::RegisterReadCmd("02") +
                             protocol::CommandCheckPrefixCmd() + protocol::VersionCmd();
  std::string reply;
  for (char byte : stream) reply += printer.Feed(std::string(1, byte), 0);
  EXPECT_EQ(reply, "Y0960\r\n" + printer.Profile().versionText);
  ASSERT_EQ(printer.Commands().size(), 4u);
  EXPECT_EQ(printer.Commands()[2].bytes, protocol::CommandCheckPrefixCmd());
  EXPECT_EQ(printer.PlainText(), "");
}

// The second 0x02 arrives before "\x02Ke0" has ended, so the model closes it as a kOther command
// holding the bytes seen so far. It then reads "\x02k" as a link test and answers "Y".
TEST(PrinterModel, ANewControlByteCutsAnUnfinishedCommand) {
  PrinterModel printer;
  EXPECT_EQ(printer.Feed("\x02Ke0\x02k", 0), "Y");
  ASSERT_EQ(printer.Commands().size(), 2u);
  EXPECT_EQ(printer.Commands()[0].kind, CommandKind::kOther);
  EXPECT_EQ(printer.Commands()[0].bytes, "\x02Ke0");
  EXPECT_EQ(printer.Commands()[1].kind, CommandKind::kLinkTest);
}

// Bytes before the control byte and after the finished command are kept verbatim in PlainText,
// line ends included.
TEST(PrinterModel, KeepsBytesOutsideCommandsAsPlainText) {
  PrinterModel printer;
  EXPECT_EQ(printer.Feed("hello\r\n\x02k world", 0), "Y");
  EXPECT_EQ(printer.PlainText(), "hello\r\n world");
}

// copyRecord is the quantity line placed into the test label job, and copies is the count the
// model must add for it.
struct LabelCase {
  const char* name;
  std::string copyRecord;
  std::uint32_t copies;
};

class LabelJobs : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelJobs, AddTheCopiesToTheLabelCounter) {
  PrinterModel printer;
  printer.SetWord(0x0A, 0xFFFE);  // the next labels carry into the high word
  printer.SetWord(0x0B, 0x0001);
  const std::string job = testing::TestLabelJob(GetParam().copyRecord);
  // A complete label job gets no reply.
  EXPECT_EQ(printer.Feed(job, 0), "");
  // LabelCounter joins the two words into one 32-bit count. One copy gives 0x1FFFE + 1 = 0x1FFFF
  // (low word 0xFFFF, high word 0x0001). Twenty-five copies give 0x20017 (low word 0x0017, high
  // word 0x0002).
  EXPECT_EQ(printer.LabelCounter(), 0x1FFFEu + GetParam().copies);
  EXPECT_EQ(printer.Word(0x0A), (0x1FFFEu + GetParam().copies) & 0xFFFF);
  EXPECT_EQ(printer.Word(0x0B), (0x1FFFEu + GetParam().copies) >> 16);
  ASSERT_FALSE(printer.Commands().empty());
  EXPECT_EQ(printer.Commands().back().kind, CommandKind::kLabelPrint);
}

// "Q" with no digits counts as one copy, and Q9999 is the largest four-digit quantity.
INSTANTIATE_TEST_SUITE_P(
    CopyRecords, LabelJobs,
    ::testing::Values(LabelCase{"One", "Q0001", 1}, LabelCase{"TwentyFive", "Q0025", 25},
                      LabelCase{"Most", "Q9999", 9999}, LabelCase{"EmptyEditMeansOne", "Q", 1}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

// The test job is 232 bytes long. Feeding it twice into a fresh model counts exactly two labels,
// so nothing from the first job is left open to change the count for the second.
TEST(PrinterModel, TheTestLabelIsOneJobOfTheExpectedLength) {
  const std::string job = testing::TestLabelJob("Q0001");
  EXPECT_EQ(job.size(), 232u);
  PrinterModel printer;
  printer.Feed(job, 0);
  printer.Feed(job, 0);
  EXPECT_EQ(printer.LabelCounter(), 2u);
}

// A label is counted only for a whole format: "\x02L", then a closing "E" line. The quantity line
// alone counts nothing.
TEST(PrinterModel, LabelLinesWithoutTheEndPrintNothing) {
  PrinterModel printer;
  printer.Feed("\x02L\r\nQ0005\r\n", 0);
  EXPECT_EQ(printer.LabelCounter(), 0u);
  printer.Feed(protocol::ResetCmd() + "E\r\n", 0);  // a reset drops the open format
  EXPECT_EQ(printer.LabelCounter(), 0u);
  printer.Feed("E\r\n", 0);  // outside a label format "E" is plain text
  EXPECT_EQ(printer.LabelCounter(), 0u);
}

// Clearing slots 0 and 0x0C zeroes only those two. The query then lists every slot as eight
// decimal digits, separated by spaces and ended by CRLF. Every other slot keeps its default of
// (slot + 1) * 100, so slot 1 reads " 00000200".
TEST(PrinterModel, ClearsAmountSlotsOneByOne) {
  PrinterModel printer;
  printer.Feed(protocol::AmountClearCmd(0) + protocol::AmountClearCmd(0x0C), 0);
  const std::string reply = printer.Feed(protocol::AmountQueryCmd(), 0);
  std::string expected;
  for (int slot = 0; slot < kAmountSlotCount; ++slot) {
    const unsigned amount = (slot == 0 || slot == 0x0C) ? 0 : (slot + 1) * 100;
    char field[16];
    // The first field has no leading space, and each later field has one.
    std::snprintf(field, sizeof field, "%s%08u", slot == 0 ? "" : " ", amount);
    expected += field;
  }
  EXPECT_EQ(reply, expected + "\r\n");
  EXPECT_LT(reply.size(), 450u);  // fits the tool's single read
}

// Clearing each slot from 0 up to kAmountSlotCount - 1 leaves every amount in the profile at zero.
// The extra clear of 0x18 must neither fail nor disturb the result.
TEST(PrinterModel, ClearingAllSlotsLeavesNothing) {
  PrinterModel printer;
  std::string commands;
  for (int slot = 0; slot < kAmountSlotCount; ++slot) commands += protocol::AmountClearCmd(slot);
  commands += protocol::AmountClearCmd(0x18);  // no such slot: ignored
  printer.Feed(commands, 0);
  for (std::uint32_t amount : printer.Profile().amounts) EXPECT_EQ(amount, 0u);
}

// The written number replaces the profile's default, and the read reply carries no line end.
TEST(PrinterModel, WritesTheDeviceNumberAndReadsItBack) {
  PrinterModel printer;
  printer.Feed(protocol::DeviceNumberWriteCmd("987654321098"), 0);
  EXPECT_EQ(printer.Feed(protocol::DeviceNumberReadCmd(), 0), "987654321098");
}

// After UpgradeCmd, the bytes fed are kept whole in FirmwareImage across calls instead of being
// parsed. The second argument to Feed is the arrival time. A gap of 1999 between chunks keeps the
// image open, while a further gap of 2000 ends it, and the link test is answered again.
TEST(PrinterModel, TakesTheFirmwareImageWholeAfterTheUpgradeCommand) {
  PrinterModel printer;
  printer.Feed(protocol::UpgradeCmd(), 0);
  // Image bytes that look like commands are not obeyed while it arrives.
  const std::string image = std::string("\x02k\x02KE0000FF\x00\xFF", 11);
  EXPECT_EQ(printer.Feed(image.substr(0, 5), 5000), "");
  EXPECT_EQ(printer.Feed(image.substr(5), 5000 + 1999), "");
  EXPECT_EQ(printer.FirmwareImage(), image);
  // Word 0x00 still holds its default, so the command-like bytes inside the image changed no word.
  EXPECT_EQ(printer.Word(0x00), 0x0400);
  // A quiet line after the image ends it; commands are obeyed again.
  EXPECT_EQ(printer.Feed(protocol::LinkTestCmd(), 5000 + 1999 + 2000), "Y");
  EXPECT_FALSE(printer.InFirmwareMode());
}

}  // namespace
}  // namespace kestra::model
