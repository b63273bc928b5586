// The line for the fault matrix: the virtual printer opened as a serial link
// (XON/XOFF flow, so a printer's XOFF holds the tool's writes) through a
// serial backend that can be unplugged, the exchange channel the core runs on
// it, and each fault of the matrix on demand:
//
//   silent       the printer takes every command and answers none
//   hangs up     the printer closes the line (the tool's calls fail with EIO)
//   unplugged    the adapter disappears (every call fails with ENODEV)
//   garbage      every answer is as long as the right one and means nothing
//   byte by byte every answer comes one byte at a time, 20 ms apart
//   holds XOFF   the printer has sent XOFF: the tool's writes wait
//   late         every answer comes 500 ms after its command
//
// Hanging up and unplugging can wait for a number of the channel's writes,
// so they strike in the middle of a long exchange, at the same place every
// run. Reconnect() ends the
// fault the way a user would (a new printer after a hang-up, the adapter
// plugged back, the port opened again), so a test can check that the next
// action works.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "link/serial_device.h"
#include "link/workers.h"
#include "protocol/exchange.h"
#include "sim/virtual_printer.h"
#include "support/unpluggable_serial.h"

namespace kestra::test {

enum class Fault { kNone, kSilent, kHangUp, kUnplugged, kGarbage, kByteByByte, kXoff, kLate };

inline constexpr Fault kEveryFault[] = {Fault::kNone,      Fault::kSilent,     Fault::kHangUp,
                                        Fault::kUnplugged, Fault::kGarbage,    Fault::kByteByByte,
                                        Fault::kXoff,      Fault::kLate};

const char* FaultName(Fault fault);

// How long after its command the late printer answers.
inline constexpr std::chrono::milliseconds kLateBy{500};
// What a cell may take beyond its time limit: thread wake-ups and a loaded
// machine, never a missed deadline.
inline constexpr std::chrono::milliseconds kMargin{1500};

class FaultLine {
 public:
  FaultLine();
  ~FaultLine();
  FaultLine(const FaultLine&) = delete;
  FaultLine& operator=(const FaultLine&) = delete;

  sim::VirtualPrinter& Printer() { return *printer_; }
  // The link to the printer, on a serial backend that can be unplugged.
  link::Link& PrinterLink() { return *link_; }
  protocol::ExchangeChannel Channel();
  // What the channel's drains read (the window's receive pane).
  const std::string& Drained() const { return drained_; }

  // Starts the fault; hanging up and unplugging strike just before the
  // channel's write number afterWrites + 1 (at once for 0).
  void Apply(Fault fault, int afterWrites = 0);
  // Whether the fault has struck.
  bool Struck() const { return struck_.load(); }
  // Ends the fault and opens the link again; false (with a test failure)
  // when the port does not open.
  bool Reconnect();

  static int Descriptors();

 private:
  bool Open();
  void Strike(Fault fault);

  std::unique_ptr<link::SerialDeviceOpener> ownReal_;
  link::SerialDeviceOpener* real_ = nullptr;
  std::unique_ptr<UnpluggableSerialOpener> opener_;
  std::unique_ptr<sim::VirtualPrinter> printer_;
  link::ReceivePane pane_;
  std::string drained_;
  Fault pending_ = Fault::kNone;
  int writesBeforeStrike_ = -1;  // -1: nothing pending
  std::atomic<bool> struck_{false};
  Fault struckFault_ = Fault::kNone;
  std::unique_ptr<link::Link> link_;
};

// Milliseconds a call took.
template <typename Call>
std::chrono::milliseconds Timed(Call&& call) {
  const auto start = std::chrono::steady_clock::now();
  call();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

}  // namespace kestra::test
