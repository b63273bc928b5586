#include "link/clock.h"

#include <chrono>
#include <thread>

namespace kestra::link {
namespace {

class SteadyClock final : public Clock {
 public:
  std::uint32_t TickMs() override {
    using namespace std::chrono;
    // Wraps like a 32-bit tick count; every deadline compares by difference.
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  void SleepMs(std::uint32_t ms) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

}  // namespace

Clock& SystemClock() {
  static SteadyClock clock;
  return clock;
}

}  // namespace kestra::link
