#include "link/port_open.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "link/link_state.h"
#include "link/usb_calls.h"
#include "support/fake_link_backends.h"
#include "support/own_link.h"

namespace kestra::link {
namespace {

// Why an open failed; nothing when it opened.
std::optional<OpenFailureKind> FailureOf(const OpenResult& opened) {
  if (opened) return std::nullopt;
  return opened.error().kind;
}

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PortOpenTest : public ::testing::Test, protected test::OwnLink {
 protected:
  PortOpenTest() {
    LinkBackends backends = PrinterLink().Backends();
    fakes_.InstallInto(backends);
    UseLinkBackends(backends);
  }
  ~PortOpenTest() override {}

  kestra::test::FakeLinkBackends fakes_;
};

TEST_F(PortOpenTest, ListsApiModeDevicesByIndexPlusOne) {
  for (int index : {0, 1, 4, 5}) fakes_.usbApi.AddDevice(index);
  EXPECT_THAT(ListUsbEntries(PrinterLink()).entries,
              ElementsAre("QZUSB-1", "QZUSB-2", "QZUSB-5", "QZUSB-6"));
  EXPECT_EQ(fakes_.usbApi.OpenHandleCount(), 0u) << "every listed device is closed again";
}

TEST_F(PortOpenTest, ListingClosesAnOpenApiModeLinkFirst) {
  fakes_.usbApi.AddDevice(2);
  ASSERT_TRUE(OpenUsbApiLink(PrinterLink(), "QZUSB-3"));
  const std::int32_t handle = LinkState().UsbHandle;
  fakes_.usbApi.ClearCalls();

  EXPECT_THAT(ListUsbEntries(PrinterLink()).entries, ElementsAre("QZUSB-3"));
  const std::vector<std::string> calls = fakes_.usbApi.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "CloseDevice " + std::to_string(handle));
  EXPECT_EQ(LinkState().UsbHandle, -1);
  EXPECT_TRUE(LinkState().PortOpen) << "the record still says open; Cancel reopens it";
}

TEST_F(PortOpenTest, ApiModeEntryOpensItsIndexWithTimeouts) {
  for (int index : {0, 1, 4, 5}) fakes_.usbApi.AddDevice(index);
  ASSERT_TRUE(OpenUsbApiLink(PrinterLink(), "QZUSB-5"));
  const LinkStateRecord& state = LinkState();
  EXPECT_EQ(fakes_.usbApi.IndexOf(state.UsbHandle), 4);
  EXPECT_EQ(fakes_.usbApi.Device(4).timeouts, std::make_pair(5, 5));
  EXPECT_EQ(state.PortKind, kPortUsbApi);
  EXPECT_TRUE(state.PortOpen);
  EXPECT_EQ(state.LinkName, "QZUSB-5");
  EXPECT_EQ(state.UsbDeviceName, "QZUSB-5");
}

TEST_F(PortOpenTest, ApiModeOpenFailsOnAnyResultBelowOne) {
  for (std::int32_t result : {-1, 0, -5}) {
    LinkBackends backends = PrinterLink().Backends();
    fakes_.InstallInto(backends);
    UseLinkBackends(backends);
    fakes_.usbApi.AddDevice(0).openResult = result;
    fakes_.usbApi.ClearCalls();
    EXPECT_EQ(FailureOf(OpenUsbApiLink(PrinterLink(), "QZUSB-1")),
              OpenFailureKind::kUsbApiNotOpened)
        << result;
    EXPECT_FALSE(LinkState().PortOpen) << result;
    EXPECT_THAT(fakes_.usbApi.Calls(), ElementsAre("OpenDeviceX 0 = " + std::to_string(result)));
  }
}

TEST_F(PortOpenTest, EmptyUsbEntryTriesNothing) {
  EXPECT_EQ(FailureOf(OpenUsbApiLink(PrinterLink(), "")), OpenFailureKind::kNoUsbDevice);
  EXPECT_EQ(FailureOf(OpenUsbPrinterLink(PrinterLink(), "", -1)), OpenFailureKind::kNoUsbDevice);
  EXPECT_THAT(fakes_.usbApi.Calls(), IsEmpty());
  EXPECT_THAT(fakes_.usbPrinter.Calls(), IsEmpty());
  EXPECT_FALSE(LinkState().PortOpen);
}

TEST_F(PortOpenTest, PrinterClassOpensPositionPlusOne) {
  fakes_.usbPrinter.printerCount = 2;
  EXPECT_THAT(ListPrinterClassEntries(PrinterLink()), ElementsAre("1", "2"));
  fakes_.usbPrinter.ClearCalls();
  ASSERT_TRUE(OpenUsbPrinterLink(PrinterLink(), "2", 1));
  EXPECT_THAT(fakes_.usbPrinter.Calls(),
              ElementsAre("CloseQzUSBPrinter", ::testing::StartsWith("OpenQzUSBPrinter 2"),
                          "SetPortTimeout 45000 100"));
  const LinkStateRecord& state = LinkState();
  EXPECT_EQ(state.PortKind, kPortUsbPrinter);
  EXPECT_TRUE(state.PortOpen);
  EXPECT_EQ(state.LinkName, "2");
  EXPECT_EQ(state.LastUsbIndex, 1);
}

TEST_F(PortOpenTest, RefusingPrinterLeavesNoLink) {
  fakes_.usbPrinter.printerCount = 1;
  fakes_.usbPrinter.refusingPrinters = {1};
  EXPECT_EQ(FailureOf(OpenUsbPrinterLink(PrinterLink(), "1", 0)),
            OpenFailureKind::kUsbPrinterNotOpened);
  EXPECT_FALSE(LinkState().PortOpen);
  EXPECT_NE(LinkState().PortKind, kPortUsbPrinter);
}

TEST_F(PortOpenTest, ParallelNamesAndBases) {
  struct Case {
    const char* text;
    const char* linkName;
    std::uint16_t base;
  };
  for (const Case& c : {Case{"LPT1", "LPT1", 0x378}, Case{"LPT2", "Lpt2", 0x278}}) {
    EXPECT_TRUE(OpenParallelLink(PrinterLink(), c.text)) << c.text;
    EXPECT_EQ(LinkState().LinkName, c.linkName);
    EXPECT_EQ(LinkState().LptBase, c.base);
    EXPECT_EQ(LinkState().PortKind, kPortParallel);
    EXPECT_TRUE(LinkState().PortOpen);
  }
}

TEST_F(PortOpenTest, CloseCurrentLinkClosesByKind) {
  struct Case {
    std::int32_t kind;
    std::int32_t usbHandle;
    std::vector<std::string> apiCalls;
    std::vector<std::string> printerCalls;
  };
  const std::vector<Case> cases = {
      {kPortSerial, 7, {}, {}},
      {kPortParallel, 7, {}, {}},
      {kPortUsbApi, 7, {"CloseDevice 7"}, {}},
      {kPortUsbApi, -1, {}, {}},
      {kPortUsbPrinter, 1, {}, {"CloseQzUSBPrinter"}},
  };
  for (const Case& c : cases) {
    fakes_.usbApi.ClearCalls();
    fakes_.usbPrinter.ClearCalls();
    LinkState().PortKind = c.kind;
    LinkState().UsbHandle = c.usbHandle;
    LinkState().PortOpen = true;
    CloseCurrentLink(PrinterLink());
    EXPECT_EQ(fakes_.usbApi.Calls(), c.apiCalls) << c.kind;
    EXPECT_EQ(fakes_.usbPrinter.Calls(), c.printerCalls) << c.kind;
    EXPECT_FALSE(LinkState().PortOpen) << c.kind;
  }
}

TEST_F(PortOpenTest, RefusedSerialNameTriesNoPort) {
  LinkState().PortKind = kPortParallel;
  for (const char* name : {"COM0", "COMX", "COM1A", "LPT1", ""}) {
    EXPECT_EQ(FailureOf(OpenSerialLink(PrinterLink(), name, {}, false)),
              OpenFailureKind::kBadPortName)
        << name;
    EXPECT_EQ(LinkState().PortKind, kPortSerial) << "a serial attempt makes the kind serial";
    EXPECT_FALSE(LinkState().ComHandle.load());
  }
}

TEST_F(PortOpenTest, MissingSerialDeviceIsNotOpened) {
  const std::string missing = ::testing::TempDir() + "no-such-port";
  ::setenv("KESTRA_COM7", missing.c_str(), 1);
  EXPECT_EQ(FailureOf(OpenSerialLink(PrinterLink(), "com7", {}, false)),
            OpenFailureKind::kSerialNotOpened);
  ::unsetenv("KESTRA_COM7");
  EXPECT_FALSE(LinkState().PortOpen);
  EXPECT_EQ(LinkState().WriteTimeoutMs, 2000u);
}

TEST_F(PortOpenTest, RememberedChoicesRoundTrip) {
  const RememberedChoices choices{7, 0, 1, 1, 0, 1, 2, true, kPortNetwork, "COM3"};
  RememberChoices(PrinterLink(), choices);
  const RememberedChoices back = LastChoices(PrinterLink());
  EXPECT_EQ(back.kind, kPortNetwork);
  EXPECT_EQ(back.portName, "COM3");
  EXPECT_EQ(back.baud, 7);
  EXPECT_EQ(back.dataBits, 0);
  EXPECT_EQ(back.stopBits, 1);
  EXPECT_EQ(back.flow, 1);
  EXPECT_EQ(back.parity, 0);
  EXPECT_EQ(back.lpt, 1);
  EXPECT_EQ(back.usb, 2);
  EXPECT_TRUE(back.verifyOnOpen);
  EXPECT_TRUE(LinkState().VerifyOnOpen);
  EXPECT_EQ(LinkState().LastUsbIndex, 2);
}

// The window's link offers its remembered choice with no link open only once
// the program's start has asked for that, and only when there is one.
TEST_F(PortOpenTest, ChoicesAreOfferedWhileClosedOnlyWhenAskedAndRemembered) {
  EXPECT_FALSE(ChoicesOfferedWhileClosed(PrinterLink()));
  OfferChoicesWhileClosed(PrinterLink(), true);
  EXPECT_FALSE(ChoicesOfferedWhileClosed(PrinterLink())) << "nothing remembered yet";
  RememberChoices(PrinterLink(), {7, 1, 0, 0, 2, 0, 0, false, kPortSerial, "COM4"});
  const std::optional<RememberedChoices> offered = ChoicesOfferedWhileClosed(PrinterLink());
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->baud, 7);
  EXPECT_EQ(offered->portName, "COM4");
  OfferChoicesWhileClosed(PrinterLink(), false);
  EXPECT_FALSE(ChoicesOfferedWhileClosed(PrinterLink()));
}

