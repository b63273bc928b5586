// The virtual printer on a pseudo-terminal, opened as a serial link without
// flow control the way the port dialog opens one, on a link of the test's own
// marked open; Channel() is the exchange channel the core runs on it: the real link,
// the real clock, calls made in place, and a drain that keeps what it read in
// drained (the window would show it in its receive pane).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "link/clock.h"
#include "link/link_io.h"
#include "link/serial_channel.h"
#include "link/workers.h"
#include "protocol/exchange.h"
#include "sim/virtual_printer.h"
#include "support/own_link.h"

namespace kestra::test {

class PrinterLinkTest : public ::testing::Test, protected OwnLink {
 protected:
  static constexpr std::int32_t kFlowNone = 2;

  explicit PrinterLinkTest(std::int32_t baud = 9600) : baud_(baud) {}

  void SetUp() override {
    ASSERT_TRUE(printer.Running()) << printer.Error();
    ASSERT_TRUE(link::OpenSerial(PrinterLink(), printer.DevicePath(), baud_, 8, 1, kFlowNone, 0))
        << PrinterLink().LastSerialError();
    PrinterLink().SetKind(link::kPortSerial);
    PrinterLink().SetOpen(true);
  }
  protocol::ExchangeChannel Channel() {
    protocol::ExchangeChannel channel;
    channel.io = RealIo();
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
