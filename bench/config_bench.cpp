// How long a full configuration read and a full update take through the real
// serial link against the virtual printer on a pseudo-terminal set to 115200
// baud, beside two yardsticks:
//  - vs_fixed_wait: the time against 94 x 250 ms, what a read takes when every
//    word waits out the whole reply time;
//  - vs_line: the time against what the bytes of the exchange need on a real
//    115200-baud line.
// Unpaced, the pseudo-terminal carries the bytes at once (10 bits a character
// in the yardstick), so vs_line is the cost of the waits and the program. The
// Paced runs have the virtual printer pace the line at 11 bit times a
// character (8N1's ten and a margin), and their yardstick uses the same, so
// vs_line is how close the tool comes to the wire itself.
// A read returns as soon as four digits and CR LF are in: the exchange waits
// on the serial descriptor for the time left. The update's fixed 3 s pause
// after the words (the printer's settling time) is left out: it is a constant
// the printer asks for, not a cost of the words. A paced update is timed until
// the printer has heard its last byte: the tool's writes go into the line's
// buffer at once, as they would into a UART's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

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
constexpr int kBitsPerCharacter = 10;
constexpr int kPacedBitsPerCharacter = 11;
constexpr double kFixedWaitReadSeconds = 94 * 0.250;

double LineSeconds(double characters, int bitsPerCharacter = kBitsPerCharacter) {
  return characters * bitsPerCharacter / kBaud;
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
  config::RegisterEngine engine{config::FullRegisterMap(), settings, preserved};

  explicit Bench(bool paced = false) {
    if (!printer.Running() ||
        !link::OpenSerial(printerLink, printer.DevicePath(), 115200, 8, 1, 2, 0)) {
      std::abort();
    }
    if (paced) printer.SetLinePace(115200, kPacedBitsPerCharacter);
    printerLink.SetKind(link::kPortSerial);
    printerLink.SetOpen(true);
    pane.hexViewChecked = [] { return false; };
    pane.insert = [](const std::string&) {};
  }

  // onDescriptor false: a link without waitReadable, polled in slices.
  protocol::ExchangeChannel Channel(bool skipSettle, bool onDescriptor = true) {
    protocol::ExchangeChannel channel;
    channel.io = link::RealLinkIo(printerLink);
    if (!onDescriptor) channel.io.waitReadable = nullptr;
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

constexpr double kReadCharacters = 94.0 * (5 + 6);  // STX K e a a, then hhhh CR LF

void RunFullRead(benchmark::State& state, bool paced, bool onDescriptor = true) {
  Bench bench(paced);
  const protocol::ExchangeChannel channel = bench.Channel(false, onDescriptor);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!config::ReadAllWords(channel, bench.engine).complete) state.SkipWithError("read failed");
  }
  const double seconds = SecondsSince(start);
  const int bits = paced ? kPacedBitsPerCharacter : kBitsPerCharacter;
  state.counters["line_ms"] = LineSeconds(kReadCharacters, bits) * 1000.0;
  SetRatios(state, seconds, LineSeconds(kReadCharacters, bits));
}

void BM_FullRead(benchmark::State& state) {
  RunFullRead(state, false);
}
BENCHMARK(BM_FullRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_FullReadPaced(benchmark::State& state) {
  RunFullRead(state, true);
}
BENCHMARK(BM_FullReadPaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// For comparison: the same read polled in 5 ms slices, as on a link that
// cannot wait on a descriptor.
void BM_FullReadPacedInSlices(benchmark::State& state) {
  RunFullRead(state, true, false);
}
BENCHMARK(BM_FullReadPacedInSlices)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void RunFullUpdate(benchmark::State& state, bool paced) {
  Bench bench(paced);
  if (!config::ReadAllWords(bench.Channel(false), bench.engine).complete) std::abort();
  const protocol::ExchangeChannel channel = bench.Channel(true);
  const std::size_t frame =
      protocol::CommandCheckPrefixCmd().size() + protocol::CommandCheckCmd(1).size() +
      protocol::ConfigUpdateEndCmd().size() + protocol::CommandCheckCmd(0).size();
  const std::size_t words = static_cast<std::size_t>(config::WordsToWrite(bench.engine));
  const std::size_t characters = frame + words * 9;  // STX K E a a v v v v
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const std::size_t before = bench.printer.Received().size();
    const config::UpdateOutcome outcome = config::UpdateAllWords(channel, bench.engine);
    if (outcome.result != config::UpdateResult::kDone) state.SkipWithError("update failed");
    if (paced) {
      if (!bench.printer.WaitForReceived(before + characters, std::chrono::seconds(10))) {
        state.SkipWithError("the printer did not hear the whole update");
      }
      std::this_thread::sleep_until(bench.printer.LineQuietAt());
    }
  }
  const double seconds = SecondsSince(start);
  const int bits = paced ? kPacedBitsPerCharacter : kBitsPerCharacter;
  state.counters["words"] = static_cast<double>(words);
  state.counters["line_ms"] = LineSeconds(static_cast<double>(characters), bits) * 1000.0;
  SetRatios(state, seconds, LineSeconds(static_cast<double>(characters), bits));
}

void BM_FullUpdate(benchmark::State& state) {
  RunFullUpdate(state, false);
}
BENCHMARK(BM_FullUpdate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_FullUpdatePaced(benchmark::State& state) {
  RunFullUpdate(state, true);
}
BENCHMARK(BM_FullUpdatePaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
