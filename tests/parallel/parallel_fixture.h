// A clean link with the parallel and USB fakes installed, for each test.
#pragma once

#include <gtest/gtest.h>

#include "link/link_state.h"
#include "link/parallel_channel.h"
#include "support/fake_link_backends.h"
#include "support/own_link.h"

namespace kestra::test {

class ParallelTest : public ::testing::Test, protected test::OwnLink {
 protected:
  void SetUp() override { UseFakes(fakes); }
  void TearDown() override {}

  FakeLinkBackends fakes;
};

}  // namespace kestra::test
