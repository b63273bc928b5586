// The full read and the update against a scripted printer on a fake clock:
// the words in order with their address texts, the 56000 decision, progress,
// stopping at the first failure, the refusal before anything is sent, and the
// frame of command-check and update-end commands around the words.
#include "config/config_sequences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/full_register_map.h"
#include "config/value_text.h"
#include "engine_fixture.h"
#include "link/link_state.h"
#include "protocol/commands.h"
#include "scripted_printer.h"
#include "support/stepping_clock.h"

namespace kestra::config {
namespace {

using test::FullDialog;
using test::ScriptedPrinter;

class ConfigSequences : public testing::Test {
 protected:
  ScriptedPrinter printer;
  FullDialog dialog;
};

TEST_F(ConfigSequences, AReadAsksForEveryWordInOrderAndReportsProgress) {
  printer.words[0x40] = 0x0200;
  printer.words[0x21] = 0x000C;
  std::vector<std::pair<int, int>> progress;
  const ReadOutcome outcome =
      ReadAllWords(printer.Channel(), dialog.engine,
                   [&](int done, int total) { progress.emplace_back(done, total); });
  EXPECT_TRUE(outcome.complete);
  EXPECT_EQ(outcome.wordsRead, 94);
  EXPECT_TRUE(outcome.unreadable.empty());
  const std::vector<std::string> reads = printer.AddressesOf("\x02Ke");
  ASSERT_EQ(reads.size(), 94u);
  EXPECT_EQ((std::vector<std::string>(reads.begin(), reads.begin() + 7)),
            (std::vector<std::string>{"00", "01", "2e", "2f", "3c", "3d", "02"}));
  EXPECT_EQ(reads[36], "40");
  EXPECT_EQ(reads[37], "21");
  EXPECT_EQ(reads.back(), "4D");
  ASSERT_EQ(progress.size(), 94u);
  EXPECT_EQ(progress.front(), std::make_pair(1, 94));
  EXPECT_EQ(progress.back(), std::make_pair(94, 94));
  // Each whole reply ended its wait after the first slice.
  EXPECT_EQ(printer.clock.Now(), 94u * protocol::kReplyPollSliceMs);

  EXPECT_EQ(dialog["RgBaudeRate"].index, 5);
  EXPECT_TRUE(dialog.engine.OptionalItemListed());
  EXPECT_EQ(dialog["LabelLen"].text, "0400");
  EXPECT_EQ(dialog["TphResolution"].text, "0050");
  EXPECT_EQ(dialog["PrintDistanceRecord"].text, "0000");
  EXPECT_EQ(dialog["CUTNORECORD"].text, "0000");
}

TEST_F(ConfigSequences, APrinterWithout56000LosesTheItem) {
  printer.words[0x40] = 0x0100;
  printer.words[0x21] = 0x000C;
  ASSERT_TRUE(ReadAllWords(printer.Channel(), dialog.engine).complete);
  EXPECT_EQ(dialog["RgBaudeRate"].items.size(), 7u);
  EXPECT_EQ(dialog["RgBaudeRate"].index, 2);
  EXPECT_FALSE(dialog.engine.OptionalItemListed());
}

TEST_F(ConfigSequences, AReadStopsAtTheFirstWordThatDoesNotCome) {
  printer.silentFor = "33";
  printer.replyOverrides["1D"] = "zz\r\n";
  const ReadOutcome outcome = ReadAllWords(printer.Channel(), dialog.engine);
  EXPECT_FALSE(outcome.complete);
  EXPECT_EQ(outcome.failedAddress, "33");
  EXPECT_EQ(outcome.failure, "no answer to the read of word 0x33");
  EXPECT_EQ(outcome.wordsRead, 52);
  EXPECT_EQ(printer.AddressesOf("\x02Ke").back(), "33");
  EXPECT_EQ(outcome.unreadable, (std::vector<ValueProblem>{{"SystemSet1", "0x1D", "zz\r\n"}}));
  EXPECT_EQ(dialog["RgAutoCheck"].index, 0);  // 0x30 was decoded before the failure
}

TEST_F(ConfigSequences, AnUpdateWritesEveryWordBetweenTheCommandChecks) {
  ASSERT_TRUE(ReadAllWords(printer.Channel(), dialog.engine).complete);
  printer.commands.clear();
  dialog["FLAG3"].text = "";
  dialog["PrintTicketNumber"].text = "65537";
  dialog["LabelLen"].text = "0321";
  std::vector<std::pair<int, int>> progress;
  const UpdateOutcome outcome =
      UpdateAllWords(printer.Channel(), dialog.engine,
                     [&](int done, int total) { progress.emplace_back(done, total); });
  EXPECT_EQ(outcome.result, UpdateResult::kDone);
  EXPECT_EQ(outcome.wordsWritten, 87);
  ASSERT_EQ(printer.commands.size(), 2u + 87u + 2u);
  EXPECT_EQ(printer.commands[0], protocol::CommandCheckPrefixCmd());
  EXPECT_EQ(printer.commands[1], protocol::CommandCheckCmd(1));
  EXPECT_EQ(printer.commands[2], "\x02KE000321");
  EXPECT_EQ(printer.commands[87], "\x02KE7f0000");
  EXPECT_EQ(printer.commands[88], "\x02KE420014");
  EXPECT_EQ(printer.commands[89], protocol::ConfigUpdateEndCmd());
  EXPECT_EQ(printer.commands[90], protocol::CommandCheckCmd(0));
  EXPECT_EQ(printer.AddressesOf("\x02KE")[2], "2E");
  EXPECT_EQ(printer.words[0x0A], 0x0001);
  EXPECT_EQ(printer.words[0x0B], 0x0001);
  EXPECT_EQ(printer.words[0x7E], 0x55AA);
  EXPECT_EQ(dialog["FLAG3"].text, "55AA");
  EXPECT_EQ(printer.waits.back(), 3000u);
  EXPECT_EQ(progress.back(), std::make_pair(87, 87));
}

TEST_F(ConfigSequences, ADisabledExtendedGroupLeavesItsWordsOut) {
  ASSERT_TRUE(ReadAllWords(printer.Channel(), dialog.engine).complete);
  dialog.engine.SetExtendedGroupEnabled(false);
  printer.commands.clear();
  const UpdateOutcome outcome = UpdateAllWords(printer.Channel(), dialog.engine);
  EXPECT_EQ(outcome.result, UpdateResult::kDone);
  EXPECT_EQ(outcome.wordsWritten, 71);
  for (const std::string& address : printer.AddressesOf("\x02KE")) {
    for (const char* skipped : {"2A", "2B", "2C", "34", "3B", "3E", "3F", "40", "41", "42"}) {
      EXPECT_NE(address, skipped);
    }
  }
}

TEST_F(ConfigSequences, NoRateSelectedGoesFromTheCommWordToTheBufferWord) {
  ASSERT_TRUE(ReadAllWords(printer.Channel(), dialog.engine).complete);
  dialog["RgBaudeRate"].index = -1;
  printer.commands.clear();
  ASSERT_EQ(UpdateAllWords(printer.Channel(), dialog.engine).result, UpdateResult::kDone);
  const auto writes = printer.AddressesOf("\x02KE");
  const auto comm = std::find(writes.begin(), writes.end(), "20");
  ASSERT_NE(comm, writes.end());
  EXPECT_EQ(*(comm + 1), "22");
}

TEST_F(ConfigSequences, AFailedWriteStopsTheUpdateThere) {
  ASSERT_TRUE(ReadAllWords(printer.Channel(), dialog.engine).complete);
  printer.refuseWriteOf = "21";
  printer.commands.clear();
  const UpdateOutcome outcome = UpdateAllWords(printer.Channel(), dialog.engine);
  EXPECT_EQ(outcome.result, UpdateResult::kWordFailed);
  EXPECT_EQ(outcome.failedAddress, "21");
  EXPECT_EQ(outcome.wordsWritten, 34);
  EXPECT_EQ(printer.commands.back().substr(0, 5), "\x02KE21");
  EXPECT_TRUE(printer.waits.empty() || printer.waits.back() != 3000u);
}

TEST_F(ConfigSequences, AFailedEndCommandDoesNotSwitchTheCheckBack) {
  ASSERT_TRUE(ReadAllWords(printer.Channel(), dialog.engine).complete);
  printer.refuseEndCommand = true;
  printer.commands.clear();
  EXPECT_EQ(UpdateAllWords(printer.Channel(), dialog.engine).result,
            UpdateResult::kEndCommandFailed);
  EXPECT_EQ(printer.commands.back(), protocol::ConfigUpdateEndCmd());
}

TEST_F(ConfigSequences, ARefusedUpdateSendsNothing) {
  ASSERT_TRUE(ReadAllWords(printer.Channel(), dialog.engine).complete);
  dialog["TphWidth"].text = "";
  printer.commands.clear();
  const UpdateOutcome outcome = UpdateAllWords(printer.Channel(), dialog.engine);
  EXPECT_EQ(outcome.result, UpdateResult::kRefused);
  EXPECT_EQ(outcome.refused, (std::vector<ValueProblem>{{"打印头宽度: ", "0x03", ""}}));
  EXPECT_TRUE(printer.commands.empty());
}

// A word value of more than four hex digits, as a file edited by hand or
// written by another tool may hold, is taken by its number: the update sends
// it without its extra leading zeros, or refuses it whole when the number does
// not fit a word. It never reaches the printer cut to its first four digits.
struct LongValueCase {
  const char* name;
  std::string labelLen;
  std::optional<std::string> sent;  // nothing: the update is refused
};

template <typename Dialog>
class LongFileValue : public test::FileTest<Dialog>,
                      public testing::WithParamInterface<LongValueCase> {
 protected:
  void Check() {
    const LongValueCase& c = GetParam();
    this->Load("[Label Len]\r\nLabelLen=" + c.labelLen + "\r\n");
    ScriptedPrinter printer;
    printer.words[0x00] = 0x1234;
    const UpdateOutcome outcome = UpdateAllWords(printer.Channel(), this->dialog.engine);
    if (c.sent) {
      EXPECT_EQ(outcome.result, UpdateResult::kDone);
      EXPECT_EQ(printer.commands[2], "\x02KE00" + *c.sent);
      EXPECT_EQ(printer.words[0x00], *ParseHexWord(*c.sent));
    } else {
      EXPECT_EQ(outcome.result, UpdateResult::kRefused);
      EXPECT_EQ(outcome.refused, (std::vector<ValueProblem>{{"标签长度:", "0x00", c.labelLen}}));
      EXPECT_TRUE(printer.commands.empty());
      EXPECT_EQ(printer.words[0x00], 0x1234);
    }
    // The edit keeps what the file said; only what is sent is shortened.
    EXPECT_EQ(this->dialog["LabelLen"].text, c.labelLen);
  }
};

const auto kLongValueCases = testing::Values(LongValueCase{"OneZeroTooMany", "00400", "0400"},
                                             LongValueCase{"ManyZeros", "0000000abc", "0abc"},
                                             LongValueCase{"FourDigitsAsTheyStand", "0400", "0400"},
                                             LongValueCase{"ShortPaddedOnTheWire", "400", "0400"},
                                             LongValueCase{"AboveFFFF", "10400", std::nullopt},
                                             LongValueCase{"FarAbove", "00012345", std::nullopt},
                                             LongValueCase{"LongAndNotHex", "0040G", std::nullopt});

using LongFullFileValue = LongFileValue<FullDialog>;
TEST_P(LongFullFileValue, IsSentByItsNumberOrRefused) {
  Check();
}
INSTANTIATE_TEST_SUITE_P(Values, LongFullFileValue, kLongValueCases,
                         [](const auto& info) { return std::string(info.param.name); });

using LongLegacyFileValue = LongFileValue<test::LegacyDialog>;
TEST_P(LongLegacyFileValue, IsSentByItsNumberOrRefused) {
  Check();
}
INSTANTIATE_TEST_SUITE_P(Values, LongLegacyFileValue, kLongValueCases,
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigSequences, AMarkerOrFreeEditNeverReachesTheFieldTooLong) {
  ASSERT_TRUE(ReadAllWords(printer.Channel(), dialog.engine).complete);
  dialog["FLAG3"].text = "0055AA";
  dialog["EXTEND_FLASH_NAME"].text = "FLASH1";
  printer.commands.clear();
  ASSERT_EQ(UpdateAllWords(printer.Channel(), dialog.engine).result, UpdateResult::kDone);
  EXPECT_EQ(printer.words[0x7E], 0x55AA);
  // A name keeps its first four characters, as the printer always took them.
  EXPECT_NE(std::find(printer.commands.begin(), printer.commands.end(), "\x02KE4EFLAS"),
            printer.commands.end());
  dialog["FLAG3"].text = "155AA";
  EXPECT_EQ(UpdateAllWords(printer.Channel(), dialog.engine).refused,
            (std::vector<ValueProblem>{{"识别标记3:", "0x7E", "155AA"}}));
}

}  // namespace
}  // namespace kestra::config
