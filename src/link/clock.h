// Every wait and every tick of the link goes through a Clock, so that the
// printer's timing rules (the 100 ms poll, the 250 ms register wait, a write's
// time limit) read as straight-line code and unit tests can run them on a fake
// clock in microseconds. TickMs is monotonic milliseconds, like the tick count
// the timing rules were written against.
#pragma once

#include <cstdint>

namespace kestra::link {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint32_t TickMs() = 0;
  virtual void SleepMs(std::uint32_t ms) = 0;
};

// The process's real monotonic clock.
Clock& SystemClock();

}  // namespace kestra::link
