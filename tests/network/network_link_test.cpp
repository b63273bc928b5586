// A network printer through the tool's own link: the virtual printer served
// over TCP on the loopback address, opened as the port dialog and kestra-cli
// open it, with the link test, downloads and the ways a connection fails.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "link/file_download.h"
#include "link/link.h"
#include "link/link_check.h"
#include "link/link_io.h"
#include "link/link_state.h"
#include "link/port_open.h"
#include "link/unique_fd.h"
#include "protocol/commands.h"
#include "sim/virtual_printer.h"
#include "support/loopback_client.h"
#include "support/temp_folder.h"

namespace kestra::link {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Far above what any case needs on a loaded machine: a call that never
// returns shows as a failure, not a hung test.
constexpr auto kReturnsWellInTime = 15s;

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

class NetworkLinkTest : public ::testing::Test {
 protected:
  NetworkAddress Printer() const { return {"127.0.0.1", printer_.TcpPort()}; }

  void Open(bool linkTest = true) {
    ASSERT_TRUE(printer_.Running()) << printer_.Error();
    const OpenResult opened = OpenNetworkLink(link_, Printer(), linkTest);
    ASSERT_TRUE(opened) << static_cast<int>(opened.error().kind) << " " << opened.error().reason;
  }

  bool Write(const std::string& bytes) {
    return WriteData(link_, bytes.data(), static_cast<std::int32_t>(bytes.size()), 2000);
  }

  // Waits on the connection as the exchanges do, and reads what came.
  std::string ReadReply(std::size_t length) {
    std::string reply;
    const SteadyClock::time_point deadline = SteadyClock::now() + kReturnsWellInTime;
    while (reply.size() < length && SteadyClock::now() < deadline) {
      if (WaitForData(link_, 200)) reply += ReadData(link_).text;
    }
    return reply;
  }

  sim::VirtualPrinter printer_{sim::TcpListen{"127.0.0.1", 0}};
  Link link_;
};

TEST_F(NetworkLinkTest, OpensWithTheLinkTestAndAnswersAVersionQuery) {
  Open();
  const LinkStatus status = link_.Status();
  EXPECT_EQ(status.kind, kPortNetwork);
  EXPECT_TRUE(status.open);
  EXPECT_EQ(status.linkName, "127.0.0.1:" + std::to_string(printer_.TcpPort()));
  EXPECT_EQ(status.networkHost, "127.0.0.1");
  EXPECT_EQ(status.networkPort, printer_.TcpPort());
  ASSERT_TRUE(printer_.WaitForReceived(LinkTestCmd().size(), kReturnsWellInTime));
  EXPECT_EQ(printer_.Received(), LinkTestCmd());

  ASSERT_TRUE(Write(protocol::VersionCmd()));
  const std::string version = printer_.Profile().versionText;
  EXPECT_EQ(ReadReply(version.size()).substr(0, version.size()), version);
}

TEST_F(NetworkLinkTest, ASilentPrinterFailsTheLinkTestAndLeavesNothingOpen) {
  printer_.SetSilent(true);
  const OpenResult opened = OpenNetworkLink(link_, Printer(), true);
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().kind, OpenFailureKind::kNotConnected);
  EXPECT_FALSE(link_.IsOpen());
  EXPECT_FALSE(Write("A"));
  // The connection was given back: the printer takes the next one.
  printer_.SetSilent(false);
  Open();
}

TEST_F(NetworkLinkTest, ADownloadArrivesByteForByteAndLeavesTheLinkOpen) {
  Open(false);
  test::TempFolder folder;
  const std::string path = (folder.path() / "font.bin").string();
  const std::string content = Pattern(kLargeFileBytes + 54321);
  std::ofstream(path, std::ios::binary) << content;

  const DownloadResult result = DownloadFile(path, RealLinkIo(link_), {});
  EXPECT_EQ(result.outcome, DownloadOutcome::kDoneLinkOpen);
  EXPECT_EQ(result.bytesSent, content.size());
  ASSERT_TRUE(printer_.WaitForReceived(content.size(), kReturnsWellInTime));
  EXPECT_TRUE(printer_.Received() == content) << "the printer got other bytes than the file's";
  EXPECT_TRUE(link_.IsOpen());
}

