// How long a full configuration read and a full update take through the real
// serial link against the virtual printer on a pseudo-terminal set to 115200
// baud, beside two yardsticks:
//  - vs_fixed_wait: the time against 94 x 250 ms, what a read takes when every
//    word waits out the whole reply time;
//  - vs_line: the time against what the bytes of the exchange need on a real
//    115200-baud line (10 bits a character); a pseudo-terminal itself carries
//    them at once, so this is the cost of the waits and the program.
// A read returns as soon as four digits and CR LF are in, polling every
// kReplyPollSliceMs, so each word costs about one slice. The update's fixed
// 3 s pause after the words (the printer's settling time) is left out: it is
// a constant the printer asks for, not a cost of the words.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "config/config_sequences.h"
#include "config/full_register_map.h"
#include "link/clock.h"
#include "link/link.h"
#include "link/serial_channel.h"
#include "link/workers.h"
#include "protocol/commands.h"
#include "sim/virtual_printer.h"

namespace {

using namespace kestra;

constexpr double kBaud = 115200.0;
constexpr double kBitsPerCharacter = 10.0;
constexpr double kFixedWaitReadSeconds = 94 * 0.250;

double LineSeconds(double characters) {
  return characters * kBitsPerCharacter / kBaud;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Plain ratios: the time of one run over each yardstick.
void SetRatios(benchmark::State& state, double seconds, double lineSeconds) {
  const double perRun = seconds / static_cast<double>(state.iterations());
  state.counters["vs_fixed_wait"] = perRun / kFixedWaitReadSeconds;
  state.counters["vs_line"] = perRun / lineSeconds;
}

struct Bench {
  sim::VirtualPrinter printer;
  link::Link printerLink;
  link::ReceivePane pane;
  config::Settings settings = config::RegisterEngine::InitialSettings(config::FullRegisterMap());
  config::PreservedWords preserved;
  bool listed = false;
  config::RegisterEngine engine{config::FullRegisterMap(), settings, preserved, listed};

  Bench() {
    if (!printer.Running() ||
        !link::OpenSerial(printerLink, printer.DevicePath(), 115200, 8, 1, 2, 0)) {
      std::abort();
    }
    printerLink.SetKind(link::kPortSerial);
    printerLink.SetOpen(true);
    pane.hexViewChecked = [] { return false; };
    pane.insert = [](const std::string&) {};
  }

  protocol::ExchangeChannel Channel(bool skipSettle) {
    protocol::ExchangeChannel channel;
    channel.io = link::RealLinkIo(printerLink);
    channel.io.clock = &link::SystemClock();
    channel.flushReceived = [this, io = channel.io] { link::FlushReceived(io, pane); };
    const std::uint32_t settle = config::FullRegisterMap().updateFrame.settleWaitMs;
    channel.wait = [skipSettle, settle](std::uint32_t ms) {
      if (skipSettle && ms == settle) return;
      link::SystemClock().SleepMs(ms);
    };
    return channel;
  }
};

void BM_FullRead(benchmark::State& state) {
  Bench bench;
  const protocol::ExchangeChannel channel = bench.Channel(false);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!config::ReadAllWords(channel, bench.engine).complete) state.SkipWithError("read failed");
  }
  const double seconds = SecondsSince(start);
  SetRatios(state, seconds, LineSeconds(94.0 * (5 + 6)));  // STX K e a a, then hhhh CR LF
}
BENCHMARK(BM_FullRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_FullUpdate(benchmark::State& state) {
  Bench bench;
  if (!config::ReadAllWords(bench.Channel(false), bench.engine).complete) std::abort();
  const protocol::ExchangeChannel channel = bench.Channel(true);
  int words = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const config::UpdateOutcome outcome = config::UpdateAllWords(channel, bench.engine);
    if (outcome.result != config::UpdateResult::kDone) state.SkipWithError("update failed");
    words = outcome.wordsWritten;
  }
  const double seconds = SecondsSince(start);
  const double characters = static_cast<double>(protocol::CommandCheckPrefixCmd().size() +
                                                protocol::CommandCheckCmd(1).size() +
                                                protocol::ConfigUpdateEndCmd().size() +
                                                protocol::CommandCheckCmd(0).size()) +
                            words * 9.0;
  state.counters["words"] = words;
  SetRatios(state, seconds, LineSeconds(characters));
}
BENCHMARK(BM_FullUpdate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
