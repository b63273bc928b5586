#include "platform/linux_termios2.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace kestra::platform {

bool SetCustomBaud(int fd, std::int32_t baud) {
  struct termios2 settings {};
  if (ioctl(fd, TCGETS2, &settings) != 0) return false;
  settings.c_cflag &= ~CBAUD;
  settings.c_cflag |= BOTHER;
  settings.c_ospeed = static_cast<speed_t>(baud);
  // With IBAUD zero the input rate follows the output rate.
  settings.c_cflag &= ~(CBAUD << IBSHIFT);
  settings.c_ispeed = static_cast<speed_t>(baud);
  return ioctl(fd, TCSETS2, &settings) == 0;
}

std::int32_t ReadOutputBaud(int fd) {
  struct termios2 settings {};
  if (ioctl(fd, TCGETS2, &settings) != 0) return -1;
  return static_cast<std::int32_t>(settings.c_ospeed);
}

}  // namespace kestra::platform