TEST_F(NetworkLinkTest, APrinterDroppingTheConnectionMidDownloadIsALostPort) {
  Open(false);
  test::TempFolder folder;
  const std::string path = (folder.path() / "firmware.bin").string();
  std::ofstream(path, std::ios::binary) << Pattern(kLargeFileBytes * 3);
  printer_.SetDropAfter(50000);

  const SteadyClock::time_point start = SteadyClock::now();
  const DownloadResult result = DownloadFile(path, RealLinkIo(link_), {});
  EXPECT_LT(SteadyClock::now() - start, kReturnsWellInTime);
  EXPECT_EQ(result.outcome, DownloadOutcome::kWriteFailed);
  EXPECT_LT(result.bytesSent, kLargeFileBytes * 3);
  EXPECT_TRUE(link_.DeviceLost());
  EXPECT_FALSE(link_.DeviceLossReason().empty());
  // A lost link refuses everything until it is opened again.
  EXPECT_FALSE(Write("A"));
  Open(false);
  EXPECT_FALSE(link_.DeviceLost());
  EXPECT_TRUE(Write("A"));
}

TEST_F(NetworkLinkTest, APrinterClosingAnIdleConnectionIsSeenByTheWaitingReader) {
  Open(false);
  printer_.HangUp();
  // The receive worker only waits while nothing is sent: the close shows there.
  const SteadyClock::time_point deadline = SteadyClock::now() + kReturnsWellInTime;
  while (!link_.DeviceLost() && SteadyClock::now() < deadline) WaitForData(link_, 100);
  EXPECT_TRUE(link_.DeviceLost());
  EXPECT_EQ(link_.DeviceLossReason(), "the printer closed the connection");
}

TEST(NetworkLinkOverIpv6, ReachesAPrinterOnTheIpv6LoopbackAddress) {
  sim::VirtualPrinter printer(sim::TcpListen{"::1", 0});
  if (!printer.Running()) GTEST_SKIP() << "no IPv6 loopback here: " << printer.Error();
  Link printerLink;
  const OpenResult opened = OpenNetworkLink(printerLink, {"::1", printer.TcpPort()}, true);
  ASSERT_TRUE(opened) << opened.error().reason;
  EXPECT_EQ(printerLink.Status().linkName, "[::1]:" + std::to_string(printer.TcpPort()));
}

// Each way a printer stays out of reach ends within the connect limit with
// its own kind, and leaves no link.
TEST(NetworkOpenFailures, EachEndsWithinItsLimitWithItsOwnReason) {
  // A listening socket whose backlog is full: further connects get no
  // answer at all, as from a printer switched off.
  UniqueFd full(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(full.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(full.get(), 0), 0);
  ASSERT_EQ(::getsockname(full.get(), reinterpret_cast<sockaddr*>(&address), &length), 0);
  std::vector<UniqueFd> fillers;
  for (int i = 0; i < 4; ++i) {
    fillers.emplace_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
    ::connect(fillers.back().get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
  }

  const struct {
    NetworkAddress address;
    OpenFailureKind kind;
  } cases[] = {
      {{"127.0.0.1", test::RefusingLoopbackPort()}, OpenFailureKind::kNetworkRefused},
      {{"127.0.0.1", ntohs(address.sin_port)}, OpenFailureKind::kNetworkTimedOut},
      {{"kestra-no-such-printer.invalid", 9100}, OpenFailureKind::kNetworkUnresolved},
  };
  constexpr std::uint32_t kLimitMs = 500;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address.host + ":" + std::to_string(c.address.port));
    Link printerLink;
    const SteadyClock::time_point start = SteadyClock::now();
    const OpenResult opened = OpenNetworkLink(printerLink, c.address, true, kLimitMs);
    EXPECT_LT(SteadyClock::now() - start, kReturnsWellInTime);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, c.kind) << opened.error().reason;
    EXPECT_FALSE(opened.error().reason.empty());
    EXPECT_FALSE(printerLink.IsOpen());
    EXPECT_EQ(printerLink.Record().ComHandle.load(), nullptr);
  }
}

}  // namespace
}  // namespace kestra::link
