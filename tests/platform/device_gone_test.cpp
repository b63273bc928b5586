// Which failures mark a device as gone on Linux: a printer or a serial
// adapter unplugged under its open handle. Only these close the link with
// "the port was lost"; any other failure leaves it open for the next try.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/libusb_api.h"
#include "platform/posix_device_gone.h"

namespace kestra::platform {
namespace {

TEST(DeviceGone, ErrnoValuesOfAnUnpluggedNode) {
  struct Case {
    const char* name;
    int error;
    bool gone;
  };
  const Case cases[] = {
      {"ENODEV", ENODEV, true},   {"ENXIO", ENXIO, true},     {"EIO", EIO, true},
      {"EAGAIN", EAGAIN, false},  {"EINTR", EINTR, false},    {"ETIMEDOUT", ETIMEDOUT, false},
      {"EBADF", EBADF, false},    {"EACCES", EACCES, false},  {"EBUSY", EBUSY, false},
      {"ENOENT", ENOENT, false},  {"EPIPE", EPIPE, false},    {"none", 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrnoMeansDeviceGone(c.error), c.gone) << c.name;
}

// libusb's error values are part of its ABI (libusb.h, enum libusb_error).
TEST(DeviceGone, LibusbResultsOfAnUnpluggedDevice) {
  struct Case {
    const char* name;
    int result;
    bool gone;
  };
  const Case cases[] = {
      {"LIBUSB_SUCCESS", 0, false},
      {"LIBUSB_ERROR_IO", -1, false},
      {"LIBUSB_ERROR_INVALID_PARAM", -2, false},
      {"LIBUSB_ERROR_ACCESS", -3, false},
      {"LIBUSB_ERROR_NO_DEVICE", -4, true},
      {"LIBUSB_ERROR_NOT_FOUND", -5, false},
      {"LIBUSB_ERROR_BUSY", -6, false},
      {"LIBUSB_ERROR_TIMEOUT", -7, false},
      {"LIBUSB_ERROR_OVERFLOW", -8, false},
      {"LIBUSB_ERROR_PIPE", -9, false},
      {"LIBUSB_ERROR_INTERRUPTED", -10, false},
      {"LIBUSB_ERROR_OTHER", -99, false},
  };
  for (const Case& c : cases) EXPECT_EQ(LibusbResultMeansDeviceGone(c.result), c.gone) << c.name;
}

}  // namespace
}  // namespace kestra::platform
