// The virtual printer on a pseudo-terminal, opened as a serial link without
// flow control the way the port dialog opens one, and marked open in the link
// state; Channel() is the exchange channel the core runs on it: the real link,
// the real clock, calls made in place, and a drain that keeps what it read in
// drained (the window would show it in its receive pane).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "link/clock.h"
#include "link/link_io.h"
#include "link/link_state.h"
#include "link/serial_channel.h"
#include "link/workers.h"
#include "protocol/exchange.h"
#include "sim/virtual_printer.h"

namespace kestra::test {

class PrinterLinkTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kFlowNone = 2;

  explicit PrinterLinkTest(std::int32_t baud = 9600) : baud_(baud) {}

  void SetUp() override {
    link::ResetLinkState();
    link::ResetWorkerFlags();
    ASSERT_TRUE(printer.Running()) << printer.Error();
    ASSERT_TRUE(link::OpenSerial(printer.DevicePath(), baud_, 8, 1, kFlowNone, 0))
        << link::LastSerialError();
    link::LinkState().PortKind = link::kPortSerial;
    link::LinkState().PortOpen = true;
  }
  void TearDown() override {
    link::ResetLinkState();
    link::ResetWorkerFlags();
  }

  protocol::ExchangeChannel Channel() {
    protocol::ExchangeChannel channel;
    channel.io = link::RealLinkIo();
    channel.io.clock = &link::SystemClock();
    pane.hexViewChecked = [] { return false; };
    pane.insert = [this](const std::string& text) { drained += text; };
    channel.flushReceived = [this, io = channel.io] { link::FlushReceived(io, pane); };
    return channel;
  }

  sim::VirtualPrinter printer;
  link::ReceivePane pane;
  std::string drained;

 private:
  std::int32_t baud_;
};

}  // namespace kestra::test
