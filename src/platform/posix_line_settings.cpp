#include "platform/posix_line_settings.h"

namespace kestra::platform {

speed_t StandardSpeed(std::int32_t baud) {
  struct Rate {
    std::int32_t baud;
    speed_t speed;
  };
  static constexpr Rate kRates[] = {
      {1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},
      {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
      {230400, B230400}, {460800, B460800}, {921600, B921600},
  };
  for (const Rate& rate : kRates) {
    if (rate.baud == baud) return rate.speed;
  }
  return B0;
}

bool LineSettingsValid(const link::SerialLineSettings& settings) {
  using link::SerialParity;
  return settings.baud > 0 && settings.dataBits >= 5 && settings.dataBits <= 8 &&
         (settings.parity == SerialParity::kNone || settings.parity == SerialParity::kOdd ||
          settings.parity == SerialParity::kEven);
}

termios MakeLineTermios(const termios& current, const link::SerialLineSettings& settings) {
  termios t = current;
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;

  t.c_cflag &= ~CSIZE;
  switch (settings.dataBits) {
    case 5:
      t.c_cflag |= CS5;
      break;
    case 6:
      t.c_cflag |= CS6;
      break;
    case 7:
      t.c_cflag |= CS7;
      break;
    default:
      t.c_cflag |= CS8;
      break;
  }

  t.c_cflag &= ~(PARENB | PARODD);
  t.c_iflag &= ~(INPCK | ISTRIP);
  if (settings.parity == link::SerialParity::kOdd) t.c_cflag |= PARENB | PARODD;
  if (settings.parity == link::SerialParity::kEven) t.c_cflag |= PARENB;

  if (settings.twoStopBits) {
    t.c_cflag |= CSTOPB;
  } else {
    t.c_cflag &= ~CSTOPB;
  }

  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  t.c_cflag &= ~CRTSCTS;
  switch (settings.flow) {
    case link::SerialFlow::kSoftware:
      t.c_iflag |= IXON | IXOFF;
      t.c_cc[VSTART] = kXonChar;
      t.c_cc[VSTOP] = kXoffChar;
      break;
    case link::SerialFlow::kHardware:
      t.c_cflag |= CRTSCTS;
      break;
    case link::SerialFlow::kNone:
      break;
  }

  if (speed_t speed = StandardSpeed(settings.baud); speed != B0) {
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
  }
  return t;
}

bool LineTermiosKept(const termios& wanted, const termios& got, bool pseudoTerminal) {
  tcflag_t cflagMask = CSTOPB | CRTSCTS | CLOCAL | CREAD;
  if (!pseudoTerminal) cflagMask |= CSIZE | PARENB | PARODD;
  const tcflag_t iflagMask = IXON | IXOFF | IXANY;
  if ((wanted.c_cflag & cflagMask) != (got.c_cflag & cflagMask)) return false;
  if ((wanted.c_iflag & iflagMask) != (got.c_iflag & iflagMask)) return false;
  if ((wanted.c_lflag & (ICANON | ECHO | ISIG)) != (got.c_lflag & (ICANON | ECHO | ISIG))) {
    return false;
  }
  if (wanted.c_iflag & (IXON | IXOFF)) {
    if (wanted.c_cc[VSTART] != got.c_cc[VSTART] || wanted.c_cc[VSTOP] != got.c_cc[VSTOP]) {
      return false;
    }
  }
  return true;
}

}  // namespace kestra::platform
