// A clean link with the USB (and parallel) fakes installed, for each test.
#pragma once

#include <gtest/gtest.h>

#include "link/link_state.h"
#include "support/fake_link_backends.h"

namespace kestra::test {

class UsbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    link::ResetLinkState();
    fakes.InstallInto(link::Backends());
  }
  void TearDown() override { link::ResetLinkState(); }

  FakeLinkBackends fakes;
};

}  // namespace kestra::test
