// A Clock for tests that moves only when told: every TickMs() returns the
// current tick and then advances it by the step, and SleepMs() advances it by
// the time slept, without sleeping. With step 0 time stands still until a
// test moves it; with step 1 a polling loop sees time pass one millisecond per
// look, so a deadline ends it after a known number of looks.
#pragma once

#include <atomic>
#include <cstdint>

#include "link/clock.h"

namespace kestra::test {

class SteppingClock final : public link::Clock {
 public:
  explicit SteppingClock(std::uint32_t startMs = 1000, std::uint32_t stepMs = 0)
      : now_(startMs), step_(stepMs) {}

  std::uint32_t TickMs() override { return now_.fetch_add(step_); }
  void SleepMs(std::uint32_t ms) override { now_ += ms; }

  void Advance(std::uint32_t ms) { now_ += ms; }
  void SetStep(std::uint32_t stepMs) { step_ = stepMs; }
  std::uint32_t Now() const { return now_; }

 private:
  std::atomic<std::uint32_t> now_;
  std::atomic<std::uint32_t> step_;
};

}  // namespace kestra::test
