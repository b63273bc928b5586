// The exchange pattern: its steps in order against a recording channel, the
// catalogue's time limits and waits, and whole exchanges with the virtual
// printer over a pseudo-terminal through the real serial link.
#include "protocol/exchange.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/link_state.h"
#include "link/serial_channel.h"
#include "link/workers.h"
#include "protocol/commands.h"
#include "protocol/register_access.h"
#include "sim/virtual_printer.h"
#include "support/printer_link_fixture.h"
#include "support/stepping_clock.h"

namespace kestra::protocol {
namespace {

using namespace std::chrono_literals;

// Writes down every step of an exchange, with the time limit the write was
// given, and answers as scripted.
struct RecordingChannel {
  // Holds each flush, each write with its bytes and limit, each read, each wait when customWait is
  // set, and "[" and "]" around each runBlocking call when offThread is set.
  std::vector<std::string> steps;
  bool writeSucceeds = true;
  std::string reply;
  test::SteppingClock clock;
  // When customWait is false, channel.wait stays unset and RunExchange waits on the link's clock
  // instead (see ExchangeWait). When offThread is false, runBlocking stays unset and no brackets
  // appear.
  bool customWait = false;
  bool offThread = false;
  // Declared after clock, so the clock exists when the link takes its address.
  link::Link printerLink{link::LinkBackends{.clock = &clock}};

