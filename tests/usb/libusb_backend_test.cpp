// The libusb backend where no device is needed: reading the vendor:product
// list, and quiet failure when nothing matches or a handle is unknown.

#include "platform/libusb_api.h"

#include <gmock/gmock.h>
#include <stdlib.h>

namespace kestra::test {
namespace {

using platform::UsbId;

TEST(UsbIdListTest, ParsesHexPairsAndSkipsMalformedItems) {
  struct Case {
    const char* text;
    std::vector<UsbId> ids;
  };
  const Case cases[] = {
      {"1234:5678", {{0x1234, 0x5678}}},
      {"1234:5678,abcd:0001", {{0x1234, 0x5678}, {0xABCD, 0x0001}}},
      {" ABCD : 00ff , 1:2 ", {{0xABCD, 0x00FF}, {0x0001, 0x0002}}},
      {"", {}},
      {",,", {}},
      {"1234", {}},
      {"12345:0001,1234:0001", {{0x1234, 0x0001}}},
      {"xyz:0001,0001:-2,0001:2g", {}},
      {"1234:5678,", {{0x1234, 0x5678}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::ParseUsbIds(c.text), c.ids);
  }
}

class LibusbBackendTest : public ::testing::Test {
 protected:
  void TearDown() override { ::unsetenv("KESTRA_USB_IDS"); }
  platform::LibusbApiLibrary library_;
};

TEST_F(LibusbBackendTest, WithoutConfiguredIdsNoIndexOpens) {
  ::unsetenv("KESTRA_USB_IDS");
  for (std::int32_t index = -1; index < 8; ++index) EXPECT_LT(library_.OpenDeviceX(index), 1);
}

TEST_F(LibusbBackendTest, IdsThatMatchNoDeviceOpenNothing) {
  // A pair no vendor has; libusb may also be unable to start in a container.
  ::setenv("KESTRA_USB_IDS", "ffff:fffe", 1);
  for (std::int32_t index = 0; index < 8; ++index) EXPECT_LT(library_.OpenDeviceX(index), 1);
}

TEST_F(LibusbBackendTest, UnknownHandlesFailEveryCall) {
  char buffer[450];
  for (std::int32_t handle : {-1, 0, 1, 77}) {
    EXPECT_EQ(library_.uWrite(handle, 0, "a", 1), -1);
    EXPECT_EQ(library_.uRead(handle, 1, buffer, 450), -1);
    EXPECT_EQ(library_.SetUSBTimeouts(handle, 5, 5), 0);
    EXPECT_EQ(library_.CloseDevice(handle), 0);
  }
}

}  // namespace
}  // namespace kestra::test
