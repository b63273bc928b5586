// The Winsock connection to a network printer, against a listening socket
// of the test's own on the loopback address: what the program gets from the
// system when a printer answers, refuses, closes or resets the connection.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "link/network_connector.h"
#include "platform/tcp_connector.h"

namespace kestra::platform {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr auto kReturnsWellInTime = std::chrono::seconds(15);

// A listening socket on 127.0.0.1 and the one connection it accepts.
class LoopbackPrinter {
 public:
  LoopbackPrinter() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listening_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listening_, 1);
    getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~LoopbackPrinter() {
    if (accepted_ != INVALID_SOCKET) closesocket(accepted_);
    if (listening_ != INVALID_SOCKET) closesocket(listening_);
    WSACleanup();
  }
  std::uint16_t Port() const { return port_; }
  void Accept() { accepted_ = accept(listening_, nullptr, nullptr); }
  void Send(const std::string& bytes) {
    send(accepted_, bytes.data(), static_cast<int>(bytes.size()), 0);
  }
  std::string Receive(std::size_t count) {
    std::string got;
    char buffer[256];
    while (got.size() < count) {
      const int n = recv(accepted_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  // An orderly close, or a reset (as from a printer that lost power and
  // came back, or dropped the connection).
  void Close(bool reset) {
    if (reset) {
      const linger abortive{1, 0};
      setsockopt(accepted_, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abortive),
                 sizeof abortive);
    }
    closesocket(accepted_);
    accepted_ = INVALID_SOCKET;
  }
  void StopListening() {
    closesocket(listening_);
    listening_ = INVALID_SOCKET;
  }

 private:
  SOCKET listening_ = INVALID_SOCKET;
  SOCKET accepted_ = INVALID_SOCKET;
  std::uint16_t port_ = 0;
};

std::unique_ptr<link::SerialDevice> ConnectTo(LoopbackPrinter& printer) {
  auto connected = TcpConnector().Connect({"127.0.0.1", printer.Port()}, 3000);
  if (!connected) {
    ADD_FAILURE() << connected.error().reason;
    return nullptr;
  }
  printer.Accept();
  return std::move(*connected);
}

TEST(Win32TcpConnector, CarriesBytesBothWays) {
  LoopbackPrinter printer;
  const auto device = ConnectTo(printer);
  ASSERT_NE(device, nullptr);
  // A wait that runs out on a quiet printer loses nothing.
  EXPECT_FALSE(device->WaitReadable(60));
  EXPECT_FALSE(device->Vanished());
  EXPECT_EQ(device->Write("\x02k", 2), 2);
  EXPECT_EQ(printer.Receive(2), "\x02k");
  printer.Send("Y");
  ASSERT_TRUE(device->WaitReadable(5000));
  EXPECT_EQ(device->InQueue(), 1);
  char reply[8] = {};
  EXPECT_EQ(device->Read(reply, sizeof reply), 1);
  EXPECT_EQ(reply[0], 'Y');
  EXPECT_EQ(device->OutQueue(), 0);
  EXPECT_FALSE(device->Vanished());
  EXPECT_TRUE(device->Close());
}

TEST(Win32TcpConnector, APrinterClosingOrResettingTheConnectionIsGone) {
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "closed");
    LoopbackPrinter printer;
    const auto device = ConnectTo(printer);
    ASSERT_NE(device, nullptr);
    printer.Close(reset);
    // The receive worker only waits and reads: the end shows there.
    const SteadyClock::time_point deadline = SteadyClock::now() + kReturnsWellInTime;
    char buffer[16];
    while (!device->Vanished() && SteadyClock::now() < deadline) {
      if (device->WaitReadable(100)) device->Read(buffer, sizeof buffer);
    }
    EXPECT_TRUE(device->Vanished());
    EXPECT_FALSE(device->LastError().empty());
    EXPECT_LT(device->Write("A", 1) + device->Write("A", 1), 2) << "writes go nowhere";
  }
}

TEST(Win32TcpConnector, AClosePutsAnEndToAWaitingRead) {
  LoopbackPrinter printer;
  const std::shared_ptr<link::SerialDevice> device = ConnectTo(printer);
  ASSERT_NE(device, nullptr);
  const SteadyClock::time_point start = SteadyClock::now();
  std::thread reader([device] { EXPECT_FALSE(device->WaitReadable(60000)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(device->Close());
  reader.join();
  EXPECT_LT(SteadyClock::now() - start, kReturnsWellInTime);
}

TEST(Win32TcpConnector, ARefusedConnectSaysSo) {
  LoopbackPrinter printer;
  const std::uint16_t port = printer.Port();
  printer.StopListening();
  const auto connected = TcpConnector().Connect({"127.0.0.1", port}, 3000);
  ASSERT_FALSE(connected);
  EXPECT_EQ(connected.error().kind, link::ConnectFailureKind::kRefused) << connected.error().reason;
}

}  // namespace
}  // namespace kestra::platform