  ExchangeChannel Channel() {
    ExchangeChannel channel;
    channel.io.link = &printerLink;
    channel.io.write = [this](const char* data, std::int32_t count, std::uint32_t timeoutMs) {
      steps.push_back("write " + std::string(data, static_cast<std::size_t>(count)) + " limit " +
                      std::to_string(timeoutMs));
      // Every write gets the same scripted outcome.
      return writeSucceeds;
    };
    channel.io.read = [this] {
      steps.push_back("read");
      link::ReadResult result;
      result.text = reply;
      result.count = static_cast<std::int32_t>(reply.size());
      return result;
    };
    channel.io.clock = &clock;
    channel.flushReceived = [this] { steps.push_back("flush"); };
    if (customWait) {
      channel.wait = [this](std::uint32_t ms) { steps.push_back("wait " + std::to_string(ms)); };
    }
    if (offThread) {
      channel.runBlocking = [this](const std::function<void()>& call) {
        steps.push_back("[");
        call();
        steps.push_back("]");
      };
    }
    return channel;
  }
};

struct StepCase {
  const char* name;
  Exchange exchange;
  bool writeSucceeds;
  bool offThread;
  // The full expected sequence of recorded steps, followed by the expected result.
  std::vector<std::string> steps;
  bool written;
  std::string reply;
};

class ExchangeSteps : public testing::TestWithParam<StepCase> {};

TEST_P(ExchangeSteps, RunInOrderAndStopAtAFailedWrite) {
  const StepCase& c = GetParam();
  RecordingChannel recorder;
  recorder.writeSucceeds = c.writeSucceeds;
  recorder.reply = "VKTA 2.1";
  recorder.customWait = true;
  // customWait makes each wait a visible step; the reply is the same for every case.
  recorder.offThread = c.offThread;

  // Order: a flush only if flushFirst is set, then the write with the exchange's limit, then a
  // wait and one read only if replyWaitMs is set. A failed write ends it with written false and an
  // empty reply.
  const ExchangeResult result = RunExchange(recorder.Channel(), c.exchange);

  EXPECT_EQ(recorder.steps, c.steps);
  EXPECT_EQ(result.written, c.written);
  EXPECT_EQ(result.reply, c.reply);
  // In force on the link for the commands that go on with the last limit.
  EXPECT_EQ(recorder.printerLink.LimitInForce(), c.exchange.writeTimeoutMs);
}

// Builds an Exchange directly, so cases can combine any limit, flush flag and wait.
Exchange Custom(std::string command, std::uint32_t limit, bool flush,
                std::optional<std::uint32_t> wait) {
  Exchange exchange;
  exchange.command = std::move(command);
  exchange.writeTimeoutMs = limit;
  exchange.flushFirst = flush;
  exchange.replyWaitMs = wait;
  return exchange;
}

// With runBlocking set, only the write and the read are wrapped, each in its own call, while the
// flush and the wait stay outside the brackets.
INSTANTIATE_TEST_SUITE_P(
    Exchanges, ExchangeSteps,
    testing::Values(StepCase{"QueryAnswered",
                             Custom("\x02v", 2000, true, 100),
                             true,
                             false,
                             {"flush", "write \x02v limit 2000", "wait 100", "read"},
                             true,
                             "VKTA 2.1"},
                    StepCase{"QueryWriteFails",
                             Custom("\x02v", 2000, true, 100),
                             false,
                             false,
                             {"flush", "write \x02v limit 2000"},
                             false,
                             ""},
                    StepCase{"CommandWithoutReply",
                             Custom("\x02Q", 3000, true, std::nullopt),
                             true,
                             false,
                             {"flush", "write \x02Q limit 3000"},
                             true,
                             ""},
                    StepCase{"NoDrainAndTheLimitGiven",
                             Custom("\x02#N", 1234, false, 100),
                             true,
                             false,
                             {"write \x02#N limit 1234", "wait 100", "read"},
                             true,
                             "VKTA 2.1"},
                    StepCase{"BlockingCallsRunOffThread",
                             Custom("\x02Ke0A", 50000, true, 250),
                             true,
                             true,
                             {"flush", "[", "write \x02Ke0A limit 50000", "]", "wait 250", "[",
                              "read", "]"},
                             true,
                             "VKTA 2.1"}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// With no wait set, the wait is taken on the link's clock: the stepping clock moves by exactly
// kRegisterReplyWaitMs, the register read's wait.
TEST(ExchangeWait, DefaultsToTheLinkClock) {
  RecordingChannel recorder;
  const std::uint32_t before = recorder.clock.Now();
  const ExchangeResult result = RunExchange(recorder.Channel(), RegisterReadExchange("0A"));
  EXPECT_TRUE(result.written);
  EXPECT_EQ(recorder.clock.Now() - before, kRegisterReplyWaitMs);
}

struct CatalogueCase {
  const char* name;
  Exchange exchange;
  std::string command;
  std::uint32_t limit;
  bool flush;
  std::optional<std::uint32_t> wait;
};

class CatalogueExchanges : public testing::TestWithParam<CatalogueCase> {};

TEST_P(CatalogueExchanges, CarryTheirLimitDrainAndWait) {
  const CatalogueCase& c = GetParam();
  EXPECT_EQ(c.exchange.command, c.command);
  EXPECT_EQ(c.exchange.writeTimeoutMs, c.limit);
  EXPECT_EQ(c.exchange.flushFirst, c.flush);
  EXPECT_EQ(c.exchange.replyWaitMs, c.wait);
}

// An empty optional, for exchanges that read no reply.
const std::optional<std::uint32_t> kNone;

// Limits in the catalogue: 2000 for most commands, 3000 to clear fonts, 8000 to upgrade, 5000 for
// a register write, and 50000 for a register read with a 250 ms wait. Device-test exchanges take
// the caller's limit and query flag and never flush first.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, CatalogueExchanges,
    testing::Values(
        CatalogueCase{"Reset", ResetExchange(), "\x01#", 2000, true, kNone},
        CatalogueCase{"SelfTest", SelfTestExchange(), "\x02Z", 2000, true, kNone},
        CatalogueCase{"Version", VersionExchange(), "\x02v", 2000, true, 100},
        CatalogueCase{"FontList", FontListExchange(), "\x02WF", 2000, true, 100},
        CatalogueCase{"GraphicsList", GraphicsListExchange(), "\x02WG", 2000, true, 100},
        CatalogueCase{"ClearFonts", ClearFontsExchange(), "\x02Q", 3000, true, kNone},
        CatalogueCase{"Upgrade", UpgradeExchange(), "\x02!\xAA\x55\xA5\x5A\r", 8000, true, kNone},
        CatalogueCase{"RegisterRead", RegisterReadExchange("2e"), "\x02Ke2e", 50000, true, 250},
        CatalogueCase{"RegisterWrite", RegisterWriteExchange("0A", "00FF"), "\x02KE0A00FF", 5000,
                      true, kNone},
        CatalogueCase{"DeviceTestQuery", DeviceTestExchange("\x02#Z", true, 4321), "\x02#Z", 4321,
                      false, 100},
        CatalogueCase{"DeviceTestCommand", DeviceTestExchange("\x02#T000C0000", false, 1234),
                      "\x02#T000C0000", 1234, false, kNone}),
    [](const testing::TestParamInfo<CatalogueCase>& info) { return std::string(info.param.name); });

struct NulCase {
  std::string reply;
  std::string shown;
};

class ReplyShown : public testing::TestWithParam<NulCase> {};

// The reply ends at the first NUL, which is dropped along with all after it. A reply that starts
// with NUL shows as "", and CR LF before the NUL is kept.
TEST_P(ReplyShown, EndsAtTheFirstNul) {
  EXPECT_EQ(ReplyUpToFirstNul(GetParam().reply), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyShown,
                         testing::Values(NulCase{"", ""}, NulCase{"VKTA 1.0", "VKTA 1.0"},
                                         NulCase{std::string("V1\0tail", 7), "V1"},
                                         NulCase{std::string("\0V1", 3), ""},
                                         NulCase{std::string("a\r\n\0\0", 5), "a\r\n"}));

struct LegacyCase {
  std::string reply;
  bool legacy;
};

class LegacyVersionReply : public testing::TestWithParam<LegacyCase> {};

TEST_P(LegacyVersionReply, IsTheOneBeginningVkta) {
  // True only when the reply starts with exactly "VKTA" in upper case at its first byte; what
  // follows, even NUL or 0xFF, does not matter, and "VKT" is too short.
  EXPECT_EQ(IsLegacyVersionReply(GetParam().reply), GetParam().legacy);
}

INSTANTIATE_TEST_SUITE_P(Replies, LegacyVersionReply,
                         testing::Values(LegacyCase{"VKTA 1.0\r\n", true}, LegacyCase{"VKTA", true},
                                         LegacyCase{std::string("VKTA 1.07\0\0\xff", 12), true},
                                         LegacyCase{"KESTRA KP-420 V3.27", false},
                                         LegacyCase{"", false}, LegacyCase{"VKT", false},
                                         LegacyCase{"vkta 1.0", false},
                                         LegacyCase{" VKTA 1.0", false},
                                         LegacyCase{"VKTB 1.0", false}));

// Whole exchanges through the real serial link and the real clock.
class PrinterExchange : public ::kestra::test::PrinterLinkTest {};

TEST_F(PrinterExchange, DrainsWhatCameUnaskedAndReadsTheAnswer) {
  printer.SetVersionText("VKTA KP-200 1.07");
  ASSERT_TRUE(
      printer.SendNow("\x1b"
                      "unasked"));
  const ExchangeChannel channel = Channel();
  // The unasked bytes may take a moment to cross the line.
  for (int i = 0; i < 100 && drained.empty(); ++i) channel.flushReceived();
  // Both bytes must have been drained, so the exchange below starts with nothing waiting on the
  // line.
  ASSERT_EQ(drained,
            "\x1b"
            "unasked");
  // Cleared so anything drained later would show up apart from the unasked bytes.
  drained.clear();

  // VersionExchange flushes first, so the reply holds only the version text, and the printer got
  // only the command.
  const ExchangeResult result = RunExchange(channel, VersionExchange());
  EXPECT_TRUE(result.written);
  EXPECT_EQ(result.reply, "VKTA KP-200 1.07");
  EXPECT_EQ(printer.Received(), "\x02v");
}

TEST_F(PrinterExchange, ASilentPrinterGivesAnEmptyReply) {
  printer.SetSilent(true);
  // The write succeeds, and after the wait the read finds nothing, so the reply is empty.
  const ExchangeResult result = RunExchange(Channel(), FontListExchange());
  EXPECT_TRUE(result.written);
  EXPECT_EQ(result.reply, "");
  // Waits until all three command bytes have arrived before checking them.
  ASSERT_TRUE(printer.WaitForReceived(3, 10s));
  EXPECT_EQ(printer.Received(), "\x02WF");
}

// A register read over a real serial line waits on the line itself: a late
// reply is read when it comes (once per piece that crosses), not found by
// reading again every few milliseconds.
TEST_F(PrinterExchange, ARegisterReadWaitsOnTheLineForItsReply) {
  printer.SetWord(0x0E, 0x0050);
  // The delay is shorter than the register read's wait, so the reply still arrives in time.
  printer.SetReplyDelay(100ms);
  ExchangeChannel channel = Channel();
  int reads = 0;
  // The original read is captured by value, so the wrapper counts calls and then calls that copy,
  // never itself.
  channel.io.read = [&reads, read = channel.io.read] {
    ++reads;
    return read();
  };
  // value_or turns a failed read into a visible mismatch instead of throwing
  // std::bad_optional_access; the value comes without its line end.
  EXPECT_EQ(ReadRegister(channel, "0E").value_or("failed"), "0050");
  EXPECT_GE(reads, 1);
  EXPECT_LE(reads, 6);  // at most one read per byte of "0050" CR LF
}

TEST_F(PrinterExchange, AClosedLineFailsTheWriteAndNothingIsRead) {
  printer.HangUp();
  const ExchangeResult result = RunExchange(Channel(), GraphicsListExchange());
  // The failed write ends the exchange, so the reply stays empty.
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.reply, "");
}

}  // namespace
}  // namespace kestra::protocol
