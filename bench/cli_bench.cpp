// What the command line's production-line features cost.
//
// Batch: a configuration write with --verify (the whole update, the 3 s the
// printer is given to take it, and every word read back) to one virtual
// printer, and the same to eight at once, each on its own pseudo-terminal,
// in the same run. Each port runs on its own thread with its own link
// record, so eight should take little more than one: at most 1.3 times.
//
// Log: a 1 MiB serial download, one byte per write, to the virtual printer,
// without and with the protocol log in force (a line per write, written at
// once, by the log's writer thread). The per_byte counters should differ by
// at most 5 %; process_cpu_ms shows what the writer thread costs besides
// (on a loaded machine the wall time varies far more than the CPU time).
// Unpaced, the pseudo-terminal takes the bytes as fast as the program hands
// them over, so the log's work competes with the transfer for the cores; the
// Paced pair sends 64 KiB over a line the virtual printer paces at 115200
// baud (11 bit times a character), as a real line carries them.
//
// Run with ./scripts/bench cli_bench (a release build).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_config.h"
#include "link/file_download.h"
#include "link/link_state.h"
#include "link/serial_channel.h"
#include "link/transfer_log.h"
#include "protocol/protocol_log.h"
#include "sim/virtual_printer.h"
#include "support/serial_to_printer.h"

namespace {

using namespace kestra;
namespace fs = std::filesystem;

constexpr std::size_t kSerialBytes = 1 << 20;
constexpr std::size_t kPacedBytes = 64 << 10;

fs::path Scratch(const std::string& name) {
  return fs::temp_directory_path() /
         ("kestra-cli-bench-" + std::to_string(::getpid()) + "-" + name);
}

// The per-port result lines are not what is measured: standard error goes
// to /dev/null for a while and comes back after.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, STDERR_FILENO);
      ::close(null);
    }
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

void BM_VerifiedConfigWrite(benchmark::State& state) {
  const auto printers = static_cast<std::size_t>(state.range(0));
  std::vector<std::unique_ptr<sim::VirtualPrinter>> sims;
  cli::GlobalOptions options;
  options.command = "config write";
  options.verify = true;
  options.line.baud = 115200;
  for (std::size_t i = 0; i < printers; ++i) {
    sims.push_back(std::make_unique<sim::VirtualPrinter>());
    if (!sims.back()->Running()) return state.SkipWithError("no printer");
    options.ports.push_back(sims.back()->DevicePath());
  }
  int status = 0;
  const std::string file = Scratch("printer.ini").string();
  {
    const QuietStandardError quiet;
    // A printer's whole configuration, saved as the dialog saves it.
    cli::GlobalOptions reading = options;
    reading.ports.resize(1);
    if (cli::RunConfig(reading, {"read", file}) != 0) return state.SkipWithError("no file");
    for (auto _ : state) {
      status = cli::RunConfig(options, {"write", file});
      if (status != 0) break;
    }
  }
  if (status != 0) state.SkipWithError("the write failed");
  fs::remove(file);
  state.counters["printers"] = static_cast<double>(printers);
}
BENCHMARK(BM_VerifiedConfigWrite)
    ->Arg(1)
    ->Arg(8)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every thread's CPU time so far, the virtual printer's included (it is
// the same in both runs).
double ProcessCpuMs() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void Download(benchmark::State& state, std::size_t size, bool logged, bool paced) {
  sim::VirtualPrinter printer;
  link::Link printerLink;
  if (!printer.Running() || !bench::OpenSerialTo(printerLink, printer)) {
    return state.SkipWithError("no printer");
  }
  if (paced) printer.SetLinePace(115200, 11);
  const fs::path file = Scratch("download.bin");
  {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0x20 + i * 7 % 95);
    std::ofstream(file, std::ios::binary) << bytes;
  }
  const fs::path logPath = Scratch("wire.log");
  protocol::ProtocolLog log(logPath.string());
  if (logged) printerLink.AttachTransferLog(&log, printer.DevicePath());
  const link::LinkIo io = link::RealLinkIo(printerLink);
  // The writer thread's work shows only in the process's CPU time, not in
  // the benchmark's (this thread's): both are reported.
  double processCpuMs = 0;
  for (auto _ : state) {
    const double cpuBefore = ProcessCpuMs();
    const link::DownloadResult result = link::DownloadFile(file.string(), io, {});
    if (result.outcome != link::DownloadOutcome::kDoneLinkOpen) {
      return state.SkipWithError("download failed");
    }
    // On a paced line the download is over when the printer has the last
    // byte: the pseudo-terminal holds kilobytes the line has yet to carry.
    if (paced) {
      printer.WaitForReceived(size, std::chrono::seconds(30));
      std::this_thread::sleep_until(printer.LineQuietAt());
    }
    state.PauseTiming();
    if (logged) log.Flush();
    processCpuMs += ProcessCpuMs() - cpuBefore;
    printer.WaitForReceived(size, std::chrono::seconds(30));
    printer.ClearReceived();
    state.ResumeTiming();
  }
  const auto bytes = static_cast<std::int64_t>(size) * state.iterations();
  state.SetBytesProcessed(bytes);
  state.counters["per_byte"] = benchmark::Counter(
      static_cast<double>(bytes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["process_cpu_ms"] = processCpuMs / static_cast<double>(state.iterations());
  printerLink.AttachTransferLog(nullptr);
  fs::remove(file);
  fs::remove(logPath);
}

// The log's own work for a download's megabyte of one-byte writes, without
// the download: what the transferring thread spends handing each byte over
// (the benchmark's CPU time) and what the whole process spends on it, the
// writer thread's formatting and writing included (process_cpu_per_byte). On
// a loaded machine these CPU times hold still where the download's wall time
// does not; set beside the download's own process CPU time per byte they
// give the log's share.
void BM_LogOfOneByteWrites(benchmark::State& state) {
  const fs::path logPath = Scratch("bytes.log");
  protocol::ProtocolLog log(logPath.string());
  if (!log.Opened()) return state.SkipWithError("no log");
  const std::string* port = log.KeepPortName("/dev/pts/9");
  std::string bytes(kSerialBytes, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0x20 + i * 7 % 95);
  double processCpuMs = 0;
  for (auto _ : state) {
    const double cpuBefore = ProcessCpuMs();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      log.Transfer(port, link::kPortSerial, link::TransferDirection::kSent,
                   std::string_view(bytes).substr(i, 1), true);
    }
    log.Flush();
    processCpuMs += ProcessCpuMs() - cpuBefore;
  }
  const double transfers =
      static_cast<double>(kSerialBytes) * static_cast<double>(state.iterations());
  state.counters["process_cpu_per_byte_ns"] = processCpuMs * 1e6 / transfers;
  state.counters["per_byte"] =
      benchmark::Counter(transfers, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  fs::remove(logPath);
}
BENCHMARK(BM_LogOfOneByteWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SerialDownload1MiBWithoutLog(benchmark::State& state) {
  Download(state, kSerialBytes, false, false);
}
BENCHMARK(BM_SerialDownload1MiBWithoutLog)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SerialDownload1MiBWithLog(benchmark::State& state) {
  Download(state, kSerialBytes, true, false);
}
BENCHMARK(BM_SerialDownload1MiBWithLog)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PacedDownload64KiBWithoutLog(benchmark::State& state) {
  Download(state, kPacedBytes, false, true);
}
BENCHMARK(BM_PacedDownload64KiBWithoutLog)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_PacedDownload64KiBWithLog(benchmark::State& state) {
  Download(state, kPacedBytes, true, true);
}
BENCHMARK(BM_PacedDownload64KiBWithLog)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
