// A USB printer unplugged in the middle of a transfer, on both USB kinds: the
// failed call marks the link lost with the library's reason, as a pulled
// serial adapter does; from then on the link refuses every write and read
// without reaching the library; opening the printer again forgets the loss.
// A write that merely fell short (a busy printer, a time-out) is no loss.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "link/link.h"
#include "link/port_open.h"
#include "link/usb_calls.h"
#include "support/fake_link_backends.h"
#include "support/own_link.h"
#include "support/unpluggable_usb.h"

namespace kestra::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One USB kind: how it is opened, its plug, and the calls its library saw.
struct UsbKind {
  const char* name;
  std::function<bool(link::Link&)> open;
  UsbPlug* plug;
  std::function<std::vector<std::string>()> calls;
  std::function<void()> clearCalls;
  const char* reason;
};

class UsbLostDeviceTest : public ::testing::Test, protected OwnLink {
 protected:
  UsbLostDeviceTest() {
    link::LinkBackends backends = link::InstalledLinkBackends();
    fakes_.InstallInto(backends);
    backends.usbApi = &api_;
    backends.usbPrinter = &printer_;
    UseLinkBackends(backends);
    fakes_.usbApi.AddDevice(0);
    fakes_.usbPrinter.printerCount = 1;
  }

  std::vector<UsbKind> Kinds() {
    return {
        {"API mode",
         [](link::Link& link) { return static_cast<bool>(link::OpenUsbApiLink(link, "QZUSB-1")); },
         &api_.plug, [this] { return fakes_.usbApi.Calls(); },
         [this] { fakes_.usbApi.ClearCalls(); }, kLibusbNoDevice},
        {"printer class",
         [](link::Link& link) {
           return static_cast<bool>(link::OpenUsbPrinterLink(link, "1", 0));
         },
         &printer_.plug, [this] { return fakes_.usbPrinter.Calls(); },
         [this] { fakes_.usbPrinter.ClearCalls(); }, "No such device"},
    };
  }

  FakeLinkBackends fakes_;
  UnpluggableUsbApi api_{fakes_.usbApi};
  UnpluggableUsbPrinter printer_{fakes_.usbPrinter};
};

TEST_F(UsbLostDeviceTest, AWriteCutOffByTheUnplugMarksTheLinkLostAndItRefusesFurtherCalls) {
  for (const UsbKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    ASSERT_TRUE(kind.open(PrinterLink()));
    ASSERT_FALSE(PrinterLink().DeviceLost());
    kind.plug->UnplugAfter(100);
    const std::string page(64, 'x');
    EXPECT_TRUE(link::WriteData(PrinterLink(), page.data(), 64, 5000));
    EXPECT_FALSE(PrinterLink().DeviceLost());
    EXPECT_FALSE(link::WriteData(PrinterLink(), page.data(), 64, 5000)) << "cut off at byte 100";
    EXPECT_TRUE(PrinterLink().DeviceLost());
    EXPECT_EQ(PrinterLink().DeviceLossReason(), kind.reason);

    // Nothing more reaches the dead device, in either direction.
    kind.clearCalls();
    EXPECT_FALSE(link::WriteData(PrinterLink(), "a", 1, 5000));
    EXPECT_EQ(link::ReadData(PrinterLink()).count, 0);
    EXPECT_THAT(kind.calls(), IsEmpty());

    // Plugged back and opened again: the loss is forgotten and bytes go.
    kind.plug->SetUnplugged(false);
    ASSERT_TRUE(kind.open(PrinterLink()));
    EXPECT_FALSE(PrinterLink().DeviceLost());
    EXPECT_THAT(PrinterLink().DeviceLossReason(), IsEmpty());
    EXPECT_TRUE(link::WriteData(PrinterLink(), "a", 1, 5000));
    link::CloseCurrentLink(PrinterLink());
  }
}

TEST_F(UsbLostDeviceTest, AReadOnAnUnpluggedPrinterMarksTheLinkLost) {
  for (const UsbKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    ASSERT_TRUE(kind.open(PrinterLink()));
    kind.plug->SetUnplugged(true);
    EXPECT_LT(link::ReadData(PrinterLink()).count, 0);
    EXPECT_TRUE(PrinterLink().DeviceLost());
    EXPECT_EQ(PrinterLink().DeviceLossReason(), kind.reason);
    // Closing the link forgets it too.
    link::CloseCurrentLink(PrinterLink());
    EXPECT_FALSE(PrinterLink().DeviceLost());
    // And while it is out, the printer does not open.
    EXPECT_FALSE(kind.open(PrinterLink()));
    kind.plug->SetUnplugged(false);
  }
}

TEST_F(UsbLostDeviceTest, AWriteThatFellShortWithThePrinterStillThereIsNoLoss) {
  struct Case {
    const char* what;
    std::int32_t result;
  };
  for (const Case& c : {Case{"a time-out that took part", 3}, Case{"nothing taken", 0},
                        Case{"an error of the library", -1}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(link::OpenUsbApiLink(PrinterLink(), "QZUSB-1"));
    fakes_.usbApi.Device(0).writeResults.push_back(c.result);
    EXPECT_FALSE(link::WriteData(PrinterLink(), "abcdef", 6, 5000));
    EXPECT_FALSE(PrinterLink().DeviceLost());
    EXPECT_TRUE(link::WriteData(PrinterLink(), "abcdef", 6, 5000)) << "the link still works";

    ASSERT_TRUE(link::OpenUsbPrinterLink(PrinterLink(), "1", 0));
    fakes_.usbPrinter.QueueWriteResult(c.result);
    EXPECT_FALSE(link::WriteData(PrinterLink(), "abcdef", 6, 5000));
    EXPECT_FALSE(PrinterLink().DeviceLost());
    EXPECT_TRUE(link::WriteData(PrinterLink(), "abcdef", 6, 5000));
    link::CloseCurrentLink(PrinterLink());
  }
}

}  // namespace
}  // namespace kestra::test
