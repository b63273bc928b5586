// A clean link with the USB (and parallel) fakes installed, for each test.
#pragma once

#include <gtest/gtest.h>

#include "link/link_state.h"
#include "support/fake_link_backends.h"
#include "support/own_link.h"

namespace kestra::test {

class UsbTest : public ::testing::Test, protected test::OwnLink {
 protected:
  void SetUp() override { UseFakes(fakes); }

  FakeLinkBackends fakes;
};

}  // namespace kestra::test
