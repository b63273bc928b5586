// How fast the receive path drains a printer that talks without pause: the
// virtual printer streams text lines at full pseudo-terminal speed into the
// real serial link, the receive worker and the main window's receive pane
// (offscreen), with the window's event loop running as it does for a user.
// A second case streams at the pace of a 921600-baud line for 60 s, the
// longest listing a technician would watch, to see the window stay
// responsive meanwhile.
//
// Counters:
//  - drained_x_921600: bytes a second taken off the line and shown in the
//    pane, as a multiple of a 921600-baud line (92160 bytes a second, ten
//    bits a byte), the fastest rate the port dialog offers. Goal: 10 or more;
//  - loop_p90_ms, loop_max_ms: how late a 10 ms timer of the window fires
//    meanwhile, which is how long a click would wait for an answer;
//  - rss_per_byte: resident memory the program grew by, per byte shown (the
//    pane's text as Qt keeps it: UTF-16, blocks and their layouts).
// Run it from a release build: ./scripts/bench ui_receive_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "link/link.h"
#include "link/link_io.h"
#include "sim/virtual_printer.h"
#include "support/window_bench.h"
#include "ui/terminal/main_form.h"

namespace {

using namespace kestra;

constexpr double kLine921600BytesPerSecond = 92160.0;

double ResidentBytes() {
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void StreamIntoThePane(benchmark::State& state) {
  const auto total = static_cast<std::uint64_t>(state.range(0)) << 10;
  const bool hexView = state.range(1) != 0;
  const auto rate = static_cast<std::uint64_t>(state.range(2));  // 0: full speed
  double seconds = 0;
  double rssGrowth = 0;
  std::vector<double> lateMs;
  for (auto _ : state) {
    sim::VirtualPrinter printer;
    link::Link printerLink;
    if (!bench::OpenFastestSerialTo(printerLink, printer)) {
      return state.SkipWithError("no virtual printer");
    }
    bench::DrainCounter counter;
    counter.total = total;
    {
      ui::terminal::TMainForm form(counter.Io(printerLink));
      form.show();
      form.findChild<QCheckBox*>(QStringLiteral("Cb_ShowHex1"))->setChecked(hexView);
      // As after the port dialog opened the serial link: the pane's switch works.
      form.ApplyPortOutcome(form.StatusPanelText(0),
                            ui::terminal::TMainForm::LinkReach::kReadsReplies);
      // Shows the pane and starts its worker.
      form.findChild<QAction*>(QStringLiteral("m_commonMode"))->trigger();
      QCoreApplication::processEvents();
      const double rssBefore = ResidentBytes();

      QElapsedTimer sinceTick;
      QTimer tick;
      tick.setInterval(10);
      QObject::connect(&tick, &QTimer::timeout, [&] {
        lateMs.push_back(std::max(0.0, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6 - 10));
        sinceTick.start();
      });
      lateMs.clear();
      QElapsedTimer timer;
      timer.start();
      sinceTick.start();
      tick.start();
      printer.StartStream(rate, total);
      while (!counter.allShown.load() && timer.elapsed() < 600000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      }
      seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
      tick.stop();
      rssGrowth = ResidentBytes() - rssBefore;
      if (!counter.allShown.load()) state.SkipWithError("the stream did not arrive in time");
      form.findChild<QAction*>(QStringLiteral("m_commonMode"))
          ->trigger();  // hides the pane; its worker ends
    }
  }
  const double drained = static_cast<double>(total) / seconds;
  state.counters["drained_MBps"] = drained / 1e6;
  state.counters["drained_x_921600"] = drained / kLine921600BytesPerSecond;
  state.counters["loop_p90_ms"] = bench::Percentile(lateMs, 0.9);
  state.counters["loop_max_ms"] = bench::Percentile(lateMs, 1.0);
  state.counters["rss_per_byte"] = rssGrowth / static_cast<double>(total);
}

BENCHMARK(StreamIntoThePane)
    ->ArgNames({"KiB", "hex", "Bps"})
    ->Args({10 << 10, 0, 0})
    ->Args({4 << 10, 1, 0})
    ->Args({5400, 0, 92160})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
