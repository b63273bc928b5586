// The fault matrix of the configuration words: the read of every word and the
// update, for both register maps, against every fault of the line. A read
// that stops names the word it stopped at; an update that stops names the
// word that failed; nothing that failed is reported complete; after
// reconnecting the read completes with the printer's words.
//
// A read while the printer holds XOFF has tests of its own (one per map):
// its first command waits out the read's whole 50 s write limit, and apart
// from the other cells ctest runs them alongside the rest of the suite.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "config/config_sequences.h"
#include "config/full_register_map.h"
#include "config/legacy_register_map.h"
#include "fault_line.h"
#include "link/link.h"
#include "protocol/exchange.h"

namespace kestra::test {
namespace {

using namespace std::chrono_literals;

enum class ReadEnd {
  kComplete,        // every word read and taken
  kCompleteUnread,  // every word read, some could not be taken (listed)
  kStopsAtFirst,    // nothing came for the first word
  kStopsMidway,     // some words read, then one failed
  kNotRun,          // checked by a test of its own (held by XOFF)
};

enum class UpdateEnd { kDone, kWordFailed };

struct RegisterCell {
  Fault fault;
  ReadEnd read;
  UpdateEnd update;
};

// Hanging up and unplugging strike after ten writes have gone to the printer.
constexpr int kStrikeAfterWrites = 10;

constexpr RegisterCell kCells[] = {
    {Fault::kNone, ReadEnd::kComplete, UpdateEnd::kDone},
    {Fault::kSilent, ReadEnd::kStopsAtFirst, UpdateEnd::kDone},
    {Fault::kHangUp, ReadEnd::kStopsMidway, UpdateEnd::kWordFailed},
    {Fault::kUnplugged, ReadEnd::kStopsMidway, UpdateEnd::kWordFailed},
    {Fault::kGarbage, ReadEnd::kCompleteUnread, UpdateEnd::kDone},
    {Fault::kByteByByte, ReadEnd::kComplete, UpdateEnd::kDone},
    {Fault::kXoff, ReadEnd::kNotRun, UpdateEnd::kWordFailed},
    {Fault::kLate, ReadEnd::kStopsAtFirst, UpdateEnd::kDone},
};

struct MapUnderTest {
  const char* name;
  const config::RegisterMap& (*map)();
};

// By name: GoogleTest would otherwise print the bytes of the function
// pointer, which differ from build to build and so rename the ctest entries
// (and lose the times ctest keeps to start its longest tests first).
void PrintTo(const MapUnderTest& map, std::ostream* out) {
  *out << map.name;
}

const MapUnderTest kMaps[] = {{"Full", &config::FullRegisterMap},
                              {"Legacy", &config::LegacyRegisterMap}};

struct Engine {
  explicit Engine(const config::RegisterMap& map)
      : settings(config::RegisterEngine::InitialSettings(map)),
        engine(map, settings, preserved) {}
  config::Settings settings;
  config::PreservedWords preserved;
  config::RegisterEngine engine;
};

// A register read is allowed its write and 250 ms for the answer.
std::chrono::milliseconds ReadLimit(int reads) {
  return reads * (std::chrono::milliseconds(protocol::kRegisterReplyWaitMs) + 50ms);
}

void CheckRead(const config::RegisterMap& map, FaultLine& line, const RegisterCell& cell) {
  Engine fresh(map);
  const int total = static_cast<int>(map.readOrder.size());
  line.Apply(cell.fault, kStrikeAfterWrites);
  config::ReadOutcome read;
  const auto took = Timed([&] { read = config::ReadAllWords(line.Channel(), fresh.engine); });
  EXPECT_LE(took, ReadLimit(total) + kMargin);
  const std::string firstAddress(map.FindWord(map.readOrder[0])->readAddress);
  switch (cell.read) {
    case ReadEnd::kComplete:
      EXPECT_TRUE(read.complete);
      EXPECT_EQ(read.wordsRead, total);
      EXPECT_TRUE(read.unreadable.empty());
      break;
    case ReadEnd::kCompleteUnread:
      EXPECT_TRUE(read.complete);
      EXPECT_FALSE(read.unreadable.empty()) << "garbage taken as words without a word said";
      break;
    case ReadEnd::kStopsAtFirst:
      EXPECT_FALSE(read.complete);
      EXPECT_EQ(read.wordsRead, 0);
      EXPECT_EQ(read.failedAddress, firstAddress);
      EXPECT_LE(took, ReadLimit(1) + kMargin);
      break;
    case ReadEnd::kStopsMidway: {
      EXPECT_FALSE(read.complete);
      EXPECT_GT(read.wordsRead, 0);
      EXPECT_LT(read.wordsRead, total);
      const config::WordRow* stopped =
          map.FindWord(map.readOrder[static_cast<std::size_t>(read.wordsRead)]);
      EXPECT_EQ(read.failedAddress, std::string(stopped->readAddress));
      break;
    }
    case ReadEnd::kNotRun:
      break;
  }
}

void CheckUpdate(const config::RegisterMap& map, FaultLine& line, const RegisterCell& cell) {
  // The update sends what a read of the printer showed, as the dialog does.
  Engine fresh(map);
  ASSERT_TRUE(config::ReadAllWords(line.Channel(), fresh.engine).complete);
  // The update's command-check writes keep the limit the last exchange set;
  // a one-click command's 2000 ms is the usual one.
  line.PrinterLink().PutLimitInForce(2000);
  line.Apply(cell.fault, kStrikeAfterWrites);
  config::UpdateOutcome update;
  const auto took = Timed([&] { update = config::UpdateAllWords(line.Channel(), fresh.engine); });
  const int words = config::WordsToWrite(fresh.engine);
  // Two command-check writes at 2000 ms, then each word at 5000 ms: only the
  // first word's limit can run out, since a failed word ends the update.
  EXPECT_LE(took, 2 * 2000ms + 5000ms + words * 50ms + kMargin);
  switch (cell.update) {
    case UpdateEnd::kDone:
      EXPECT_EQ(update.result, config::UpdateResult::kDone);
      EXPECT_EQ(update.wordsWritten, words);
      break;
    case UpdateEnd::kWordFailed:
      EXPECT_EQ(update.result, config::UpdateResult::kWordFailed);
      EXPECT_FALSE(update.failedAddress.empty());
      EXPECT_LT(update.wordsWritten, words);
      break;
  }
}

// One test per map, so that each stays well inside the test time limit
// (the garbage cells wait out every word's 250 ms).
class RegisterFaults : public testing::TestWithParam<MapUnderTest> {};

TEST_P(RegisterFaults, EveryCellEndsInTimeAndNamesTheWord) {
  const config::RegisterMap& map = GetParam().map();
  for (const RegisterCell& cell : kCells) {
    SCOPED_TRACE(FaultName(cell.fault));
    FaultLine line;
    const int descriptors = FaultLine::Descriptors();
    if (cell.read != ReadEnd::kNotRun) {
      CheckRead(map, line, cell);
      ASSERT_TRUE(line.Reconnect());
    }
    CheckUpdate(map, line, cell);
    ASSERT_TRUE(line.Reconnect());

    // The next action after reconnecting works: a whole read.
    Engine after(map);
    const config::ReadOutcome read = config::ReadAllWords(line.Channel(), after.engine);
    EXPECT_TRUE(read.complete) << "the read after reconnecting stopped at " << read.failedAddress;
    EXPECT_TRUE(read.unreadable.empty());
    EXPECT_EQ(FaultLine::Descriptors(), descriptors) << "a descriptor leaked";
  }
}

// A printer that holds XOFF is given the read's whole write limit (a printer
// busy for a few seconds must not fail the read), and then the read stops at
// its first word, reporting nothing read. The held command was never handed
// to the line, so once the printer sends XON the next read goes through
// whole on the same link, without a stale answer in the way.
class RegisterReadHeldByXoff : public testing::TestWithParam<MapUnderTest> {};

TEST_P(RegisterReadHeldByXoff, StopsAtTheFirstWordWithinItsWriteLimitAndXonLetsTheNextReadThrough) {
  const config::RegisterMap& map = GetParam().map();
  const std::string firstAddress(map.FindWord(map.readOrder[0])->readAddress);
  const std::chrono::milliseconds writeLimit(
      protocol::RegisterReadExchange(firstAddress).writeTimeoutMs);
  FaultLine line;
  const int descriptors = FaultLine::Descriptors();
  line.Apply(Fault::kXoff);

  Engine held(map);
  config::ReadOutcome read;
  const auto took = Timed([&] { read = config::ReadAllWords(line.Channel(), held.engine); });
  EXPECT_GE(took, writeLimit - 100ms) << "the read gave up before its write limit";
  EXPECT_LE(took, writeLimit + kMargin);
  EXPECT_FALSE(read.complete);
  EXPECT_EQ(read.wordsRead, 0);
  EXPECT_EQ(read.failedAddress, firstAddress);
  EXPECT_EQ(line.PrinterLink().LimitInForce(), writeLimit.count()) << "the read's limit in force";
  EXPECT_FALSE(line.PrinterLink().DeviceLost()) << "a held line is not a lost one";
  EXPECT_EQ(line.Printer().Received(), "") << "the held command reached the printer";

  ASSERT_TRUE(line.Printer().SendXon());
  Engine after(map);
  const config::ReadOutcome again = config::ReadAllWords(line.Channel(), after.engine);
  EXPECT_TRUE(again.complete) << "the read after XON stopped at " << again.failedAddress;
  EXPECT_TRUE(again.unreadable.empty());

  ASSERT_TRUE(line.Reconnect());
  Engine reconnected(map);
  EXPECT_TRUE(config::ReadAllWords(line.Channel(), reconnected.engine).complete);
  EXPECT_EQ(FaultLine::Descriptors(), descriptors) << "a descriptor leaked";
}

INSTANTIATE_TEST_SUITE_P(BothMaps, RegisterReadHeldByXoff, testing::ValuesIn(kMaps),
                         [](const testing::TestParamInfo<MapUnderTest>& info) {
                           return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(BothMaps, RegisterFaults, testing::ValuesIn(kMaps),
                         [](const testing::TestParamInfo<MapUnderTest>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kestra::test
