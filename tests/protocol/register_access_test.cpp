// Reading and writing single configuration words: the bytes on the wire, the
// time limit in force, the early end of the wait once a whole reply is in, and
// the command-check switch, on a scripted line and a clock that only moves
// when the exchange waits.
#include "protocol/register_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "link/link_state.h"
#include "support/stepping_clock.h"

namespace kestra::protocol {
namespace {

// A line on which the printer's answer arrives in pieces at given times
// (milliseconds after the write); each read takes what has arrived by now.
struct ScriptedLine {
  test::SteppingClock clock{0};
  link::Link printerLink{link::LinkBackends{.clock = &clock}};
  std::vector<std::pair<std::uint32_t, std::string>> arrivals;
  std::vector<std::string> written;
  std::vector<std::uint32_t> limits;
  int flushes = 0;
  int reads = 0;
  bool writeSucceeds = true;
  std::uint32_t writtenAt = 0;
  // A serial line's wait on its descriptor: it returns when the next piece
  // arrives (moving the clock there) or when the time given is up.
  bool descriptor = false;
  std::int32_t portKind = link::kPortSerial;
  std::vector<std::uint32_t> descriptorWaits;

  ExchangeChannel Channel() {
    ExchangeChannel channel;
    channel.io.write = [this](const char* data, std::int32_t count, std::uint32_t timeoutMs) {
      written.emplace_back(data, static_cast<std::size_t>(count));
      limits.push_back(timeoutMs);
      writtenAt = clock.Now();
      return writeSucceeds;
    };
    channel.io.read = [this] {
      ++reads;
      link::ReadResult result;
      while (!arrivals.empty() && writtenAt + arrivals.front().first <= clock.Now()) {
        result.text += arrivals.front().second;
        arrivals.erase(arrivals.begin());
      }
      result.count = static_cast<std::int32_t>(result.text.size());
      return result;
    };
    printerLink.SetKind(portKind);
    channel.io.link = &printerLink;
    channel.io.clock = &clock;
    channel.flushReceived = [this] { ++flushes; };
    if (descriptor) {
      channel.io.waitReadable = [this](std::uint32_t timeoutMs) {
        descriptorWaits.push_back(timeoutMs);
        const std::uint32_t now = clock.Now() - writtenAt;
        if (!arrivals.empty() && arrivals.front().first <= now + timeoutMs) {
          clock.Advance(std::max(arrivals.front().first, now) - now);
          return true;
        }
        clock.Advance(timeoutMs);
        return false;
      };
    }
    return channel;
  }
};

class RegisterAccess : public testing::Test {
 protected:
  ScriptedLine line;
};

TEST_F(RegisterAccess, ReadSendsTheAddressAsGivenWithTheReadLimitAfterADrain) {
  line.arrivals = {{1, "0960\r\n"}};
  EXPECT_EQ(ReadRegister(line.Channel(), "0A").value_or("failed"), "0960");
  ASSERT_EQ(line.written.size(), 1u);
  EXPECT_EQ(line.written[0], std::string("\x02\x4B\x65\x30\x41"));
  EXPECT_EQ(line.limits[0], 50000u);
  EXPECT_EQ(line.flushes, 1);

  line.arrivals = {{1, "00e4\r\n"}};
  (void)ReadRegister(line.Channel(), "2e");
  EXPECT_EQ(line.written[1], "\x02Ke2e");
}

// On a loaded machine every 5 ms slice of the wait oversleeps; the wait
// still ends when the clock says 250 ms have passed, not after fifty slices.
TEST_F(RegisterAccess, ASilentPrinterIsGivenUpByTheClockWhenSlicesOversleep) {
  ExchangeChannel channel = line.Channel();
  channel.wait = [this](std::uint32_t ms) { line.clock.Advance(ms + 3); };
  EXPECT_FALSE(ReadRegister(channel, "0E").has_value());
  const std::uint32_t waited = line.clock.Now() - line.writtenAt;
  EXPECT_GE(waited, 250u);
  EXPECT_LT(waited, 250u + kReplyPollSliceMs + 3u);
}

struct ReadCase {
  const char* name;
  std::vector<std::pair<std::uint32_t, std::string>> arrivals;
  std::optional<std::string> word;  // nothing: the read fails
  std::uint32_t waitedMs;
};

class RegisterRead : public testing::TestWithParam<ReadCase> {
 protected:
};

TEST_P(RegisterRead, TakesTheFirstFourCharactersAndStopsWaitingAtAWholeReply) {
  ScriptedLine line;
  line.arrivals = GetParam().arrivals;
  const Result<std::string> read = ReadRegister(line.Channel(), "0E");
  EXPECT_EQ(read ? std::optional(*read) : std::nullopt, GetParam().word);
  EXPECT_EQ(line.clock.Now() - line.writtenAt, GetParam().waitedMs);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RegisterRead,
    testing::Values(ReadCase{"WholeAtOnce", {{0, "0960\r\n"}}, "0960", 5},
                    ReadCase{"InPieces", {{12, "09"}, {31, "60\r"}, {44, "\n"}}, "0960", 45},
                    ReadCase{"LateButInTime", {{249, "0050\r\n"}}, "0050", 250},
                    ReadCase{"WithoutLineEndWaitsItOut", {{3, "0960"}}, "0960", 250},
                    ReadCase{"TwoCharactersAreReturnedWhole", {{3, "09"}}, "09", 250},
                    ReadCase{"MoreThanAWordKeepsTheFirstFour", {{0, "0960\r\nZZ"}}, "0960", 5},
                    ReadCase{"TooLateIsNothing", {{251, "0960\r\n"}}, std::nullopt, 250},
                    ReadCase{"Nothing", {}, std::nullopt, 250},
                    ReadCase{"LineEndInTheWrongPlaceIsNotWhole", {{0, "96\r\n"}}, "96\r\n", 250}),
    [](const auto& info) { return std::string(info.param.name); });

// A serial line is waited on at its descriptor with the time left: the read
// ends the moment the reply's CR LF is in, not at the next slice.
struct DescriptorCase {
  const char* name;
  std::vector<std::pair<std::uint32_t, std::string>> arrivals;
  std::optional<std::string> word;  // nothing: the read fails
  std::uint32_t waitedMs;
  std::vector<std::uint32_t> waits;  // the time left at each wait
};

class RegisterReadOnTheDescriptor : public testing::TestWithParam<DescriptorCase> {};

TEST_P(RegisterReadOnTheDescriptor, EndsWhenTheReplyIsInAndWaitsOnlyTheTimeLeft) {
  ScriptedLine line;
  line.descriptor = true;
  line.arrivals = GetParam().arrivals;
  const Result<std::string> read = ReadRegister(line.Channel(), "0E");
  EXPECT_EQ(read ? std::optional(*read) : std::nullopt, GetParam().word);
  EXPECT_EQ(line.clock.Now() - line.writtenAt, GetParam().waitedMs);
  EXPECT_EQ(line.descriptorWaits, GetParam().waits);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RegisterReadOnTheDescriptor,
    testing::Values(
        DescriptorCase{"WholeAtOnce", {{0, "0960\r\n"}}, "0960", 0, {250}},
        DescriptorCase{
            "InPieces", {{12, "09"}, {31, "60\r"}, {44, "\n"}}, "0960", 44, {250, 238, 219}},
        DescriptorCase{"LateButInTime", {{249, "0050\r\n"}}, "0050", 249, {250}},
        DescriptorCase{"WithoutLineEndWaitsItOut", {{3, "0960"}}, "0960", 250, {250, 247}},
        DescriptorCase{"TooLateIsNothing", {{251, "0960\r\n"}}, std::nullopt, 250, {250}},
        DescriptorCase{"Nothing", {}, std::nullopt, 250, {250}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a serial line has a descriptor to wait on; the other kinds' wait
// sleeps the whole time, so they keep polling in slices.
TEST_F(RegisterAccess, ALinkOfAnotherKindIsPolledInSlices) {
  line.descriptor = true;
  line.portKind = link::kPortUsbApi;
  line.arrivals = {{12, "0960\r\n"}};
  EXPECT_EQ(ReadRegister(line.Channel(), "0E").value_or("failed"), "0960");
  EXPECT_TRUE(line.descriptorWaits.empty());
  EXPECT_EQ(line.clock.Now() - line.writtenAt, 15u);
}

// A line whose wait says bytes are there and whose read then has none, on a
// clock that never moves, still ends.
TEST_F(RegisterAccess, AWaitThatWakesForNothingCannotSpin) {
  ExchangeChannel channel = line.Channel();
  channel.io.waitReadable = [](std::uint32_t) { return true; };
  EXPECT_FALSE(ReadRegister(channel, "0E").has_value());
}

TEST_F(RegisterAccess, AReadWhoseCommandDidNotGoOutFailsAndReadsNothing) {
  line.writeSucceeds = false;
  line.arrivals = {{0, "0960\r\n"}};
  const Result<std::string> read = ReadRegister(line.Channel(), "00");
  ASSERT_FALSE(read.has_value());
  EXPECT_NE(read.error().find("word 0x00"), std::string::npos) << read.error();
  EXPECT_EQ(line.reads, 0);
}

struct WriteCase {
  std::string address;
  std::string value;
  std::string bytes;
};

class RegisterWrite : public testing::TestWithParam<WriteCase> {
 protected:
};

TEST_P(RegisterWrite, SendsExactlyFourValueCharactersAndReadsNothing) {
  ScriptedLine line;
  line.arrivals = {{0, "junk"}};
  EXPECT_TRUE(WriteRegister(line.Channel(), GetParam().address, GetParam().value));
  ASSERT_EQ(line.written.size(), 1u);
  EXPECT_EQ(line.written[0], GetParam().bytes);
  EXPECT_EQ(line.limits[0], 5000u);
  EXPECT_EQ(line.flushes, 1);
  EXPECT_EQ(line.reads, 0);
}

INSTANTIATE_TEST_SUITE_P(Values, RegisterWrite,
                         testing::Values(WriteCase{"2E", "00E4", "\x02KE2E00E4"},
                                         WriteCase{"7a", "0064", "\x02KE7a0064"},
                                         WriteCase{"0E", "50", "\x02KE0E0050"},
                                         WriteCase{"00", "400", "\x02KE000400"},
                                         WriteCase{"4E", "E", "\x02KE4E000E"},
                                         WriteCase{"50", "", "\x02KE500000"}));

// A value or address too long for its field is never cut into another number
// and nothing goes out: the callers make them fit, so this is a program fault.
TEST_F(RegisterAccess, AValueTooLongForItsFieldSendsNothing) {
  EXPECT_THROW(WriteRegister(line.Channel(), "50", "ABCDEF"), std::logic_error);
  EXPECT_THROW(WriteRegister(line.Channel(), "00e4", "00e4"), std::logic_error);
  EXPECT_TRUE(line.written.empty());
}

TEST_F(RegisterAccess, AFailedWriteIsReported) {
  line.writeSucceeds = false;
  EXPECT_FALSE(WriteRegister(line.Channel(), "21", "0007"));
}

TEST_F(RegisterAccess, CommandCheckOffSendsOnlyTheSwitch) {
  line.printerLink.PutLimitInForce(5000);
  EXPECT_TRUE(CloseCommedCheck(line.Channel(), 0));
  EXPECT_EQ(line.flushes, 1);
  ASSERT_EQ(line.written.size(), 1u);
  EXPECT_EQ(line.written[0], std::string("\x02\x4A\x58\x30\x30"));
  EXPECT_EQ(line.limits[0], 5000u);  // the limit the last exchange left
}

TEST_F(RegisterAccess, CommandCheckOnSendsThePrefixFirstAndIgnoresFailures) {
  line.writeSucceeds = false;
  EXPECT_TRUE(CloseCommedCheck(line.Channel(), 1));
  EXPECT_EQ(line.flushes, 1);
  EXPECT_EQ(line.written, (std::vector<std::string>{"\x02j34000\r\n", "\x02JX01"}));
}

TEST(RegisterReply, IsCompleteWithFourCharactersAndCrLf) {
  EXPECT_TRUE(IsCompleteRegisterReply("0960\r\n"));
  EXPECT_TRUE(IsCompleteRegisterReply("0960\r\nmore"));
  EXPECT_FALSE(IsCompleteRegisterReply("0960\r"));
  EXPECT_FALSE(IsCompleteRegisterReply("0960"));
  EXPECT_FALSE(IsCompleteRegisterReply("\r\n"));
  EXPECT_FALSE(IsCompleteRegisterReply(""));
}

}  // namespace
}  // namespace kestra::protocol
