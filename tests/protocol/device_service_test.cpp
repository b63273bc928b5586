// The device test's printer work: the label job byte for byte, the device
// number's rule, the authentication's judgement and hex list, and the
// exchanges against a recording link and against the virtual printer over a
// pseudo-terminal.
#include "protocol/device_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/link_state.h"
#include "link/serial_channel.h"
#include "link/workers.h"
#include "protocol/commands.h"
#include "sim/virtual_printer.h"
#include "support/printer_link_fixture.h"
#include "support/stepping_clock.h"
#include "support/test_label.h"

namespace kestra::protocol {
namespace {

using namespace std::chrono_literals;

// ---- The label job ----

struct LabelCase {
  // copies is the text as typed; record is the copy-count line it must become.
  const char* name;
  std::string copies;
  std::string record;
};

class LabelJob : public testing::TestWithParam<LabelCase> {};

TEST_P(LabelJob, IsTheFixedFormatWithItsCopyRecord) {
  // CopyCountRecord zero-fills the copy text to four characters after "Q": "25" gives "Q0025",
  // "9999" stays as it is, and an empty text gives a bare "Q".
  EXPECT_EQ(CopyCountRecord(GetParam().copies), GetParam().record);
  const std::string job = TestLabelJob(GetParam().copies);
  // The whole job must equal the shared test label built from that record, so the copy count is
  // the only part that varies with the input.
  EXPECT_EQ(job, model::testing::TestLabelJob(GetParam().record));
  // The record is the seventeenth line, right before "E".
  const std::string tail = GetParam().record + "\r\nE\r\n" + std::string(1, '\0');
  // Checked first so that substr never gets a start past the end; the unsigned subtraction would
  // wrap and substr would throw std::out_of_range.
  ASSERT_GE(job.size(), tail.size());
  EXPECT_EQ(job.substr(job.size() - tail.size()), tail);
}

// Text is not checked for digits: "7a" is zero-filled to "007a" like any other text.
INSTANTIATE_TEST_SUITE_P(
    Copies, LabelJob,
    testing::Values(LabelCase{"One", "1", "Q0001"}, LabelCase{"TwentyFive", "25", "Q0025"},
                    LabelCase{"ThreeDigits", "100", "Q0100"}, LabelCase{"Most", "9999", "Q9999"},
                    LabelCase{"Empty", "", "Q"},
                    // Pasted text is not filtered: it goes in as it stands.
                    LabelCase{"Pasted", "7a", "Q007a"}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

TEST(LabelJob, ForOneCopyIs232BytesWithTheChineseWordsInGbk) {
  const std::string job = TestLabelJob("1");
  EXPECT_EQ(job.size(), 232u);
  EXPECT_EQ(job.substr(0, 7),
            "\x02"
            "f150\r\n");
  // Both searched lines carry their words as raw bytes, so the job must hold those bytes without
  // any conversion.
  EXPECT_NE(job.find("1911B0000500070\xB1\xBE\xB2\xBA\xC6\xBD\xD0\xC5\r\n"), std::string::npos);
  EXPECT_NE(job.find("1911B0000500340\xBF\xCB\r\n"), std::string::npos);
  // The job ends CR LF and then a single NUL, as the parameterised tail check also requires.
  EXPECT_EQ(job.back(), '\0');
  EXPECT_EQ(job.substr(job.size() - 3, 2), "\r\n");
}

// ---- Device number ----

struct NumberCase {
  const char* name;
  std::string number;
  bool accepted;
};

class DeviceNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(DeviceNumber, GoesOutOnlyWithTwelveCharacters) {
  // IsDeviceNumberAcceptable takes exactly twelve characters; a number read back with its CR LF is
  // fourteen and is refused, so the line end must go before it can be written back.
  EXPECT_EQ(IsDeviceNumberAcceptable(GetParam().number), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Lengths, DeviceNumber,
                         testing::Values(NumberCase{"Eleven", "20240000000", false},
                                         NumberCase{"Twelve", "202400000001", true},
                                         NumberCase{"Thirteen", "2024000000011", false},
                                         NumberCase{"ReadWithLineEnd", "202400000001\r\n", false},
                                         NumberCase{"Empty", "", false}),
                         [](const testing::TestParamInfo<NumberCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- Authentication ----

const std::string kAnswer("\x4B\x53\xA5\x5A\x32\x30\xC3\x3C", 8);

// verdict is what JudgeAuthReply must give against kAnswer; hexList is what AuthReplyHexList must
// give for the whole reply.
struct AuthCase {
  const char* name;
  std::string reply;
  AuthVerdict verdict;
  std::string hexList;
};

class AuthReply : public testing::TestWithParam<AuthCase> {};

TEST_P(AuthReply, IsJudgedOnItsFirstEightBytesAndListedWhole) {
  // Only the first eight bytes are judged. Fewer than eight gives kNoData, and bytes after the
  // eighth (the CR LF in "TenMatching") are ignored. The hex list covers every byte as a space
  // plus two upper-case digits, so an empty reply lists as "".
  EXPECT_EQ(JudgeAuthReply(GetParam().reply, kAnswer), GetParam().verdict);
  EXPECT_EQ(AuthReplyHexList(GetParam().reply), GetParam().hexList);
}

// Replies holding a NUL or other raw bytes are built with an explicit length; a plain literal
// would end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Replies, AuthReply,
    testing::Values(
        AuthCase{"SevenBytes", kAnswer.substr(0, 7), AuthVerdict::kNoData, " 4B 53 A5 5A 32 30 C3"},
        AuthCase{"EightMatching", kAnswer, AuthVerdict::kAuthentic, " 4B 53 A5 5A 32 30 C3 3C"},
        AuthCase{"EightDiffering", std::string("\x4B\x53\xA5\x5A\x32\x30\xC3\x3D", 8),
                 AuthVerdict::kNotAuthentic, " 4B 53 A5 5A 32 30 C3 3D"},
        AuthCase{"TenMatching", kAnswer + "\r\n", AuthVerdict::kAuthentic,
                 " 4B 53 A5 5A 32 30 C3 3C 0D 0A"},
        AuthCase{"TenDiffering", std::string("12345678\x00\xFF", 10), AuthVerdict::kNotAuthentic,
                 " 31 32 33 34 35 36 37 38 00 FF"},
        AuthCase{"Empty", "", AuthVerdict::kNoData, ""}),
    [](const testing::TestParamInfo<AuthCase>& info) { return std::string(info.param.name); });

// ---- The exchanges against a recording link ----

// Writes down every write, read and wait; fails writes from a given call on.
struct RecordingChannel {
  // writes keeps only writes that succeeded, while steps keeps every attempted write, read and
  // wait in order, so a failed write shows in steps but not in writes.
  std::vector<std::string> writes;
  std::vector<std::string> steps;
  int failFromWrite = 0;  // 0: every write succeeds
  std::string reply;
  // drains counts flushReceived calls and blockingCalls counts runBlocking calls; the fixture's
  // teardown requires drains to stay 0.
  int drains = 0;
  int blockingCalls = 0;
  std::vector<std::uint32_t> limits;  // each write's time limit
  test::SteppingClock clock;
  // Declared after clock, so the clock already exists when the link is built with a pointer to it.
  link::Link printerLink{link::LinkBackends{.clock = &clock}};

  // The lambdas capture this, so the channel is only valid while this recorder lives and must not
  // outlive it.
  ExchangeChannel Channel() {
    ExchangeChannel channel;
    channel.io.link = &printerLink;
    channel.io.write = [this](const char* data, std::int32_t count, std::uint32_t timeoutMs) {
      const std::string bytes(data, static_cast<std::size_t>(count));
      steps.push_back("write");
      limits.push_back(timeoutMs);
      // A call fails once the number of earlier successful writes plus one reaches failFromWrite.
      // Failed writes are not counted, so every later call fails too. With 6, writes one to five
      // succeed and the sixth and all after return false.
      if (failFromWrite > 0 && static_cast<int>(writes.size()) + 1 >= failFromWrite) {
        return false;
      }
      writes.push_back(bytes);
      return true;
    };
    // Each read hands back the whole scripted reply at once and never blocks.
    channel.io.read = [this] {
      steps.push_back("read");
      link::ReadResult result;
      result.text = reply;
      result.count = static_cast<std::int32_t>(reply.size());
      return result;
    };
    channel.io.clock = &clock;
    channel.flushReceived = [this] { ++drains; };
    channel.wait = [this](std::uint32_t ms) { steps.push_back("wait " + std::to_string(ms)); };
    // Runs the call on the calling thread, so its steps land inline; only blockingCalls shows the
    // work was handed over.
    channel.runBlocking = [this](const std::function<void()>& call) {
      ++blockingCalls;
      call();
    };
    return channel;
  }
};

class DeviceTestExchanges : public testing::Test {
 protected:
  // Whatever limit the last caller set stays in force: the device test sets
  // none and writes with that one.
  void SetUp() override { link.printerLink.PutLimitInForce(4321); }
  // After every test: the device-test functions left the limit in force unchanged, wrote with no
  // other limit, and never drained received bytes.
  void TearDown() override {
    EXPECT_EQ(link.printerLink.LimitInForce(), 4321u);
    for (const std::uint32_t limit : link.limits) EXPECT_EQ(limit, 4321u);
    EXPECT_EQ(link.drains, 0);
  }

  RecordingChannel link;
};

TEST_F(DeviceTestExchanges, AuthenticationSendsTheChallengeWaitsAndReadsOnce) {
  DeviceAuthSettings auth;
  auth.challenge = "ABCDEF123456";
  auth.expectedAnswer = kAnswer;
  // The two extra bytes must stay in the reply, while only its first eight decide the verdict.
  link.reply = kAnswer + "XY";
  const AuthOutcome outcome = RunAuthentication(link.Channel(), auth);
  EXPECT_TRUE(outcome.written);
  EXPECT_EQ(outcome.verdict, AuthVerdict::kAuthentic);
  EXPECT_EQ(outcome.reply, kAnswer + "XY");
  EXPECT_EQ(link.writes, std::vector<std::string>{"\x02#SABCDEF123456"});
  // One write, a fixed 100 ms wait, then one read, with no flush before the write.
  EXPECT_EQ(link.steps, (std::vector<std::string>{"write", "wait 100", "read"}));
}

TEST_F(DeviceTestExchanges, AFailedAuthenticationWriteReadsNothing) {
  // The first write already fails, so no wait or read follows.
  link.failFromWrite = 1;
  const AuthOutcome outcome = RunAuthentication(link.Channel(), DeviceAuthSettings{});
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(link.steps, std::vector<std::string>{"write"});
}

TEST_F(DeviceTestExchanges, QueriesWriteWaitAndReadOnce) {
  link.reply = "KFW-3.27.0";
  // The given command goes out unchanged, and its reply comes back unchanged.
  const ExchangeResult result = RunDeviceQuery(link.Channel(), FirmwareQueryCmd());
  EXPECT_TRUE(result.written);
  EXPECT_EQ(result.reply, "KFW-3.27.0");
  EXPECT_EQ(link.writes, std::vector<std::string>{"\x02#V"});
  EXPECT_EQ(link.steps, (std::vector<std::string>{"write", "wait 100", "read"}));
}

TEST_F(DeviceTestExchanges, ClearingSendsTheTwentyFourSlotsInOrderWithoutWaiting) {
  // The return value counts the slot writes that succeeded; no wait or read comes between slots.
  EXPECT_EQ(ClearAmountSlots(link.Channel()), 24);
  ASSERT_EQ(link.writes.size(), 24u);
  const char* const slots[] = {"00", "01", "02", "03", "04", "05", "06", "07",
                               "08", "09", "0A", "0B", "0C", "0D", "0E", "0F",
                               "10", "11", "12", "13", "14", "15", "16", "17"};
  for (std::size_t i = 0; i < 24; ++i) {
    EXPECT_EQ(link.writes[i], std::string("\x02#T00") + slots[i] + "0000") << i;
  }
  // Spot checks matching AmountClearCmd(12) and AmountClearCmd(0x17) in the catalogue table.
  EXPECT_EQ(link.writes[12], "\x02#T000C0000");
  EXPECT_EQ(link.writes.back(), "\x02#T00170000");
  EXPECT_EQ(link.steps, std::vector<std::string>(24, "write"));
}

TEST_F(DeviceTestExchanges, ClearingStopsAtTheFirstFailedSlot) {
  // The sixth write fails, so five slots are cleared, 5 is returned and nothing is tried after the
  // failure.
  link.failFromWrite = 6;
  EXPECT_EQ(ClearAmountSlots(link.Channel()), 5);
  EXPECT_EQ(link.writes.size(), 5u);
  EXPECT_EQ(link.steps.size(), 6u);  // the failed one was tried, nothing after it
}

TEST_F(DeviceTestExchanges, TheLabelGoesOneBytePerWriteInOneBlockingCall) {
  const std::string job = TestLabelJob("1");
  // Every byte of the job is its own write, all inside a single runBlocking call, so the 232-byte
  // one-copy job makes 232 writes.
  EXPECT_TRUE(SendBytewise(link.Channel(), job));
  EXPECT_EQ(link.blockingCalls, 1);
  ASSERT_EQ(link.writes.size(), 232u);
  std::string joined;
  for (const std::string& write : link.writes) {
    EXPECT_EQ(write.size(), 1u);
    joined += write;
  }
  EXPECT_EQ(joined, job);
}

TEST_F(DeviceTestExchanges, TheLabelStopsAtTheFirstByteThatFails) {
  // Byte 100 fails: 99 bytes went out, the hundredth was tried, and SendBytewise returns false at
  // once.
  link.failFromWrite = 100;
  EXPECT_FALSE(SendBytewise(link.Channel(), TestLabelJob("25")));
  EXPECT_EQ(link.writes.size(), 99u);
  EXPECT_EQ(link.steps.size(), 100u);
}

TEST_F(DeviceTestExchanges, TheDeviceNumberIsEighteenBytesAndNoReplyIsRead) {
  // "\x02#MNQZ" plus the twelve-character number makes 18 bytes, and no reply is read.
  EXPECT_TRUE(WriteDeviceNumber(link.Channel(), "123456789012"));
  EXPECT_EQ(link.writes, std::vector<std::string>{"\x02#MNQZ123456789012"});
  EXPECT_EQ(link.writes.front().size(), 18u);
  EXPECT_EQ(link.steps, std::vector<std::string>{"write"});
}

// ---- Against the virtual printer over a pseudo-terminal ----

class PrinterDeviceTest : public ::kestra::test::PrinterLinkTest {
 protected:
  void SetUp() override {
    PrinterLinkTest::SetUp();
    // What the port dialog leaves in force after a serial open.
    PrinterLink().PutLimitInForce(2000);
  }
};

TEST_F(PrinterDeviceTest, TheDefaultPrinterPassesAuthentication) {
  // The virtual printer answers the default challenge with the default expected answer.
  const AuthOutcome outcome = RunAuthentication(Channel(), LoadDeviceAuthSettings());
  EXPECT_TRUE(outcome.written);
  EXPECT_EQ(outcome.verdict, AuthVerdict::kAuthentic);
}

TEST_F(PrinterDeviceTest, APrinterWithAnotherChallengeFailsIt) {
  DeviceAuthSettings other = LoadDeviceAuthSettings();
  other.challenge = "000000000000";
  const AuthOutcome outcome = RunAuthentication(Channel(), other);
  // The printer still sends eight bytes, so the verdict is kNotAuthentic, not kNoData.
  EXPECT_EQ(outcome.verdict, AuthVerdict::kNotAuthentic);
  EXPECT_EQ(outcome.reply.size(), 8u);
}

TEST_F(PrinterDeviceTest, TheLabelJobArrivesByteForByteAndPrintsItsCopies) {
  const std::string job = TestLabelJob("25");
  ASSERT_TRUE(SendBytewise(Channel(), job));
  // A finished write does not mean the bytes have crossed the pseudo-terminal, so the test waits
  // up to 10 s for all of them.
  ASSERT_TRUE(printer.WaitForReceived(job.size(), 10s));
  EXPECT_EQ(printer.Received(), job);
  // The job's "Q0025" record makes the printer count 25 labels.
  EXPECT_EQ(printer.LabelCounter(), 25u);
}

TEST_F(PrinterDeviceTest, ClearsEverySlotAndWritesTheDeviceNumber) {
  EXPECT_EQ(ClearAmountSlots(Channel()), 24);
  EXPECT_TRUE(WriteDeviceNumber(Channel(), "987654321098"));
  // 24 slot clears plus one device number write make 25 commands to wait for before the profile is
  // read.
  ASSERT_TRUE(printer.WaitForCommands(25, 10s));
  for (std::uint32_t amount : printer.Profile().amounts) EXPECT_EQ(amount, 0u);
  // The number written is read back through a plain query, with no line end in the reply.
  EXPECT_EQ(RunDeviceQuery(Channel(), DeviceNumberReadCmd()).reply, "987654321098");
}

TEST_F(PrinterDeviceTest, AHungUpLineFailsTheWrites) {
  // Once the line is hung up every write fails: the query is not written, no slot is cleared and
  // the label fails.
  printer.HangUp();
  EXPECT_FALSE(RunDeviceQuery(Channel(), AmountQueryCmd()).written);
  EXPECT_EQ(ClearAmountSlots(Channel()), 0);
  EXPECT_FALSE(SendBytewise(Channel(), TestLabelJob("1")));
}

}  // namespace
}  // namespace kestra::protocol
