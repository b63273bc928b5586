// A kestra-cli command run inside the test's own process (its Run* call on
// the test's fakes), with its exit status and what it said on standard
// error, where the command line's messages go.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace kestra::test {

struct CommandOutcome {
  int status = 0;
  std::string err;
};

template <typename Run>
CommandOutcome RunCapturingStderr(Run run) {
  ::testing::internal::CaptureStderr();
  const int status = run();
  return {status, ::testing::internal::GetCapturedStderr()};
}

}  // namespace kestra::test
