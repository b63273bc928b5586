// What the window benchmarks share: a link that talks to no printer, the
// fastest serial line to a virtual printer, the benchmark thread's CPU time
// and percentiles of measured times.
#pragma once

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "link/link.h"
#include "link/link_io.h"
#include "link/serial_channel.h"
#include "sim/virtual_printer.h"

namespace kestra::bench {

// A closed serial link whose writes all succeed and whose reads bring nothing.
inline link::LinkIo SilentLink() {
  static link::Link closed;
  link::LinkIo io;
  io.link = &closed;
  io.write = [](const char*, std::int32_t, std::uint32_t) { return true; };
  io.read = [] { return link::ReadResult{}; };
  return io;
}

// The window's link with its reads counted: how much the receive worker
// drained. allShown turns true once total bytes were read (never while total
// is 0), seen at the worker's next wait for the line.
struct DrainCounter {
  std::atomic<std::uint64_t> read{0};
  std::atomic<std::uint64_t> total{0};
  std::atomic<bool> allShown{false};

  link::LinkIo Io(link::Link& printerLink) {
    link::LinkIo io = link::RealLinkIo(printerLink);
    io.read = [this, read = io.read] {
      link::ReadResult result = read();
      this->read += result.text.size();
      return result;
    };
    io.waitReadable = [this, wait = io.waitReadable](std::uint32_t timeoutMs) {
      if (total.load() != 0 && this->read.load() >= total.load()) allShown = true;
      return wait(timeoutMs);
    };
    return io;
  }
};

// The receive benchmarks' line: the port dialog's fastest rate, 8N1, no
// flow control, on printerLink, marked open as the port dialog leaves it.
inline bool OpenFastestSerialTo(link::Link& printerLink, const sim::VirtualPrinter& printer) {
  constexpr std::int32_t kFlowNone = 2;
  if (!printer.Running() ||
      !link::OpenSerial(printerLink, printer.DevicePath(), 921600, 8, 1, kFlowNone, 0)) {
    return false;
  }
  printerLink.SetOpen(true);
  return true;
}

// CPU time of this thread: the machine is shared, and wall time would
// measure the neighbours as much as the window.
inline double ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// The value below which fraction of values lie (0.5 the median, 1 the most).
inline double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

}  // namespace kestra::bench
