// The link's backends on Windows: the COM port through the Win32 serial
// calls, network printers through Winsock, and the clock. Parallel and USB printers have no Windows backend yet
// (they would need the port-I/O driver service and WinUSB or the USB
// printing class): their slots stay empty, and the command line says so
// before it tries them.
#include <windows.h>

#include "link/clock.h"
#include "platform/real_backends.h"
#include "platform/tcp_connector.h"
#include "platform/win32_serial.h"

namespace kestra::platform {
namespace {

class Win32Clock final : public link::Clock {
 public:
  // Milliseconds of the performance counter, cut to 32 bits like the tick
  // count the printer's timing rules were written against (every deadline
  // compares by difference, so the wrap does no harm). GetTickCount itself
  // moves in steps of the 15.6 ms system tick on most PCs.
  std::uint32_t TickMs() override {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<std::uint32_t>(now.QuadPart / (frequency_ / 1000));
  }
  void SleepMs(std::uint32_t ms) override { Sleep(ms); }

 private:
  static LONGLONG Frequency() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
  }
  const LONGLONG frequency_ = Frequency();
};

}  // namespace

link::LinkBackends RealLinkBackends() {
  static Win32Clock clock;
  link::LinkBackends backends;
  backends.clock = &clock;
  backends.serial = &Win32SerialOpener();
  backends.network = &TcpConnector();
  return backends;
}

}  // namespace kestra::platform
