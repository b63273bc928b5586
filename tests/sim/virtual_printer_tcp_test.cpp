// The virtual printer served over TCP, through real sockets on the loopback
// address: its answers, one connection at a time with the next waiting, what
// it keeps from one connection to the next, dropping a connection after a
// given number of bytes, and hanging up.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "link/unique_fd.h"
#include "protocol/commands.h"
#include "sim/virtual_printer.h"
#include "support/loopback_client.h"

namespace kestra::sim {
namespace {

using namespace std::chrono_literals;
using model::CommandKind;
using model::PrinterProfile;
using model::SimCommand;
using test::LoopbackClient;

// Generous limits: the machine running the tests may be loaded and slowed by
// sanitizers. Nothing below waits this long unless something is broken.
constexpr auto kPatience = 10s;
// How long a test listens to be sure that nothing comes.
constexpr auto kQuietSpell = 300ms;

const PrinterProfile kProfile;

// Sends a command and returns the answer of the expected length.
std::string Ask(LoopbackClient& client, const std::string& command, std::size_t replyLength) {
  EXPECT_EQ(client.Write(command), command.size());
  return client.ReadUntil(replyLength, kPatience);
}

std::vector<CommandKind> Kinds(const std::vector<SimCommand>& commands) {
  std::vector<CommandKind> kinds;
  for (const SimCommand& command : commands) kinds.push_back(command.kind);
  return kinds;
}

// Whether this machine has an IPv6 loopback address to listen on (a
// container or a kernel may have IPv6 turned off).
bool HaveIpv6Loopback() {
  link::UniqueFd probe(::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!probe.valid()) return false;
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_loopback;
  return ::bind(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

class VirtualPrinterTcpTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(printer_.Running()) << printer_.Error(); }

  std::unique_ptr<LoopbackClient> Connect() {
    auto client = std::make_unique<LoopbackClient>("127.0.0.1", printer_.TcpPort());
    EXPECT_TRUE(client->Valid()) << std::strerror(client->ConnectError());
    return client;
  }

  VirtualPrinter printer_{TcpListen{}};
};

TEST_F(VirtualPrinterTcpTest, ListensOnAFreeLoopbackPortAndNamesItAsTheToolTakesIt) {
  EXPECT_NE(printer_.TcpPort(), 0);
  EXPECT_EQ(printer_.DevicePath(), "tcp://127.0.0.1:" + std::to_string(printer_.TcpPort()));
  EXPECT_EQ(printer_.Connections(), 0u);
}

struct QueryCase {
  const char* name;
  std::string command;
  std::string reply;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const QueryCase& c, std::ostream* out) {
  *out << c.name;
}

class VirtualPrinterTcpQueries : public VirtualPrinterTcpTest,
                                 public ::testing::WithParamInterface<QueryCase> {};

TEST_P(VirtualPrinterTcpQueries, AnswerExactlyTheirReply) {
  const QueryCase& c = GetParam();
  const auto client = Connect();
  EXPECT_EQ(Ask(*client, c.command, c.reply.size()), c.reply);
  EXPECT_EQ(client->ReadFor(kQuietSpell), "");
  EXPECT_EQ(client->Ended(), LoopbackClient::End::kOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, VirtualPrinterTcpQueries,
    ::testing::Values(QueryCase{"LinkTest", protocol::LinkTestCmd(), "Y"},
                      QueryCase{"Version", protocol::VersionCmd(), kProfile.versionText},
                      QueryCase{"FontList", protocol::FontListCmd(), kProfile.fontListText},
                      QueryCase{"RegisterRead", protocol::RegisterReadCmd("03"), "0340\r\n"},
                      QueryCase{"TwoAtOnce",
                                protocol::RegisterReadCmd("03") + protocol::LinkTestCmd(),
                                "0340\r\nY"}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

TEST_F(VirtualPrinterTcpTest, KeepsWhatItHoldsFromOneConnectionToTheNext) {
  const std::string write = protocol::RegisterWriteCmd("05", "1234") + protocol::LinkTestCmd();
  {
    const auto first = Connect();
    EXPECT_EQ(Ask(*first, write, 1), "Y");
  }  // the tool closes its connection
  const auto second = Connect();
  EXPECT_EQ(Ask(*second, protocol::RegisterReadCmd("05"), 6), "1234\r\n");

  EXPECT_EQ(printer_.Word(0x05), 0x1234);
  EXPECT_EQ(printer_.Connections(), 2u);
  EXPECT_EQ(printer_.Received(), write + protocol::RegisterReadCmd("05"));
  const std::vector<CommandKind> expected = {CommandKind::kRegisterWrite, CommandKind::kLinkTest,
                                             CommandKind::kRegisterRead};
  EXPECT_EQ(Kinds(printer_.Commands()), expected);
}

TEST_F(VirtualPrinterTcpTest, ServesOneConnectionAtATimeWithTheNextWaiting) {
  const auto first = Connect();
  EXPECT_EQ(Ask(*first, protocol::LinkTestCmd(), 1), "Y");

  // The system completes the second connection, but the printer neither
  // reads it nor answers on it while the first is up.
  const auto second = Connect();
  ASSERT_EQ(second->Write(protocol::VersionCmd()), 2u);
  EXPECT_EQ(second->ReadFor(kQuietSpell), "");
  EXPECT_EQ(second->Ended(), LoopbackClient::End::kOpen);
  EXPECT_EQ(printer_.Connections(), 1u);
  EXPECT_EQ(Ask(*first, protocol::LinkTestCmd(), 1), "Y");  // the first is still served
  EXPECT_EQ(printer_.Received(), protocol::LinkTestCmd() + protocol::LinkTestCmd());

  first->Close();
  const std::string version = kProfile.versionText;
  EXPECT_EQ(second->ReadUntil(version.size(), kPatience), version);
  EXPECT_EQ(printer_.Connections(), 2u);
}

// What the tool had sent before the count began, the count, what it sends
// after, and what the printer must have taken of that.
struct DropCase {
  const char* name;
  std::string before;
  std::uint64_t count;
  std::string sent;
  std::string taken;
};

void PrintTo(const DropCase& c, std::ostream* out) {
  *out << c.name;
}

class VirtualPrinterTcpDrop : public VirtualPrinterTcpTest,
                              public ::testing::WithParamInterface<DropCase> {};

std::string Pattern(std::size_t length) {
  std::string bytes;
  for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>('a' + i % 23);
  return bytes;
}

TEST_P(VirtualPrinterTcpDrop, TakesExactlyTheBytesThenResetsAndServesTheNext) {
  const DropCase& c = GetParam();
  const auto client = Connect();
  if (!c.before.empty()) {
    EXPECT_EQ(Ask(*client, c.before, 1), "Y");
  }
  printer_.SetDropAfter(c.count);
  client->Write(c.sent);  // may fail part way once the reset is in
  // Nothing is answered: an answer to the last bytes taken goes with the
  // connection.
  EXPECT_EQ(client->ReadFor(kPatience), "");
  EXPECT_EQ(client->Ended(), LoopbackClient::End::kReset);
  EXPECT_EQ(printer_.Received(), c.before + c.taken);
  EXPECT_FALSE(printer_.HungUp());

  // Once only: the next connection is served, and not dropped.
  const auto next = Connect();
  const std::string more = Pattern(20000) + protocol::LinkTestCmd();
  EXPECT_EQ(Ask(*next, more, 1), "Y");
  EXPECT_EQ(printer_.Received(), c.before + c.taken + more);
  EXPECT_EQ(next->Ended(), LoopbackClient::End::kOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, VirtualPrinterTcpDrop,
    ::testing::Values(DropCase{"InTheMiddleOfACommand", "", 5,
                               protocol::RegisterWriteCmd("05", "1234"),
                               protocol::RegisterWriteCmd("05", "1234").substr(0, 5)},
                      DropCase{"RightAfterAQuery", "", 2,
                               protocol::LinkTestCmd() + protocol::LinkTestCmd(),
                               protocol::LinkTestCmd()},
                      DropCase{"CountedFromTheCallNotFromTheConnection", protocol::LinkTestCmd(), 3,
                               Pattern(10), Pattern(3)},
                      DropCase{"MoreThanOneReadTakes", "", 10000, Pattern(50000), Pattern(10000)},
                      DropCase{"ZeroDropsAtOnce", "", 0, "", ""}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST_F(VirtualPrinterTcpTest, DropSetBeforeTheToolConnectsCountsOnItsConnection) {
  printer_.SetDropAfter(4);
  const auto client = Connect();
  client->Write(Pattern(100));
  EXPECT_EQ(client->WaitForEnd(kPatience), LoopbackClient::End::kReset);
  EXPECT_EQ(printer_.Received(), Pattern(4));
}

TEST_F(VirtualPrinterTcpTest, CancelledDropLeavesTheConnectionUp) {
  printer_.SetDropAfter(4);
  printer_.CancelDrop();
  const auto client = Connect();
  EXPECT_EQ(Ask(*client, Pattern(100) + protocol::LinkTestCmd(), 1), "Y");
  EXPECT_EQ(client->Ended(), LoopbackClient::End::kOpen);
}

TEST_F(VirtualPrinterTcpTest, AnswersStillQueuedGoWithTheirConnection) {
  printer_.SetReplyDelay(kQuietSpell);
  {
    const auto first = Connect();
    ASSERT_EQ(first->Write(protocol::LinkTestCmd()), 2u);
    ASSERT_TRUE(printer_.WaitForCommands(1, kPatience));
  }  // closed before the answer was due
  const auto second = Connect();
  ASSERT_TRUE(printer_.WaitForConnections(2, kPatience));
  EXPECT_EQ(second->ReadFor(kQuietSpell * 2), "");  // not the first one's "Y"
  printer_.SetReplyDelay(0ms);
  EXPECT_EQ(Ask(*second, protocol::LinkTestCmd(), 1), "Y");
}

TEST_F(VirtualPrinterTcpTest, ToolResettingTheConnectionInTheMiddleOfAStreamLeavesItServing) {
  printer_.StartStream(0);  // as fast as the connection takes it
  {
    const auto first = Connect();
    ASSERT_EQ(first->ReadUntil(1000, kPatience).size(), 1000u);
    first->Reset();
  }
  // The stream goes on where it was, on the next connection.
  const auto second = Connect();
  EXPECT_EQ(second->ReadUntil(1000, kPatience).size(), 1000u);
  printer_.StopStream();
  EXPECT_EQ(printer_.Connections(), 2u);
  EXPECT_FALSE(printer_.HungUp());
}

TEST_F(VirtualPrinterTcpTest, ChunkedAnswerArrivesWholeInSpacedPieces) {
  printer_.SetReplyChunks(4, 30ms);
  const auto client = Connect();
  const std::string version = kProfile.versionText;
  EXPECT_EQ(Ask(*client, protocol::VersionCmd(), version.size()), version);
  const std::vector<LineChunk> sent = printer_.Sent();
  ASSERT_EQ(sent.size(), (version.size() + 3) / 4);
  for (const LineChunk& chunk : sent) EXPECT_LE(chunk.bytes.size(), 4u);
}

TEST_F(VirtualPrinterTcpTest, StoppedReaderLeavesTheBytesWaitingUntilItReadsAgain) {
  printer_.SetReading(false);
  const auto client = Connect();
  ASSERT_EQ(client->Write(Pattern(1000)), 1000u);
  EXPECT_FALSE(printer_.WaitForReceived(1, kQuietSpell));
  printer_.SetReading(true);
  ASSERT_TRUE(printer_.WaitForReceived(1000, kPatience));
  EXPECT_EQ(printer_.Received(), Pattern(1000));
}

TEST_F(VirtualPrinterTcpTest, SendNowReachesTheConnectionUp) {
  const auto client = Connect();
  ASSERT_TRUE(printer_.WaitForConnections(1, kPatience));
  ASSERT_TRUE(printer_.SendXoff());
  EXPECT_EQ(client->ReadUntil(1, kPatience), "\x13");
}

TEST_F(VirtualPrinterTcpTest, SendNowWithNoConnectionUpGoesToTheNext) {
  std::future<bool> sent =
      std::async(std::launch::async, [this] { return printer_.SendNow("hi"); });
  const auto client = Connect();
  EXPECT_EQ(client->ReadUntil(2, kPatience), "hi");
  EXPECT_TRUE(sent.get());
}

TEST_F(VirtualPrinterTcpTest, HangUpEndsTheConnectionInOrderAndRefusesNewOnes) {
  const auto client = Connect();
  EXPECT_EQ(Ask(*client, protocol::LinkTestCmd(), 1), "Y");
  printer_.HangUp();
  EXPECT_TRUE(printer_.HungUp());
  EXPECT_EQ(client->WaitForEnd(kPatience), LoopbackClient::End::kClosed);
  EXPECT_FALSE(printer_.SendXoff());

  const LoopbackClient late("127.0.0.1", printer_.TcpPort());
  EXPECT_FALSE(late.Valid());
  EXPECT_EQ(late.ConnectError(), ECONNREFUSED) << std::strerror(late.ConnectError());
}

TEST(VirtualPrinterTcpLifetime, StopsPromptlyWithAConnectionUpAndAnotherWaiting) {
  auto printer = std::make_unique<VirtualPrinter>(TcpListen{});
  ASSERT_TRUE(printer->Running()) << printer->Error();
  LoopbackClient first("127.0.0.1", printer->TcpPort());
  ASSERT_TRUE(first.Valid());
  printer->SetReplyDelay(60s);  // an answer still queued
  ASSERT_EQ(first.Write(protocol::LinkTestCmd()), 2u);
  ASSERT_TRUE(printer->WaitForCommands(1, kPatience));
  LoopbackClient second("127.0.0.1", printer->TcpPort());
  ASSERT_TRUE(second.Valid());
  printer.reset();  // must return with both connections open at the far end
  EXPECT_NE(first.WaitForEnd(kPatience), LoopbackClient::End::kOpen);
  EXPECT_NE(second.WaitForEnd(kPatience), LoopbackClient::End::kOpen);
}

struct AddressCase {
  const char* name;
  std::string listen;   // as given to the printer
  std::string connect;  // as the client connects
  std::string url;      // DevicePath() without the port
  bool ipv6;
};

void PrintTo(const AddressCase& c, std::ostream* out) {
  *out << c.name;
}

class VirtualPrinterTcpAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(VirtualPrinterTcpAddress, ListensOnTheAddressItIsGiven) {
  const AddressCase& c = GetParam();
  if (c.ipv6 && !HaveIpv6Loopback()) {
    GTEST_SKIP() << "this machine has no IPv6 loopback address (::1) to listen on";
  }
  VirtualPrinter printer(TcpListen{c.listen, 0});
  ASSERT_TRUE(printer.Running()) << printer.Error();
  EXPECT_EQ(printer.DevicePath(), c.url + std::to_string(printer.TcpPort()));
  LoopbackClient client(c.connect, printer.TcpPort());
  ASSERT_TRUE(client.Valid()) << std::strerror(client.ConnectError());
  EXPECT_EQ(Ask(client, protocol::LinkTestCmd(), 1), "Y");
}

INSTANTIATE_TEST_SUITE_P(
    Loopback, VirtualPrinterTcpAddress,
    ::testing::Values(AddressCase{"Ipv4", "127.0.0.1", "127.0.0.1", "tcp://127.0.0.1:", false},
                      AddressCase{"Ipv6", "::1", "::1", "tcp://[::1]:", true},
                      AddressCase{"Ipv6InBrackets", "[::1]", "::1", "tcp://[::1]:", true}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST(VirtualPrinterTcpSetup, RefusesWhatItCannotListenOnAndSaysWhy) {
  struct Case {
    std::string address;
    std::string says;
  };
  const Case cases[] = {
      {"localhost", "'localhost' is no IPv4 or IPv6 address"},  // no name is looked up
      {"1.2.3.4.5", "'1.2.3.4.5' is no IPv4 or IPv6 address"},
      {"::g", "'::g' is no IPv4 or IPv6 address"},
      {"[::1", "'[::1' is no IPv4 or IPv6 address"},
  };
  for (const Case& c : cases) {
    VirtualPrinter printer(TcpListen{c.address, 0});
    EXPECT_FALSE(printer.Running()) << c.address;
    EXPECT_TRUE(printer.Error().starts_with(c.says)) << printer.Error();
    EXPECT_EQ(printer.DevicePath(), "") << c.address;
    EXPECT_EQ(printer.TcpPort(), 0) << c.address;
  }
}

TEST(VirtualPrinterTcpSetup, RefusesAPortAnotherPrinterListensOn) {
  VirtualPrinter first(TcpListen{});
  ASSERT_TRUE(first.Running()) << first.Error();
  VirtualPrinter second(TcpListen{"127.0.0.1", first.TcpPort()});
  EXPECT_FALSE(second.Running());
  EXPECT_NE(second.Error().find(std::strerror(EADDRINUSE)), std::string::npos) << second.Error();
}

}  // namespace
}  // namespace kestra::sim
