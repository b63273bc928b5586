// What the download adds on top of the writes it is made of.
//
// Serial: a 1 MiB file through DownloadFile to the virtual printer over a
// pseudo-terminal, one byte per WriteData, beside the same megabyte written
// by bare per-byte WriteData calls to the same kind of printer in the same
// run. The per_byte counters of the two should differ by at most a tenth:
// the file reading, pacing and bar must not show beside a system call.
//
// Printer class: a 16 MiB file through DownloadFile on the usblp backend (a
// pseudo-terminal node drained by a thread), beside bare write(2) calls of
// the same 1000-byte blocks on the same kind of node. The large-file ending's
// fixed 450 ms of waits are left out (they are the printer's time, not the
// program's), and so are reopening the link each round.
//
// Run with ./scripts/bench download_bench (a release build).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "link/file_download.h"
#include "link/link_state.h"
#include "link/port_open.h"
#include "link/serial_channel.h"
#include "link/workers.h"
#include "sim/virtual_printer.h"
#include "support/serial_to_printer.h"

namespace {

using namespace kestra;
namespace fs = std::filesystem;

constexpr std::size_t kSerialBytes = 1 << 20;
constexpr std::size_t kBlockBytes = std::size_t{16} << 20;

// Printable bytes only: the virtual printer takes them as plain text and
// answers nothing.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(0x20 + i * 7 % 95);
  return bytes;
}

class ScratchFile {
 public:
  explicit ScratchFile(std::size_t size)
      : path_(fs::temp_directory_path() / ("kestra-download-bench-" + std::to_string(::getpid()) +
                                           "-" + std::to_string(size))) {
    std::ofstream(path_, std::ios::binary) << Pattern(size);
  }
  ~ScratchFile() { fs::remove(path_); }
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
};

void ReportPerByte(benchmark::State& state, std::size_t bytesPerIteration) {
  const auto bytes = static_cast<std::int64_t>(bytesPerIteration) * state.iterations();
  state.SetBytesProcessed(bytes);
  state.counters["per_byte"] = benchmark::Counter(
      static_cast<double>(bytes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Waits until the printer has everything, so that no round's bytes spill
// into the next, then forgets them.
void Settle(sim::VirtualPrinter& printer, std::size_t bytes) {
  printer.WaitForReceived(bytes, std::chrono::seconds(30));
  printer.ClearReceived();
}

void BM_SerialBareWriteDataPerByte(benchmark::State& state) {
  sim::VirtualPrinter printer;
  link::Link printerLink;
  if (!printer.Running() || !bench::OpenSerialTo(printerLink, printer)) {
    return state.SkipWithError("no printer");
  }
  const std::string bytes = Pattern(kSerialBytes);
  for (auto _ : state) {
    for (const char& byte : bytes) {
      if (!link::WriteData(printerLink, &byte, 1, link::kDownloadWriteTimeoutMs))
        return state.SkipWithError("WriteData failed");
    }
    state.PauseTiming();
    Settle(printer, bytes.size());
    state.ResumeTiming();
  }
  ReportPerByte(state, kSerialBytes);
}
BENCHMARK(BM_SerialBareWriteDataPerByte)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SerialDownload1MiB(benchmark::State& state) {
  sim::VirtualPrinter printer;
  link::Link printerLink;
  if (!printer.Running() || !bench::OpenSerialTo(printerLink, printer)) {
    return state.SkipWithError("no printer");
  }
  const ScratchFile file(kSerialBytes);
  const link::LinkIo io = link::RealLinkIo(printerLink);
  std::uint64_t sentSeen = 0;
  link::DownloadObserver observer;
  observer.setBar = [](int position) { benchmark::DoNotOptimize(position); };
  observer.sent = [&sentSeen](std::uint64_t sent, std::uint64_t) { sentSeen = sent; };
  for (auto _ : state) {
    const link::DownloadResult result = link::DownloadFile(file.path(), io, observer);
    if (result.outcome != link::DownloadOutcome::kDoneLinkOpen) {
      return state.SkipWithError("download failed");
    }
    state.PauseTiming();
    Settle(printer, kSerialBytes);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(sentSeen);
  ReportPerByte(state, kSerialBytes);
}
BENCHMARK(BM_SerialDownload1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

// A usblp node: a pseudo-terminal whose far end a thread reads and drops.
class DrainedNode {
 public:
  DrainedNode() {
    char name[128] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) std::abort();
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    path_ = name;
    folder_ = fs::temp_directory_path() / ("kestra-usblp-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    fs::remove(folder_ / "lp0");
    fs::create_symlink(path_, folder_ / "lp0");
    ::setenv("KESTRA_USBLP_DIR", folder_.c_str(), 1);
    reader_ = std::thread([this] { Drain(); });
  }
  ~DrainedNode() {
    stop_ = true;
    reader_.join();
    ::unsetenv("KESTRA_USBLP_DIR");
    fs::remove_all(folder_);
    close(slave_);
    close(master_);
  }
  const std::string& path() const { return path_; }

 private:
  void Drain() {
    static char buffer[1 << 16];
    while (!stop_) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 50) > 0 && read(master_, buffer, sizeof buffer) < 0) break;
    }
  }

  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  fs::path folder_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

void BM_PrinterClassBareBlockWrites(benchmark::State& state) {
  DrainedNode node;
  const int fd = open(node.path().c_str(), O_WRONLY | O_NOCTTY);
  const std::string bytes = Pattern(kBlockBytes);
  for (auto _ : state) {
    for (std::size_t at = 0; at < bytes.size(); at += link::kDownloadBlockBytes) {
      const std::size_t count = std::min<std::size_t>(link::kDownloadBlockBytes, bytes.size() - at);
      std::size_t done = 0;
      while (done < count) {
        const ssize_t n = write(fd, bytes.data() + at + done, count - done);
        if (n <= 0) return state.SkipWithError("write failed");
        done += static_cast<std::size_t>(n);
      }
    }
  }
  ReportPerByte(state, kBlockBytes);
  close(fd);
}
BENCHMARK(BM_PrinterClassBareBlockWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrinterClassDownload16MiB(benchmark::State& state) {
  DrainedNode node;
  link::Link printerLink;
  const ScratchFile file(kBlockBytes);
  const link::LinkIo io = link::RealLinkIo(printerLink);
  link::DownloadObserver observer;
  observer.wait = [](std::uint32_t) {};  // the printer's 450 ms, not the program's
  for (auto _ : state) {
    state.PauseTiming();
    if (!link::OpenUsbPrinterLink(printerLink, "1", 0)) {
      return state.SkipWithError("the node did not open");
    }
    state.ResumeTiming();
    const link::DownloadResult result = link::DownloadFile(file.path(), io, observer);
    if (result.outcome != link::DownloadOutcome::kDoneLinkClosed) {
      return state.SkipWithError("download failed");
    }
  }
  ReportPerByte(state, kBlockBytes);
}
BENCHMARK(BM_PrinterClassDownload16MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
