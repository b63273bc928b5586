// How fast the serial data path moves bytes over a pseudo-terminal: one byte
// per WriteData call, as the send worker writes a page, beside whole blocks
// through the same WriteData and beside plain write(2) calls on the same
// terminal, the floor the operating system sets. A per-byte cost of a few
// microseconds keeps even a 921600-baud line (about 11 µs per byte) the
// bottleneck rather than the program.
//
// Read the CPU column as the program's own cost per call: it counts only the
// writing thread. The real-time column adds the waits for the printer thread
// and for a busy machine's scheduler.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "link/link.h"
#include "link/serial_channel.h"
#include "link/serial_device.h"

namespace {

using namespace kestra::link;

// The printer's end: a thread that reads and drops everything at once, so the
// terminal's buffer never fills and only the writing side is measured.
class DrainingPrinter {
 public:
  DrainingPrinter() {
    char name[128] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) std::abort();
    path_ = name;
    termios raw{};
    tcgetattr(master_, &raw);
    cfmakeraw(&raw);
    tcsetattr(master_, TCSANOW, &raw);
    reader_ = std::thread([this] { Drain(); });
  }
  ~DrainingPrinter() {
    stop_ = true;
    reader_.join();
    close(slave_);
    close(master_);
  }
  const std::string& path() const { return path_; }

 private:
  void Drain() {
    char buffer[65536];
    while (!stop_) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 50) > 0 && read(master_, buffer, sizeof buffer) < 0) break;
    }
  }

  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

constexpr std::uint32_t kWriteLimitMs = 1000;

bool OpenLink(Link& printerLink, const DrainingPrinter& printer) {
  return OpenSerial(printerLink, printer.path(), 921600, 8, 1, 2, 0);
}

void ReportPerByte(benchmark::State& state, std::int64_t bytesPerIteration) {
  const auto bytes = static_cast<double>(state.iterations() * bytesPerIteration);
  state.SetBytesProcessed(state.iterations() * bytesPerIteration);
  // Seconds per byte, shown with an SI prefix ("2.3us").
  state.counters["per_byte"] =
      benchmark::Counter(bytes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WriteDataPerByte(benchmark::State& state) {
  DrainingPrinter printer;
  Link printerLink;
  if (!OpenLink(printerLink, printer)) {
    return state.SkipWithError(printerLink.LastSerialError().c_str());
  }
  const char byte = 'A';
  for (auto _ : state) {
    if (!WriteData(printerLink, &byte, 1, kWriteLimitMs)) {
      return state.SkipWithError("WriteData failed");
    }
  }
  ReportPerByte(state, 1);
}
BENCHMARK(BM_WriteDataPerByte)->UseRealTime();

void BM_WriteDataBulk(benchmark::State& state) {
  DrainingPrinter printer;
  Link printerLink;
  if (!OpenLink(printerLink, printer)) {
    return state.SkipWithError(printerLink.LastSerialError().c_str());
  }
  const std::string block(static_cast<std::size_t>(state.range(0)), 'B');
  for (auto _ : state) {
    if (!WriteData(printerLink, block.data(), static_cast<std::int32_t>(block.size()),
                   kWriteLimitMs)) {
      return state.SkipWithError("WriteData failed");
    }
  }
  ReportPerByte(state, state.range(0));
}
BENCHMARK(BM_WriteDataBulk)->Arg(4096)->UseRealTime();

// write(2) of one byte on the same kind of terminal, without the data path.
void BM_PlainWritePerByte(benchmark::State& state) {
  DrainingPrinter printer;
  const int fd = open(printer.path().c_str(), O_RDWR | O_NOCTTY);
  termios raw{};
  tcgetattr(fd, &raw);
  cfmakeraw(&raw);
  tcsetattr(fd, TCSANOW, &raw);
  const char byte = 'C';
  for (auto _ : state) {
    if (write(fd, &byte, 1) != 1) return state.SkipWithError("write failed");
  }
  ReportPerByte(state, 1);
  close(fd);
}
BENCHMARK(BM_PlainWritePerByte)->UseRealTime();

}  // namespace
