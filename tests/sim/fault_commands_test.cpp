// The fault matrix of the one-click commands: a command that reads nothing
// (reset) and one that reads the answer (version query), against every fault
// of the line. Each cell ends within the write's limit and the answer's wait
// plus a margin, tells a failed write from a missing answer from an answer,
// and leaves the link so that after reconnecting the next query is answered,
// with no descriptor left behind.
#include <gtest/gtest.h>

#include "fault_line.h"
#include "protocol/exchange.h"

namespace kestra::test {
namespace {

using namespace std::chrono_literals;

enum class Answer {
  kWhole,       // the version text
  kNone,        // written, nothing came in the wait
  kNotWritten,  // the write failed
  kOther,       // written, bytes came that are not the version text
  kFirstBytes,  // written, the bytes of the version text that came in the wait
};

struct CommandCell {
  Fault fault;
  bool resetWritten;
  Answer version;
};

constexpr CommandCell kCells[] = {
    {Fault::kNone, true, Answer::kWhole},
    {Fault::kSilent, true, Answer::kNone},
    {Fault::kHangUp, false, Answer::kNotWritten},
    {Fault::kUnplugged, false, Answer::kNotWritten},
    {Fault::kGarbage, true, Answer::kOther},
    {Fault::kByteByByte, true, Answer::kFirstBytes},
    {Fault::kXoff, false, Answer::kNotWritten},
    {Fault::kLate, true, Answer::kNone},
};

// The one-click commands are written with a 2000 ms limit.
constexpr auto kWriteLimit = 2000ms;

TEST(CommandFaults, EveryCellEndsInTimeAndSaysWhatHappened) {
  for (const CommandCell& cell : kCells) {
    SCOPED_TRACE(FaultName(cell.fault));
    FaultLine line;
    const int descriptors = FaultLine::Descriptors();
    const std::string version = line.Printer().Profile().versionText;
    line.Apply(cell.fault);

    protocol::ExchangeResult reset;
    const auto resetTook =
        Timed([&] { reset = protocol::RunExchange(line.Channel(), protocol::ResetExchange()); });
    EXPECT_EQ(reset.written, cell.resetWritten);
    EXPECT_LE(resetTook, kWriteLimit + kMargin);

    protocol::ExchangeResult query;
    const auto queryTook =
        Timed([&] { query = protocol::RunExchange(line.Channel(), protocol::VersionExchange()); });
    EXPECT_LE(queryTook, kWriteLimit + std::chrono::milliseconds(protocol::kReplyWaitMs) + kMargin);
    switch (cell.version) {
      case Answer::kWhole:
        EXPECT_TRUE(query.written);
        EXPECT_EQ(query.reply, version);
        break;
      case Answer::kNone:
        EXPECT_TRUE(query.written);
        EXPECT_EQ(query.reply, "");
        break;
      case Answer::kNotWritten:
        EXPECT_FALSE(query.written);
        EXPECT_EQ(query.reply, "");
        break;
      case Answer::kOther:
        EXPECT_TRUE(query.written);
        EXPECT_FALSE(query.reply.empty());
        EXPECT_NE(query.reply, version);
        break;
      case Answer::kFirstBytes:
        EXPECT_TRUE(query.written);
        EXPECT_FALSE(query.reply.empty());
        EXPECT_LE(query.reply.size(), version.size());
        EXPECT_EQ(version.substr(0, query.reply.size()), query.reply);
        break;
    }

    ASSERT_TRUE(line.Reconnect());
    const protocol::ExchangeResult after =
        protocol::RunExchange(line.Channel(), protocol::VersionExchange());
    EXPECT_TRUE(after.written);
    EXPECT_EQ(after.reply, version) << "the next query after reconnecting";
    EXPECT_EQ(FaultLine::Descriptors(), descriptors) << "a descriptor leaked";
  }
}

}  // namespace
}  // namespace kestra::test