TEST_F(PortOpenTest, LinkTestPresetIsCheckedUntilTheOptionsSayOtherwise) {
  EXPECT_TRUE(LinkTestPreset(PrinterLink()));
  PresetLinkTest(PrinterLink(), false);
  EXPECT_FALSE(LinkTestPreset(PrinterLink()));
}

TEST_F(PortOpenTest, ARememberedNetworkPrinterIsWhatTheStatusOffers) {
  RememberNetworkPrinter(PrinterLink(), {"printer-7.line", 9101});
  EXPECT_EQ(PrinterLink().Status().networkHost, "printer-7.line");
  EXPECT_EQ(PrinterLink().Status().networkPort, 9101);
}

TEST(ListSerialDevices, FamiliesInOrderEachByPortNumber) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / "portset-serial-list";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const char* name : {"ttyS10", "ttyS2", "ttyUSB0", "ttyACM1", "ttyACM0", "ttySx", "tty0",
                           "ttyS", "ttyUSB", "console", "ttyS0"}) {
    std::ofstream(folder / name).put('\n');
  }
  const std::string base = folder.string() + "/";
  EXPECT_THAT(ListSerialDevices(folder.string()),
              ElementsAre(base + "ttyS0", base + "ttyS2", base + "ttyS10", base + "ttyUSB0",
                          base + "ttyACM0", base + "ttyACM1"));
  std::filesystem::remove_all(folder);
  EXPECT_THAT(ListSerialDevices(folder.string()), IsEmpty()) << "a missing folder lists nothing";
}

}  // namespace
}  // namespace kestra::link
