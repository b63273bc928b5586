// Opening and closing the serial port over a real pseudo-terminal: the line
// settings the kernel ends up holding, exclusive use, and the failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "link/link_state.h"
#include "link/serial_channel.h"
#include "link/serial_device.h"
#include "support/own_link.h"
#include "support/pty_peer.h"
#include "support/unprivileged.h"

namespace kestra::link {
namespace {

using test::PtyPeer;

constexpr std::int32_t kFlowSoftware = 0;
constexpr std::int32_t kFlowHardware = 1;
constexpr std::int32_t kFlowNone = 2;

class SerialChannelTest : public ::testing::Test, protected test::OwnLink {
 protected:
  bool Open(std::int32_t baud = 19200, std::int32_t flow = kFlowHardware, std::int32_t stopBits = 1,
            std::uint8_t dataBits = 8, std::uint8_t parity = 0) {
    return OpenSerial(PrinterLink(), peer.path(), baud, dataBits, stopBits, flow, parity);
  }

  PtyPeer peer;
};

TEST_F(SerialChannelTest, LineSettingsReadBackFromTheDevice) {
  struct Case {
    std::int32_t baud;
    std::int32_t stopBits;
    std::int32_t flow;
    bool twoStopBits;
    bool softwareFlow;
    bool hardwareFlow;
  };
  const Case cases[] = {
      {19200, 1, kFlowHardware, false, false, true},
      {56000, 1, kFlowSoftware, false, true, false},  // no termios constant: termios2
      {2400, 2, kFlowNone, true, false, false},
      {9600, 0, kFlowSoftware, true, true, false},  // anything but 1 gives two stop bits
      {115200, 1, 7, false, false, false},          // any other flow value: none
      {57600, 2, kFlowHardware, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.baud << " baud, stop " << c.stopBits << ", flow " << c.flow);
    ASSERT_TRUE(Open(c.baud, c.flow, c.stopBits)) << PrinterLink().LastSerialError();
    EXPECT_EQ(peer.SlaveBaud(), c.baud);
    const termios t = peer.SlaveSettings();
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStopBits);
    EXPECT_EQ((t.c_iflag & IXON) != 0, c.softwareFlow);
    EXPECT_EQ((t.c_iflag & IXOFF) != 0, c.softwareFlow);
    EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.hardwareFlow);
    if (c.softwareFlow) {
      EXPECT_EQ(t.c_cc[VSTART], 0x11);
      EXPECT_EQ(t.c_cc[VSTOP], 0x13);
    }
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    EXPECT_TRUE(CloseSerial(PrinterLink()));
    LinkState().ComHandle.store(nullptr);
  }
}

// A pseudo-terminal always reports eight data bits and no parity; the
// framing itself is covered by the termios tests. Here: the open succeeds.
TEST_F(SerialChannelTest, SevenBitsAndParityAreAcceptedOnAPseudoTerminal) {
  for (std::uint8_t parity : {0, 1, 2}) {
    EXPECT_TRUE(Open(19200, kFlowHardware, 1, 7, parity)) << PrinterLink().LastSerialError();
  }
  EXPECT_TRUE(CloseSerial(PrinterLink()));
}

TEST_F(SerialChannelTest, FramingNoPortCanDoFailsAndClosesThePort) {
  const int descriptors = test::OpenDescriptorCount();
  EXPECT_FALSE(Open(19200, kFlowHardware, 1, 9, 0));
  EXPECT_EQ(PrinterLink().LastSerialError(), "Invalid argument");
  EXPECT_FALSE(Open(19200, kFlowHardware, 1, 8, 4));
  EXPECT_FALSE(LinkState().ComHandle.load());
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
  EXPECT_TRUE(Open());  // and the port is free again
}

