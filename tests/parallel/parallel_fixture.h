// A clean link with the parallel and USB fakes installed, for each test.
#pragma once

#include <gtest/gtest.h>

#include "link/link_state.h"
#include "link/parallel_channel.h"
#include "support/fake_link_backends.h"

namespace kestra::test {

class ParallelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    link::ResetLinkState();
    link::ResetParallelChannel();
    fakes.InstallInto(link::Backends());
  }
  void TearDown() override {
    link::ResetParallelChannel();
    link::ResetLinkState();
  }

  FakeLinkBackends fakes;
};

}  // namespace kestra::test
