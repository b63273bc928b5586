// Which Windows errors on an open COM port mean the USB serial adapter was
// pulled out: only those close the link as lost. A time-out, the program's
// own close cancelling a call, or a line error leave the port open.
#include "platform/win32_device_gone.h"

#include <gtest/gtest.h>

namespace kestra::platform {
namespace {

TEST(Win32DeviceGone, ErrorsOfAnUnpluggedAdapter) {
  struct Case {
    const char* name;
    DWORD error;
    bool gone;
  };
  const Case cases[] = {
      {"ERROR_DEVICE_REMOVED", ERROR_DEVICE_REMOVED, true},
      {"ERROR_BAD_COMMAND", ERROR_BAD_COMMAND, true},
      {"ERROR_GEN_FAILURE", ERROR_GEN_FAILURE, true},
      {"ERROR_ACCESS_DENIED", ERROR_ACCESS_DENIED, true},
      {"ERROR_FILE_NOT_FOUND", ERROR_FILE_NOT_FOUND, true},
      {"ERROR_SUCCESS", ERROR_SUCCESS, false},
      {"WAIT_TIMEOUT", WAIT_TIMEOUT, false},
      {"ERROR_TIMEOUT", ERROR_TIMEOUT, false},
      {"ERROR_OPERATION_ABORTED", ERROR_OPERATION_ABORTED, false},
      {"ERROR_IO_PENDING", ERROR_IO_PENDING, false},
      {"ERROR_IO_INCOMPLETE", ERROR_IO_INCOMPLETE, false},
      {"ERROR_INVALID_HANDLE", ERROR_INVALID_HANDLE, false},
      {"ERROR_INVALID_PARAMETER", ERROR_INVALID_PARAMETER, false},
      {"ERROR_NOT_ENOUGH_MEMORY", ERROR_NOT_ENOUGH_MEMORY, false},
      {"ERROR_COUNTER_TIMEOUT", ERROR_COUNTER_TIMEOUT, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorMeansDeviceGone(c.error), c.gone) << c.name;
}

}  // namespace
}  // namespace kestra::platform