TEST_F(SerialChannelTest, SecondOpenOfAnOpenPortFails) {
  ASSERT_TRUE(Open());
  std::string error;
  const auto second = PrinterLink().Backends().serial->Open(peer.path(), error);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(error, "Device or resource busy");
  // And for another program that only locks: the lock is held.
  const int other = open(peer.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (other >= 0) {  // root may open past TIOCEXCL
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
  }
}

TEST_F(SerialChannelTest, PortHeldByAnotherProgramIsRefusedWithTheReason) {
  const int other = open(peer.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  const int descriptors = test::OpenDescriptorCount();
  EXPECT_FALSE(Open());
  EXPECT_EQ(PrinterLink().LastSerialError(), "Device or resource busy");
  EXPECT_FALSE(LinkState().ComHandle.load());
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
  close(other);
  EXPECT_TRUE(Open());
}

TEST_F(SerialChannelTest, CloseReleasesThePortAndRestoresItsSettings) {
  const termios before = peer.SlaveSettings();
  ASSERT_TRUE(Open(56000, kFlowSoftware));
  ASSERT_TRUE(CloseSerial(PrinterLink()));
  const termios after = peer.SlaveSettings();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));

  // Closed, the port takes no more traffic and a second close is refused.
  EXPECT_FALSE(WriteData(PrinterLink(), "x", 1, 200));
  EXPECT_FALSE(CloseSerial(PrinterLink()));

  const int other = open(peer.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(other, 0) << "TIOCEXCL was not released";
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  close(other);
}

// Bytes a write handed over stay on their way when the port is closed right
// after it: the end of a download must not be cut off by the close.
TEST_F(SerialChannelTest, ClosingRightAfterAWriteLosesNothingTheWriteTook) {
  std::string bytes(2000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(Open(115200, kFlowNone));
    ASSERT_TRUE(
        WriteData(PrinterLink(), bytes.data(), static_cast<std::int32_t>(bytes.size()), 5000));
    ASSERT_TRUE(CloseSerial(PrinterLink()));
    LinkState().ComHandle.store(nullptr);
    EXPECT_EQ(peer.ReceiveExactly(bytes.size(), 2000), bytes);
  }
}

TEST_F(SerialChannelTest, ReopeningClosesTheOldPortFirstEvenWhenTheNewOpenFails) {
  ASSERT_TRUE(Open());
  const auto old = LinkState().ComHandle.load();
  EXPECT_FALSE(OpenSerial(PrinterLink(), "/dev/kestra-no-such-port", 19200, 8, 1, 1, 0));
  EXPECT_FALSE(LinkState().ComHandle.load());
  EXPECT_FALSE(old->Close()) << "the old port was still open";
  EXPECT_TRUE(Open());  // nothing holds the device any more
}

TEST_F(SerialChannelTest, BothQueuesAreEmptyRightAfterOpen) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(peer.Send("stale bytes from before"));
  // Wait until the kernel has them queued on our side.
  for (int i = 0; i < 200 && peer.SlaveInQueue() == 0; ++i) usleep(5000);
  ASSERT_GT(LinkState().ComHandle.load()->InQueue(), 0);
  ASSERT_TRUE(Open());
  const auto port = LinkState().ComHandle.load();
  EXPECT_EQ(port->InQueue(), 0);
  EXPECT_EQ(port->OutQueue(), 0);
}

TEST_F(SerialChannelTest, FailuresKeepTheReasonAndLeakNothing) {
  struct Case {
    std::string name;
    const char* reason;
  };
  const Case cases[] = {
      {"/dev/kestra-no-such-port", "No such file or directory"},
      {"/dev/null", "Inappropriate ioctl for device"},  // not a terminal
      {"LPT1", "not a serial port name: LPT1"},
      {"COM0", "not a serial port name: COM0"},
  };
  const int descriptors = test::OpenDescriptorCount();
  for (const Case& c : cases) {
    EXPECT_FALSE(OpenSerial(PrinterLink(), c.name, 19200, 8, 1, 1, 0)) << c.name;
    EXPECT_EQ(PrinterLink().LastSerialError(), c.reason) << c.name;
    EXPECT_FALSE(LinkState().ComHandle.load());
  }
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
}

// Root opens any node, so the refusal is met by a child with the rights of an
// ordinary user. The system's reason comes first, then whose the node is and
// what would let the user open it.
TEST_F(SerialChannelTest, PermissionDeniedKeepsTheReason) {
  const std::string node = peer.path();
  ASSERT_EQ(chmod(node.c_str(), 0), 0);
  const test::UnprivilegedRun run = test::RunUnprivileged(
      [&] {
        return OpenSerial(PrinterLink(), node, 19200, 8, 1, 1, 0) ? std::string("opened")
                                                                  : PrinterLink().LastSerialError();
      },
      {{std::filesystem::path(node).parent_path().string(), X_OK}});
  if (!run.unreachable.empty()) GTEST_SKIP() << run.unreachable;
  ASSERT_TRUE(run.ran) << run.output;
  EXPECT_TRUE(run.output.starts_with("Permission denied (" + node + " belongs to the group "))
      << run.output;
  EXPECT_TRUE(run.output.ends_with(": ask the administrator to give you read and write access to " +
                                   node + ")"))
      << run.output;
}

}  // namespace
}  // namespace kestra::link
