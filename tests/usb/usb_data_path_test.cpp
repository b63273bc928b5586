// WriteData and ReadData on the two USB kinds, against the fake libraries: the arguments the
// libraries get and the count and text rules of a read.

#include <gmock/gmock.h>

#include "link/usb_calls.h"
#include "support/own_link.h"
#include "usb_fixture.h"

namespace kestra::test {
namespace {

using ::testing::ElementsAre;

struct ReadCase {
  const char* what;
  FakeUsbReply reply;
  std::int32_t count;
  std::string text;
};

const std::string k450(450, 'a');

const ReadCase kReadCases[] = {
    {"a reply", Reply("OK\r\n"), 4, "OK\r\n"},
    {"binary bytes", Reply(std::string("\0\x02\xFF", 3)), 3, std::string("\0\x02\xFF", 3)},
    {"a full buffer", Reply(k450), 450, k450},
    {"nothing pending", {0, ""}, 0, ""},
    {"an error", {-1, ""}, -1, ""},
    {"another negative value", {-31, ""}, -31, ""},
    {"a count above 1000", {1001, k450}, 1001, ""},
    {"a huge count", {0x7FFFFFFF, k450}, 0x7FFFFFFF, ""},
    // A library claiming more than the buffer holds gives no more than that.
    {"a count of 1000", {1000, k450}, 1000, k450},
};

class UsbApiDataTest : public UsbTest {
 protected:
  void SetUp() override {
    UsbTest::SetUp();
    fakes.usbApi.AddDevice(3);
    ASSERT_TRUE(link::OpenApiModeEntry(PrinterLink(), "QZUSB-4"));
    LinkState().PortKind = link::kPortUsbApi;
    handle = LinkState().UsbHandle;
    fakes.usbApi.ClearCalls();
  }
  std::int32_t handle = 0;
};

TEST_F(UsbApiDataTest, ReadDataKeepsTheCountAndTakesTheTextOnlyForOneTo1000) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.what);
    fakes.usbApi.QueueReply(3, c.reply);
    const link::ReadResult result = link::ReadData(PrinterLink());
    EXPECT_EQ(result.count, c.count);
    EXPECT_EQ(result.text, c.text);
  }
  EXPECT_EQ(fakes.usbApi.Calls().front(), "uRead " + std::to_string(handle) + " 1 450");
}

TEST_F(UsbApiDataTest, WriteDataSucceedsOnlyWhenTheLibraryTookEveryByte) {
  EXPECT_TRUE(link::WriteData(PrinterLink(), "\x02v", 2, 0));
  EXPECT_TRUE(link::WriteData(PrinterLink(), "", 0, 0));
  fakes.usbApi.Device(3).writeResults = {1, -1, 3};
  EXPECT_FALSE(link::WriteData(PrinterLink(), "ab", 2, 0));
  EXPECT_FALSE(link::WriteData(PrinterLink(), "ab", 2, 0));
  EXPECT_FALSE(link::WriteData(PrinterLink(), "ab", 2, 0));  // more than asked is no success either
  EXPECT_EQ(fakes.usbApi.Written(3).substr(0, 2), "\x02v");
  EXPECT_EQ(fakes.usbApi.Calls().front(), "uWrite " + std::to_string(handle) + " 0 2");
}

class UsbPrinterDataTest : public UsbTest {
 protected:
  void SetUp() override {
    UsbTest::SetUp();
    fakes.usbPrinter.printerCount = 1;
    ASSERT_TRUE(link::OpenPrinterClassEntry(PrinterLink(), 0));
    LinkState().PortKind = link::kPortUsbPrinter;
    fakes.usbPrinter.ClearCalls();
  }
};

TEST_F(UsbPrinterDataTest, ReadDataKeepsTheCountAndTakesTheTextOnlyForOneTo1000) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.what);
    fakes.usbPrinter.QueueReply(c.reply);
    const link::ReadResult result = link::ReadData(PrinterLink());
    EXPECT_EQ(result.count, c.count);
    EXPECT_EQ(result.text, c.text);
  }
  EXPECT_EQ(fakes.usbPrinter.Calls().front(), "ReadQzUSBPrinter 450");
}

TEST_F(UsbPrinterDataTest, WriteDataSucceedsOnlyWhenTheLibraryTookEveryByte) {
  EXPECT_TRUE(link::WriteData(PrinterLink(), "~!T", 3, 0));
  EXPECT_TRUE(link::WriteData(PrinterLink(), "", 0, 0));
  fakes.usbPrinter.QueueWriteResult(2);
  fakes.usbPrinter.QueueWriteResult(-1);
  EXPECT_FALSE(link::WriteData(PrinterLink(), "abc", 3, 0));
  EXPECT_FALSE(link::WriteData(PrinterLink(), "abc", 3, 0));
  EXPECT_EQ(fakes.usbPrinter.Written().substr(0, 3), "~!T");
}

TEST_F(UsbTest, AClosedUsbLinkFailsWritesAndReadsNothing) {
  fakes.usbApi.AddDevice(0);
  ASSERT_TRUE(link::OpenApiModeEntry(PrinterLink(), "QZUSB-1"));
  LinkState().PortKind = link::kPortUsbApi;
  link::CloseUsbLink(PrinterLink());

  EXPECT_FALSE(link::WriteData(PrinterLink(), "a", 1, 0));
  const link::ReadResult result = link::ReadData(PrinterLink());
  EXPECT_TRUE(result.text.empty());
}

}  // namespace
}  // namespace kestra::test
