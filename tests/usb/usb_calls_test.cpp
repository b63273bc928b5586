// The USB call orders of the port dialog, the download and the closing
// actions, against the fake libraries.

#include "link/usb_calls.h"

#include <gmock/gmock.h>

#include "link/parallel_channel.h"
#include "support/own_link.h"
#include "usb_fixture.h"

namespace kestra::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

TEST_F(UsbTest, ListingNamesEachAnsweringIndexAndClosesItAgain) {
  for (int index : {0, 1, 4, 5}) fakes.usbApi.AddDevice(index);

  const link::UsbListing listing = link::ListUsbEntries(PrinterLink());

  EXPECT_THAT(listing.entries, ElementsAre("QZUSB-1", "QZUSB-2", "QZUSB-5", "QZUSB-6"));
  EXPECT_FALSE(listing.printerClassMode);
  EXPECT_EQ(fakes.usbApi.OpenHandleCount(), 0u);
  EXPECT_THAT(fakes.usbApi.Calls(),
              ElementsAre("OpenDeviceX 0 = 1", "CloseDevice 1", "OpenDeviceX 1 = 2",
                          "CloseDevice 2", "OpenDeviceX 2 = -1", "OpenDeviceX 3 = -1",
                          "OpenDeviceX 4 = 3", "CloseDevice 3", "OpenDeviceX 5 = 4",
                          "CloseDevice 4", "OpenDeviceX 6 = -1", "OpenDeviceX 7 = -1"));
  EXPECT_THAT(fakes.usbPrinter.Calls(), IsEmpty());
}

TEST_F(UsbTest, ListingTakesOnlyResultsOfOneOrMoreAsDevices) {
  fakes.usbApi.AddDevice(2).openResult = 0;
  fakes.usbApi.AddDevice(3).openResult = -7;
  fakes.usbApi.AddDevice(6);
  EXPECT_THAT(link::ListApiModeEntries(PrinterLink()), ElementsAre("QZUSB-7"));
}

TEST_F(UsbTest, WithoutApiModeDevicesThePrinterClassNumbersAreListed) {
  struct Case {
    std::int32_t printers;
    std::vector<std::string> entries;
    bool printerClassMode;
  };
  for (const Case& c : {Case{3, {"1", "2", "3"}, true}, Case{1, {"1"}, true}, Case{0, {}, false}}) {
    SCOPED_TRACE(c.printers);
    fakes.usbPrinter.printerCount = c.printers;
    const link::UsbListing listing = link::ListUsbEntries(PrinterLink());
    EXPECT_EQ(listing.entries, c.entries);
    EXPECT_EQ(listing.printerClassMode, c.printerClassMode);
  }
}

TEST_F(UsbTest, ListingFirstClosesAnOpenApiModeLinkOnly) {
  struct Case {
    std::int32_t kind;
    std::int32_t handle;
    bool closed;
  };
  for (const Case& c : {Case{link::kPortUsbApi, 9, true}, Case{link::kPortUsbApi, -1, false},
                        Case{link::kPortUsbPrinter, 9, false}, Case{link::kPortSerial, 9, false}}) {
    SCOPED_TRACE(c.kind);
    fakes.usbApi.ClearCalls();
    LinkState().PortKind = c.kind;
    LinkState().UsbHandle = c.handle;

    link::ListUsbEntries(PrinterLink());
    const auto calls = fakes.usbApi.Calls();
    if (c.closed) {
      EXPECT_EQ(calls.front(), "CloseDevice 9");
      EXPECT_EQ(LinkState().UsbHandle, -1);
    } else {
      EXPECT_THAT(calls, Not(Contains("CloseDevice 9")));
      EXPECT_EQ(LinkState().UsbHandle, c.handle);
    }
  }
}

TEST_F(UsbTest, OpeningAnApiModeEntryOpensTheIndexItNamesWithShortTimeouts) {
  for (int index : {0, 1, 4, 5}) fakes.usbApi.AddDevice(index);
  const auto entries = link::ListApiModeEntries(PrinterLink());
  fakes.usbApi.ClearCalls();

  ASSERT_TRUE(link::OpenApiModeEntry(PrinterLink(), entries[2]));  // QZUSB-5
  const std::int32_t handle = LinkState().UsbHandle;
  EXPECT_EQ(fakes.usbApi.IndexOf(handle), 4);
  EXPECT_THAT(fakes.usbApi.Calls(),
              ElementsAre("OpenDeviceX 4 = " + std::to_string(handle),
                          "SetUSBTimeouts " + std::to_string(handle) + " 5 5"));
}

TEST_F(UsbTest, AnApiModeEntryThatDoesNotOpenFailsWithoutTimeouts) {
  fakes.usbApi.AddDevice(2).openResult = 0;
  struct Case {
    std::string entry;
    bool asksTheLibrary;
  };
  for (const Case& c : {Case{"QZUSB-1", true}, Case{"QZUSB-3", true}, Case{"", false},
                        Case{"QZUSB-", false}, Case{"QZUSB-0", false}, Case{"QZUSB-x", false}}) {
    SCOPED_TRACE(c.entry);
    fakes.usbApi.ClearCalls();
    EXPECT_FALSE(link::OpenApiModeEntry(PrinterLink(), c.entry));
    const auto calls = fakes.usbApi.Calls();
    EXPECT_EQ(calls.size(), c.asksTheLibrary ? 1u : 0u);
    EXPECT_THAT(calls, Not(Contains(::testing::StartsWith("SetUSBTimeouts"))));
  }
}

