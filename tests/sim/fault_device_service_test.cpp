// The fault matrix of the device test's exchanges: authentication, the amount
// query, the test label (one byte per write) and the device number. A garbled
// or partial answer never passes the authentication; a failed write is told
// apart from a missing answer; after reconnecting the authentication passes.
#include <gtest/gtest.h>

#include <string>

#include "fault_line.h"
#include "link/link.h"
#include "protocol/commands.h"
#include "protocol/device_service.h"

namespace kestra::test {
namespace {

using namespace std::chrono_literals;
using protocol::AuthVerdict;

enum class Amounts {
  kAll,
  kNone,
  kNotWritten,
  kOther,
  // The device-test commands go out without a drain, so the tail of the
  // authentication's answer, still arriving byte by byte, comes first; then
  // the first bytes of the amounts.
  kTailThenFirstBytes,
};

// Whether reply is the end of earlier (possibly none of it) followed by the
// start of expected (possibly none of it).
bool IsTailThenHead(const std::string& reply, const std::string& earlier,
                    const std::string& expected) {
  for (std::size_t split = 0; split <= reply.size(); ++split) {
    const std::string tail = reply.substr(0, split);
    const std::string head = reply.substr(split);
    const bool tailFits = tail.size() <= earlier.size() &&
                          earlier.compare(earlier.size() - tail.size(), tail.size(), tail) == 0;
    const bool headFits = head.size() <= expected.size() && expected.compare(0, head.size(), head) == 0;
    if (tailFits && headFits) return true;
  }
  return false;
}

struct DeviceCell {
  Fault fault;
  bool written;  // every command went out (the label job whole)
  // The verdicts the authentication may give: a partial answer may be whole
  // by the time the wait ends on a slow machine, but it is never judged
  // authentic when it is not the expected answer.
  AuthVerdict verdict;
  bool mayBeWholeInTime;
  Amounts amounts;
};

constexpr DeviceCell kCells[] = {
    {Fault::kNone, true, AuthVerdict::kAuthentic, false, Amounts::kAll},
    {Fault::kSilent, true, AuthVerdict::kNoData, false, Amounts::kNone},
    {Fault::kHangUp, false, AuthVerdict::kNoData, false, Amounts::kNotWritten},
    {Fault::kUnplugged, false, AuthVerdict::kNoData, false, Amounts::kNotWritten},
    {Fault::kGarbage, true, AuthVerdict::kNotAuthentic, false, Amounts::kOther},
    {Fault::kByteByByte, true, AuthVerdict::kNoData, true, Amounts::kTailThenFirstBytes},
    {Fault::kXoff, false, AuthVerdict::kNoData, false, Amounts::kNotWritten},
    {Fault::kLate, true, AuthVerdict::kNoData, false, Amounts::kNone},
};

// The device-test commands keep the limit last set; the dialog opens after
// a one-click command's 2000 ms.
constexpr auto kWriteLimit = 2000ms;
constexpr auto kQueryLimit = kWriteLimit + 100ms;

TEST(DeviceTestFaults, EveryCellEndsInTimeAndNothingFalsePasses) {
  for (const DeviceCell& cell : kCells) {
    SCOPED_TRACE(FaultName(cell.fault));
    FaultLine line;
    const int descriptors = FaultLine::Descriptors();
    const protocol::DeviceAuthSettings auth = line.Printer().Profile().auth;
    line.PrinterLink().PutLimitInForce(2000);
    // The amounts as the printer answers them when all is well.
    const std::string amounts =
        protocol::RunDeviceQuery(line.Channel(), protocol::AmountQueryCmd()).reply;
    ASSERT_EQ(amounts.size(), 24u * 9u + 1u);
    line.Apply(cell.fault);

    protocol::AuthOutcome outcome;
    EXPECT_LE(Timed([&] { outcome = protocol::RunAuthentication(line.Channel(), auth); }),
              kQueryLimit + kMargin);
    EXPECT_EQ(outcome.written, cell.written);
    if (cell.mayBeWholeInTime && outcome.verdict == AuthVerdict::kAuthentic) {
      EXPECT_EQ(outcome.reply.substr(0, 8), auth.expectedAnswer);
    } else {
      EXPECT_EQ(outcome.verdict, cell.verdict) << "reply" << protocol::AuthReplyHexList(outcome.reply);
    }

    protocol::ExchangeResult query;
    EXPECT_LE(Timed([&] {
                query = protocol::RunDeviceQuery(line.Channel(), protocol::AmountQueryCmd());
              }),
              kQueryLimit + kMargin);
    switch (cell.amounts) {
      case Amounts::kAll:
        EXPECT_EQ(query.reply, amounts);
        break;
      case Amounts::kNone:
        EXPECT_TRUE(query.written);
        EXPECT_EQ(query.reply, "");
        break;
      case Amounts::kNotWritten:
        EXPECT_FALSE(query.written);
        break;
      case Amounts::kOther:
        EXPECT_TRUE(query.written);
        EXPECT_EQ(query.reply.size(), amounts.size());
        EXPECT_NE(query.reply, amounts);
        break;
      case Amounts::kTailThenFirstBytes:
        EXPECT_TRUE(query.written);
        EXPECT_FALSE(query.reply.empty());
        EXPECT_TRUE(IsTailThenHead(query.reply, auth.expectedAnswer, amounts))
            << protocol::AuthReplyHexList(query.reply);
        break;
    }

    bool labelSent = false;
    EXPECT_LE(Timed([&] {
                labelSent = protocol::SendBytewise(line.Channel(), protocol::TestLabelJob("1"));
              }),
              kWriteLimit + kMargin);
    EXPECT_EQ(labelSent, cell.written);
    bool numberWritten = false;
    EXPECT_LE(Timed([&] {
                numberWritten = protocol::WriteDeviceNumber(line.Channel(), "202400000009");
              }),
              kWriteLimit + kMargin);
    EXPECT_EQ(numberWritten, cell.written);

    ASSERT_TRUE(line.Reconnect());
    line.PrinterLink().PutLimitInForce(2000);
    const protocol::AuthOutcome after = protocol::RunAuthentication(line.Channel(), auth);
    EXPECT_EQ(after.verdict, AuthVerdict::kAuthentic) << "after reconnecting";
    EXPECT_EQ(FaultLine::Descriptors(), descriptors) << "a descriptor leaked";
  }
}

}  // namespace
}  // namespace kestra::test
