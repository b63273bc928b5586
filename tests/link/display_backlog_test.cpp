// The window's backlog of received text and the receive worker's wait on it.
#include "link/display_backlog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kestra::link {
namespace {

using Clock = std::chrono::steady_clock;

TEST(DisplayBacklogTest, RoomDependsOnThePendingCountAgainstTheLimit) {
  struct Case {
    bool limitSet;
    std::size_t limit;
    std::size_t pending;
    bool room;
  };
  const Case cases[] = {
      {false, 0, 0, true},         // no limit set: never waits
      {false, 0, 1u << 30, true},  //
      {true, 100, 0, true},        //
      {true, 100, 99, true},       //
      {true, 100, 100, false},     // at the limit the worker holds off
      {true, 100, 5000, false},    // one batch past it too
      {true, 0, 0, false},         // a limit of nothing holds it always
  };
  for (const Case& c : cases) {
    DisplayBacklog backlog;
    if (c.limitSet) backlog.SetLimit(c.limit);
    backlog.Update(c.pending);
    EXPECT_EQ(backlog.Pending(), c.pending);
    EXPECT_EQ(backlog.WaitForRoom(0), c.room) << c.limit << " " << c.pending;
  }
}

TEST(DisplayBacklogTest, AFullBacklogWaitsOutItsTimeAndThenSaysNoRoom) {
  DisplayBacklog backlog;
  backlog.SetLimit(10);
  backlog.Update(10);
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(backlog.WaitForRoom(50));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));
}

TEST(DisplayBacklogTest, TheWindowCatchingUpEndsTheWaitEarly) {
  DisplayBacklog backlog;
  backlog.SetLimit(10);
  backlog.Update(10);
  std::thread window([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    backlog.Update(3);
  });
  const Clock::time_point start = Clock::now();
  EXPECT_TRUE(backlog.WaitForRoom(60000));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
  window.join();
}

}  // namespace
}  // namespace kestra::link
