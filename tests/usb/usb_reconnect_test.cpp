// A USB printer unplugged and plugged back in, opened again through the
// reconnect core. API mode knows a printer by its vendor, product and serial
// number: it is found again at whatever index it comes back at, and another
// printer of the same model is never taken for it. Printer-class mode goes
// by the printer's number. A write cut off by the unplug says how many of
// its bytes went, so a caller can go on after them.
#include <gtest/gtest.h>

#include <string>

#include "link/link.h"
#include "link/port_open.h"
#include "link/reconnect.h"
#include "support/fake_link_backends.h"
#include "support/own_link.h"
#include "support/unpluggable_usb.h"

namespace kestra::test {
namespace {

constexpr const char* kPrinterIdentity = "1fc9:2016:KT0042";

class UsbReconnectTest : public ::testing::Test, protected OwnLink {
 protected:
  UsbReconnectTest() {
    link::LinkBackends backends = link::InstalledLinkBackends();
    fakes_.InstallInto(backends);
    backends.usbApi = &api_;
    backends.usbPrinter = &printer_;
    UseLinkBackends(backends);
    fakes_.usbApi.AddDevice(0).identity = kPrinterIdentity;
    fakes_.usbPrinter.printerCount = 1;
  }

  // Opens QZUSB-1, pulls it out in the middle of a write and closes the
  // link as the window does; returns what identifies the lost printer.
  link::ReopenTarget OpenThenLoseApiMode() {
    EXPECT_TRUE(link::OpenUsbApiLink(PrinterLink(), "QZUSB-1"));
    api_.plug.UnplugAfter(100);
    const std::string page(300, 'x');
    EXPECT_FALSE(link::WriteData(PrinterLink(), page.data(), 300, 5000));
    EXPECT_TRUE(PrinterLink().DeviceLost());
    const link::ReopenTarget target = link::CaptureReopenTarget(PrinterLink());
    link::CloseCurrentLink(PrinterLink());
    return target;
  }

  FakeLinkBackends fakes_;
  UnpluggableUsbApi api_{fakes_.usbApi};
  UnpluggableUsbPrinter printer_{fakes_.usbPrinter};
};

TEST_F(UsbReconnectTest, AnApiModePrinterIsKnownByVendorProductAndSerialNumber) {
  const link::ReopenTarget target = OpenThenLoseApiMode();
  EXPECT_EQ(target.kind, link::kPortUsbApi);
  EXPECT_EQ(target.usbEntry, "QZUSB-1");
  EXPECT_EQ(target.usbIdentity, kPrinterIdentity);
}

TEST_F(UsbReconnectTest, AWriteCutOffByTheUnplugSaysHowManyBytesWent) {
  OpenThenLoseApiMode();
  EXPECT_EQ(link::BytesTheLastWriteTook(PrinterLink(), 300), 100);
  EXPECT_EQ(fakes_.usbApi.Written(0), std::string(100, 'x'));
}

TEST_F(UsbReconnectTest, AnApiModePrinterStillOutIsNotReopened) {
  const link::ReopenTarget target = OpenThenLoseApiMode();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(link::TryReopen(PrinterLink(), target));
    EXPECT_FALSE(PrinterLink().IsOpen());
  }
  EXPECT_EQ(fakes_.usbApi.OpenHandleCount(), 0u) << "a try left a handle open";
}

TEST_F(UsbReconnectTest, AnApiModePrinterPluggedBackIsReopenedAndTakesWritesAgain) {
  const link::ReopenTarget target = OpenThenLoseApiMode();
  api_.plug.SetUnplugged(false);
  ASSERT_TRUE(link::TryReopen(PrinterLink(), target));
  EXPECT_TRUE(PrinterLink().IsOpen());
  EXPECT_FALSE(PrinterLink().DeviceLost());
  EXPECT_EQ(PrinterLink().Kind(), link::kPortUsbApi);
  EXPECT_TRUE(link::WriteData(PrinterLink(), "yz", 2, 5000));
  EXPECT_EQ(fakes_.usbApi.Written(0), std::string(100, 'x') + "yz");
  EXPECT_EQ(fakes_.usbApi.OpenHandleCount(), 1u) << "only the link's own handle stays open";
}

TEST_F(UsbReconnectTest, AnApiModePrinterBackAtAnotherIndexIsFoundThere) {
  const link::ReopenTarget target = OpenThenLoseApiMode();
  // Another printer of the same model took index 0; ours came back at 1.
  fakes_.usbApi.SetIdentity(0, "1fc9:2016:KT0077");
  fakes_.usbApi.AddDevice(1).identity = kPrinterIdentity;
  api_.plug.SetUnplugged(false);
  ASSERT_TRUE(link::TryReopen(PrinterLink(), target));
  EXPECT_EQ(PrinterLink().Status().linkName, "QZUSB-2");
  EXPECT_TRUE(link::WriteData(PrinterLink(), "ok", 2, 5000));
  EXPECT_EQ(fakes_.usbApi.Written(1), "ok");
}

TEST_F(UsbReconnectTest, AnotherPrinterOfTheSameModelIsNotTakenForTheLostOne) {
  const link::ReopenTarget target = OpenThenLoseApiMode();
  fakes_.usbApi.SetIdentity(0, "1fc9:2016:KT0077");
  api_.plug.SetUnplugged(false);
  EXPECT_FALSE(link::TryReopen(PrinterLink(), target));
  EXPECT_FALSE(PrinterLink().IsOpen());
  EXPECT_EQ(fakes_.usbApi.OpenHandleCount(), 0u);
}

TEST_F(UsbReconnectTest, APrinterThatCannotSayWhoItIsIsReopenedByItsListEntry) {
  fakes_.usbApi.SetIdentity(0, "");
  const link::ReopenTarget target = OpenThenLoseApiMode();
  EXPECT_TRUE(target.usbIdentity.empty());
  EXPECT_FALSE(link::TryReopen(PrinterLink(), target));
  api_.plug.SetUnplugged(false);
  EXPECT_TRUE(link::TryReopen(PrinterLink(), target));
  EXPECT_EQ(PrinterLink().Status().linkName, "QZUSB-1");
}

TEST_F(UsbReconnectTest, APrinterClassPrinterIsReopenedByItsNumberOnceBack) {
  ASSERT_TRUE(link::OpenUsbPrinterLink(PrinterLink(), "1", 0));
  printer_.plug.UnplugAfter(40);
  const std::string page(100, 'p');
  EXPECT_FALSE(link::WriteData(PrinterLink(), page.data(), 100, 5000));
  ASSERT_TRUE(PrinterLink().DeviceLost());
  EXPECT_EQ(link::BytesTheLastWriteTook(PrinterLink(), 100), 40);
  const link::ReopenTarget target = link::CaptureReopenTarget(PrinterLink());
  link::CloseCurrentLink(PrinterLink());
  EXPECT_EQ(target.kind, link::kPortUsbPrinter);

  EXPECT_FALSE(link::TryReopen(PrinterLink(), target));
  printer_.plug.SetUnplugged(false);
  ASSERT_TRUE(link::TryReopen(PrinterLink(), target));
  EXPECT_EQ(PrinterLink().Kind(), link::kPortUsbPrinter);
  EXPECT_TRUE(link::WriteData(PrinterLink(), "q", 1, 5000));
  EXPECT_EQ(fakes_.usbPrinter.Written(), std::string(40, 'p') + "q");
}

}  // namespace
}  // namespace kestra::test
