// A network printer that dropped its connection, connected to again through
// the reconnect core: the same host and port, the link test as before, and
// no link while the printer refuses connections. The virtual printer serves
// on the loopback address.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "link/link.h"
#include "link/link_check.h"
#include "link/port_open.h"
#include "link/reconnect.h"
#include "protocol/commands.h"
#include "sim/virtual_printer.h"

namespace kestra::link {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr auto kReturnsWellInTime = 15s;

class NetworkReconnectTest : public ::testing::Test {
 protected:
  NetworkAddress Printer() const { return {"127.0.0.1", printer_.TcpPort()}; }

  // Opens with the link test, then has the printer reset the connection and
  // writes until the link notices; returns the lost link's target.
  ReopenTarget OpenThenLose() {
    EXPECT_TRUE(OpenNetworkLink(link_, Printer(), true));
    printer_.SetDropAfter(0);
    const SteadyClock::time_point deadline = SteadyClock::now() + kReturnsWellInTime;
    while (!link_.DeviceLost() && SteadyClock::now() < deadline) WriteData(link_, "A", 1, 1000);
    EXPECT_TRUE(link_.DeviceLost());
    const ReopenTarget target = CaptureReopenTarget(link_);
    CloseCurrentLink(link_);
    return target;
  }

  sim::VirtualPrinter printer_{sim::TcpListen{"127.0.0.1", 0}};
  Link link_;
};

TEST_F(NetworkReconnectTest, ADroppedConnectionIsMadeAgainWithTheLinkTest) {
  const ReopenTarget target = OpenThenLose();
  EXPECT_EQ(target.kind, kPortNetwork);
  EXPECT_EQ(target.network, Printer());
  EXPECT_TRUE(target.linkTest);

  printer_.ClearReceived();
  ASSERT_TRUE(TryReopen(link_, target));
  EXPECT_TRUE(link_.IsOpen());
  EXPECT_FALSE(link_.DeviceLost());
  ASSERT_TRUE(printer_.WaitForReceived(LinkTestCmd().size(), kReturnsWellInTime));
  EXPECT_EQ(printer_.Received().substr(0, LinkTestCmd().size()), LinkTestCmd());

  const std::string query = protocol::VersionCmd();
  ASSERT_TRUE(WriteData(link_, query.data(), static_cast<std::int32_t>(query.size()), 2000));
  const std::string version = printer_.Profile().versionText;
  std::string reply;
  const SteadyClock::time_point deadline = SteadyClock::now() + kReturnsWellInTime;
  while (reply.size() < version.size() && SteadyClock::now() < deadline) {
    if (WaitForData(link_, 200)) reply += ReadData(link_).text;
  }
  EXPECT_EQ(reply.substr(0, version.size()), version);
}

TEST_F(NetworkReconnectTest, APrinterThatRefusesConnectionsIsNotBack) {
  const ReopenTarget target = OpenThenLose();
  // The window's look: a connection taken and let go, on a thread of its own.
  EXPECT_TRUE(LookTakesTime(target));
  EXPECT_TRUE(PortMayBeBack(target, link_.Backends())) << "the printer still takes connections";
  printer_.HangUp();
  EXPECT_FALSE(PortMayBeBack(target, link_.Backends()));
  EXPECT_FALSE(TryReopen(link_, target));
  EXPECT_FALSE(link_.IsOpen());
}

}  // namespace
}  // namespace kestra::link
