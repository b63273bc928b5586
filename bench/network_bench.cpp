// A network printer beside a serial one: the same virtual printer reached
// over TCP on the loopback address and over a pseudo-terminal, through the
// tool's own link.
//
// Configuration read: the 94 word reads of the full map, each answered as
// soon as the printer has it (both kinds wait on their descriptor for the
// reply, so this is the cost of the exchanges and the program).
// Download: a 1 MiB file through DownloadFile. Over the pseudo-terminal each
// byte is its own write, as on every serial link; over TCP the file goes in
// 1000-byte blocks, each waiting until the system has put it on the network.
// The large-file ending's fixed 450 ms of waits are left out: they are the
// printer's time, not the link's.
//
// Run with ./scripts/bench network_bench (a release build).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "config/config_sequences.h"
#include "config/full_register_map.h"
#include "link/clock.h"
#include "link/file_download.h"
#include "link/link.h"
#include "link/port_open.h"
#include "link/workers.h"
#include "sim/virtual_printer.h"
#include "support/serial_to_printer.h"

namespace {

using namespace kestra;
namespace fs = std::filesystem;

constexpr std::size_t kDownloadBytes = 1 << 20;

enum class Kind { kPseudoTerminal, kTcp };

// The printer and the open link to it, of either kind.
struct Connected {
  std::unique_ptr<sim::VirtualPrinter> printer;
  link::Link printerLink;

  explicit Connected(Kind kind) {
    if (kind == Kind::kTcp) {
      printer = std::make_unique<sim::VirtualPrinter>(sim::TcpListen{"127.0.0.1", 0});
      if (!printer->Running() ||
          !link::OpenNetworkLink(printerLink, {"127.0.0.1", printer->TcpPort()}, false)) {
        std::abort();
      }
      printerLink.PutLimitInForce(link::kDownloadWriteTimeoutMs);
    } else {
      printer = std::make_unique<sim::VirtualPrinter>();
      if (!printer->Running() || !bench::OpenSerialTo(printerLink, *printer)) std::abort();
    }
  }
};

void ConfigRead(benchmark::State& state, Kind kind) {
  Connected connected(kind);
  config::Settings settings = config::RegisterEngine::InitialSettings(config::FullRegisterMap());
  config::PreservedWords preserved;
  config::RegisterEngine engine{config::FullRegisterMap(), settings, preserved};
  link::ReceivePane pane;
  pane.hexViewChecked = [] { return false; };
  pane.insert = [](const std::string&) {};
  protocol::ExchangeChannel channel;
  channel.io = link::RealLinkIo(connected.printerLink);
  channel.io.clock = &link::SystemClock();
  channel.flushReceived = [&pane, io = channel.io] { link::FlushReceived(io, pane); };
  channel.wait = [](std::uint32_t ms) { link::SystemClock().SleepMs(ms); };
  for (auto _ : state) {
    if (!config::ReadAllWords(channel, engine).complete) return state.SkipWithError("read failed");
  }
}

void BM_ConfigReadOverPseudoTerminal(benchmark::State& state) {
  ConfigRead(state, Kind::kPseudoTerminal);
}
BENCHMARK(BM_ConfigReadOverPseudoTerminal)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConfigReadOverTcp(benchmark::State& state) {
  ConfigRead(state, Kind::kTcp);
}
BENCHMARK(BM_ConfigReadOverTcp)->Unit(benchmark::kMillisecond)->UseRealTime();

void Download(benchmark::State& state, Kind kind) {
  Connected connected(kind);
  const fs::path path = fs::temp_directory_path() /
                        ("kestra-network-bench-" + std::to_string(::getpid()) + ".bin");
  {
    // Printable bytes only: the printer takes them as plain text.
    std::string bytes(kDownloadBytes, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0x20 + i * 7 % 95);
    std::ofstream(path, std::ios::binary) << bytes;
  }
  const link::LinkIo io = link::RealLinkIo(connected.printerLink);
  link::DownloadObserver observer;
  observer.wait = [](std::uint32_t) {};
  for (auto _ : state) {
    const link::DownloadResult result = link::DownloadFile(path.string(), io, observer);
    if (result.outcome != link::DownloadOutcome::kDoneLinkOpen) {
      fs::remove(path);
      return state.SkipWithError("download failed");
    }
    state.PauseTiming();
    connected.printer->WaitForReceived(kDownloadBytes, std::chrono::seconds(30));
    connected.printer->ClearReceived();
    state.ResumeTiming();
  }
  fs::remove(path);
  state.SetBytesProcessed(static_cast<std::int64_t>(kDownloadBytes) * state.iterations());
}

void BM_Download1MiBOverPseudoTerminal(benchmark::State& state) {
  Download(state, Kind::kPseudoTerminal);
}
BENCHMARK(BM_Download1MiBOverPseudoTerminal)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Download1MiBOverTcp(benchmark::State& state) {
  Download(state, Kind::kTcp);
}
BENCHMARK(BM_Download1MiBOverTcp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