TEST_F(UsbTest, OpeningAPrinterClassEntryClosesFirstThenOpensItsNumber) {
  fakes.usbPrinter.printerCount = 2;

  ASSERT_TRUE(link::OpenPrinterClassEntry(PrinterLink(), 1));
  EXPECT_EQ(LinkState().UsbHandle, 2);
  EXPECT_EQ(fakes.usbPrinter.OpenPrinter(), 2);
  EXPECT_THAT(fakes.usbPrinter.Calls(), ElementsAre("CloseQzUSBPrinter", "OpenQzUSBPrinter 2 = 2",
                                                    "SetPortTimeout 45000 100"));
}

TEST_F(UsbTest, APrinterClassEntryThatDoesNotOpenFailsWithoutTimeouts) {
  fakes.usbPrinter.printerCount = 2;
  fakes.usbPrinter.refusingPrinters = {1};

  EXPECT_FALSE(link::OpenPrinterClassEntry(PrinterLink(), 0));
  EXPECT_EQ(LinkState().UsbHandle, 0);
  EXPECT_THAT(fakes.usbPrinter.Calls(), ElementsAre("CloseQzUSBPrinter", "OpenQzUSBPrinter 1 = 0"));
}

TEST_F(UsbTest, TheDownloadSetsTheTimeoutsOfTheOpenKind) {
  fakes.usbApi.AddDevice(0);
  fakes.usbPrinter.printerCount = 1;
  struct Case {
    std::int32_t kind;
    std::vector<std::string> apiCalls;
    std::vector<std::string> printerCalls;
  };
  const Case cases[] = {
      {link::kPortUsbApi, {"SetUSBTimeouts 7 50 120"}, {}},
      {link::kPortUsbPrinter, {}, {"SetPortTimeout 45000 100"}},
      {link::kPortSerial, {}, {}},
      {link::kPortParallel, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    fakes.usbApi.ClearCalls();
    fakes.usbPrinter.ClearCalls();
    LinkState().PortKind = c.kind;
    LinkState().UsbHandle = 7;
    link::SetDownloadUsbTimeouts(PrinterLink());
    EXPECT_EQ(fakes.usbApi.Calls(), c.apiCalls);
    EXPECT_EQ(fakes.usbPrinter.Calls(), c.printerCalls);
  }
}

TEST_F(UsbTest, ClosingTheLinkClosesByKindAndForgetsTheHandle) {
  struct Case {
    std::int32_t kind;
    std::int32_t handle;
    std::vector<std::string> apiCalls;
    std::vector<std::string> printerCalls;
    std::int32_t handleAfter;
  };
  const Case cases[] = {
      {link::kPortUsbApi, 3, {"CloseDevice 3"}, {}, -1},
      {link::kPortUsbApi, -1, {}, {}, -1},
      {link::kPortUsbPrinter, 1, {}, {"CloseQzUSBPrinter"}, -1},
      {link::kPortSerial, 3, {}, {}, 3},
      {link::kPortParallel, 3, {}, {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    fakes.usbApi.ClearCalls();
    fakes.usbPrinter.ClearCalls();
    LinkState().PortKind = c.kind;
    LinkState().UsbHandle = c.handle;
    link::CloseUsbLink(PrinterLink());
    EXPECT_EQ(fakes.usbApi.Calls(), c.apiCalls);
    EXPECT_EQ(fakes.usbPrinter.Calls(), c.printerCalls);
    EXPECT_EQ(LinkState().UsbHandle, c.handleAfter);
  }
}

// A system with no USB or port-access backend (Windows, for now): the port
// dialog lists nothing and opens nothing, and a parallel port does not
// count as open with nowhere for its bytes to go.
TEST(NoPrinterBackends, UsbListsAndOpensNothingAndParallelRefusesToOpen) {
  link::LinkBackends backends = link::InstalledLinkBackends();
  backends.usbApi = nullptr;
  backends.usbPrinter = nullptr;
  backends.portIo = nullptr;
  OwnLink own(backends);

  const link::UsbListing listing = link::ListUsbEntries(own.PrinterLink());
  EXPECT_THAT(listing.entries, IsEmpty());
  EXPECT_FALSE(listing.printerClassMode);
  EXPECT_FALSE(link::OpenApiModeEntry(own.PrinterLink(), "QZUSB-1"));
  EXPECT_FALSE(link::OpenPrinterClassEntry(own.PrinterLink(), 0));
  EXPECT_FALSE(link::OpenParallel(own.PrinterLink(), link::kLpt1Base));
}

}  // namespace
}  // namespace kestra::test
