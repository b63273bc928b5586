// A serial port whose device went away and came back, opened again through
// the reconnect core: the same port with the same line settings and the link
// test, and nothing while the device is still gone. The printer is the
// virtual one on a real pseudo-terminal; "pulled out" is either the adapter
// that can be unplugged (every call fails with ENODEV, opening too) or the
// printer's line hanging up for good while a new printer appears behind the
// same path, as a /dev/serial/by-id link does when an adapter is plugged
// back in and gets another ttyUSB number.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "link/link.h"
#include "link/link_check.h"
#include "link/port_open.h"
#include "link/reconnect.h"
#include "protocol/commands.h"
#include "sim/virtual_printer.h"
#include "support/temp_folder.h"
#include "support/unpluggable_serial.h"

namespace kestra::link {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr auto kReturnsWellInTime = 15s;

// The dialog's positions for 115200 baud, 8 data bits, 2 stop bits, even
// parity, software flow: none of them the defaults, so a reopen that forgot
// them shows.
constexpr SerialListPositions kUncommonLine{7, 1, 1, 2, 1};

class SerialReconnectTest : public ::testing::Test {
 protected:
  SerialReconnectTest() {
    std::filesystem::create_symlink(first_->DevicePath(), portPath_);
    ::setenv("KESTRA_COM1", portPath_.c_str(), 1);
  }
  ~SerialReconnectTest() override { ::unsetenv("KESTRA_COM1"); }

  static LinkBackends Backends(SerialDeviceOpener& serial) {
    LinkBackends backends = InstalledLinkBackends();
    backends.serial = &serial;
    return backends;
  }

  void Open() {
    const OpenResult opened = OpenSerialLink(link_, "COM1", kUncommonLine, true);
    ASSERT_TRUE(opened) << static_cast<int>(opened.error().kind) << " " << opened.error().reason;
  }

  // Writes until the link notices its device is gone (a hung-up line is
  // seen at the first call after it).
  void WriteUntilLost() {
    const SteadyClock::time_point deadline = SteadyClock::now() + kReturnsWellInTime;
    while (!link_.DeviceLost() && SteadyClock::now() < deadline) WriteData(link_, "A", 1, 1000);
    ASSERT_TRUE(link_.DeviceLost());
  }

  // The version query, as the window's menu item sends it, answered by printer.
  void ExpectVersionQueryWorks(sim::VirtualPrinter& printer) {
    const std::string query = protocol::VersionCmd();
    ASSERT_TRUE(WriteData(link_, query.data(), static_cast<std::int32_t>(query.size()), 2000));
    const std::string version = printer.Profile().versionText;
    std::string reply;
    const SteadyClock::time_point deadline = SteadyClock::now() + kReturnsWellInTime;
    while (reply.size() < version.size() && SteadyClock::now() < deadline) {
      if (WaitForData(link_, 200)) reply += ReadData(link_).text;
    }
    EXPECT_EQ(reply.substr(0, version.size()), version);
  }

  test::TempFolder folder_;
  std::string portPath_ = (folder_.path() / "printer").string();
  std::unique_ptr<sim::VirtualPrinter> first_ = std::make_unique<sim::VirtualPrinter>();
  test::UnpluggableSerialOpener serial_{*InstalledLinkBackends().serial};
  Link link_{Backends(serial_)};
};

TEST_F(SerialReconnectTest, TheTargetKeepsThePortItsLineSettingsAndTheLinkTest) {
  Open();
  const ReopenTarget target = CaptureReopenTarget(link_);
  EXPECT_EQ(target.kind, kPortSerial);
  EXPECT_EQ(target.serialName, "COM1");
  EXPECT_EQ(target.line.baud, kUncommonLine.baud);
  EXPECT_EQ(target.line.dataBits, kUncommonLine.dataBits);
  EXPECT_EQ(target.line.stopBits, kUncommonLine.stopBits);
  EXPECT_EQ(target.line.parity, kUncommonLine.parity);
  EXPECT_EQ(target.line.flow, kUncommonLine.flow);
  EXPECT_TRUE(target.linkTest);

  ASSERT_TRUE(OpenSerialLink(link_, "COM1", {}, false));
  EXPECT_FALSE(CaptureReopenTarget(link_).linkTest) << "an open without the link test";
}

TEST_F(SerialReconnectTest, AnAdapterPulledOutIsNotReopenedUntilItIsBackThenWithTheLinkTest) {
  Open();
  serial_.SetUnplugged(true);
  WriteUntilLost();
  const ReopenTarget target = CaptureReopenTarget(link_);
  CloseCurrentLink(link_);

  // Still out: every try leaves the link closed, however often it is made.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(TryReopen(link_, target));
    EXPECT_FALSE(link_.IsOpen());
  }

  serial_.SetUnplugged(false);
  first_->ClearReceived();
  ASSERT_TRUE(TryReopen(link_, target));
  EXPECT_TRUE(link_.IsOpen());
  EXPECT_FALSE(link_.DeviceLost());
  EXPECT_EQ(link_.Status().serialPortName, "COM1");
  ASSERT_TRUE(first_->WaitForReceived(LinkTestCmd().size(), kReturnsWellInTime));
  EXPECT_EQ(first_->Received(), LinkTestCmd()) << "the reopen did not run the link test";
  first_->ClearReceived();
  ExpectVersionQueryWorks(*first_);
}

TEST_F(SerialReconnectTest, APrinterBackBehindTheSamePathIsReopenedAndAnswers) {
  Open();
  first_->HangUp();
  WriteUntilLost();
  const ReopenTarget target = CaptureReopenTarget(link_);
  CloseCurrentLink(link_);
  first_.reset();
  std::filesystem::remove(portPath_);
  EXPECT_FALSE(PortMayBeBack(target, link_.Backends()));
  EXPECT_FALSE(TryReopen(link_, target)) << "nothing is behind the path yet";

  // The adapter is back: the same path leads to its new device node.
  sim::VirtualPrinter back;
  std::filesystem::create_symlink(back.DevicePath(), portPath_);
  EXPECT_TRUE(PortMayBeBack(target, link_.Backends()));
  ASSERT_TRUE(TryReopen(link_, target));
  EXPECT_TRUE(link_.IsOpen());
  ASSERT_TRUE(back.WaitForReceived(LinkTestCmd().size(), kReturnsWellInTime));
  back.ClearReceived();
  ExpectVersionQueryWorks(back);
}

TEST_F(SerialReconnectTest, APrinterBackButSilentIsNotTakenForConnected) {
  Open();
  serial_.SetUnplugged(true);
  WriteUntilLost();
  const ReopenTarget target = CaptureReopenTarget(link_);
  CloseCurrentLink(link_);
  first_->SetSilent(true);
  serial_.SetUnplugged(false);
  EXPECT_FALSE(TryReopen(link_, target)) << "the link test went unanswered";
  EXPECT_FALSE(link_.IsOpen());
  first_->SetSilent(false);
  EXPECT_TRUE(TryReopen(link_, target));
}

TEST_F(SerialReconnectTest, AWriteCutOffSaysHowManyOfItsBytesWent) {
  Open();
  const std::string byte = "Z";
  ASSERT_TRUE(WriteData(link_, byte.data(), 1, 1000));
  EXPECT_EQ(BytesTheLastWriteTook(link_, 1), 1);
  serial_.SetUnplugged(true);
  EXPECT_FALSE(WriteData(link_, byte.data(), 1, 1000));
  EXPECT_EQ(BytesTheLastWriteTook(link_, 1), 0);
}

}  // namespace
}  // namespace kestra::link
