/*
 * Tests kestra's Result through two helpers. Half gives half of an even number or a failure naming
 * the odd one, and Even forwards that failure as a Result<void>. The tests check the value, the
 * error text, value_or and moving out a value that cannot be copied.
 */
#include "base/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kestra {
namespace {

Result<int> Half(int n) {
  if (n % 2 != 0) return Fail(std::to_string(n) + " is odd");
  return n / 2;
}

Result<void> Even(int n) {
  // The error text passes through unchanged, so Even(3) reports "3 is odd".
  if (Result<int> half = Half(n); !half) return Fail(half.error());
  return {};
}

TEST(Result, CarriesEitherTheValueOrWhatFailed) {
  const Result<int> half = Half(8);
  ASSERT_TRUE(half.has_value());
  EXPECT_EQ(*half, 4);
  EXPECT_EQ(half.value_or(-1), 4);

  const Result<int> odd = Half(7);
  ASSERT_FALSE(odd);
  EXPECT_EQ(odd.error(), "7 is odd");
  EXPECT_EQ(odd.value_or(-1), -1);

  EXPECT_TRUE(Even(2).has_value());
  const Result<void> notEven = Even(3);
  ASSERT_FALSE(notEven);
  EXPECT_EQ(notEven.error(), "3 is odd");
}

// A value that cannot be copied (a file, a device) is handed out by moving.
TEST(Result, HandsOutAValueThatCanOnlyBeMoved) {
  Result<std::unique_ptr<int>> made = std::make_unique<int>(5);
  ASSERT_TRUE(made);
  // The value is taken from an rvalue, so the unique_ptr is moved out rather than copied.
  std::unique_ptr<int> taken = std::move(made).value();
  EXPECT_EQ(*taken, 5);
}

}  // namespace
}  // namespace kestra
