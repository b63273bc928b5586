// How long the receive pane's find bar holds the window up, on the real
// widgets under the offscreen platform, with the pane full: 16 Mi characters
// of printer replies, its default limit, in the text view and in the hex view.
//  - BM_FindInFullPane{Text,Hex}: the field's text set as by one keystroke,
//    which searches the whole pane, then the window serves its events (the
//    highlights in sight, a paint). One needle with a few thousand matches
//    and one with a hundred thousand or more. Counters: <needle>_ms (wall
//    time) and <needle>_matches. Goal: 100 ms or less a keystroke, a pause
//    a technician typing hardly notices.
//  - BM_ReceiveIntoFullPaneWhileFinding: 64 KiB batches received into the
//    full pane (which drops its oldest eighth every 2 Mi characters), first
//    with the bar closed, then open on a current match. Counters: CPU time
//    per batch either way and the slowest batch. Goal: with the bar open a
//    batch costs at most a fifth more, and the slowest batch is no slower
//    than with the bar closed (receiving never searches the whole pane).
// Run it from a release build: ./scripts/bench ui_find_bench
#include <benchmark/benchmark.h>


#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "codec/escape_hex.h"
#include "support/window_bench.h"
#include "ui/terminal/main_form.h"

namespace {

using kestra::bench::SilentLink;
using kestra::bench::ThreadCpuNs;
using kestra::ui::terminal::TMainForm;

constexpr std::size_t kBatchBytes = 64 * 1024;

// Label printer replies: lines of printable text ending in CR LF, with now and
// then an ESC @, as status and list replies look.
std::string PrinterLikeReply(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string reply;
  reply.reserve(size + 100);
  while (reply.size() < size) {
    const int length = 20 + static_cast<int>(random() % 60);
    for (int i = 0; i < length; ++i) reply += static_cast<char>(0x20 + random() % 0x5F);
    if (random() % 64 == 0) reply += "\x1B@";
    reply += "\r\n";
  }
  reply.resize(size);
  return reply;
}

// The window with its receive pane shown and filled to its limit, as the
// receive worker fills it.
class FullPane {
 public:
  explicit FullPane(bool hexView) : form_(SilentLink()) {
    form_.show();
    form_.ApplyPortOutcome(form_.StatusPanelText(0), TMainForm::LinkReach::kReadsReplies);
    form_.findChild<QAction*>(QStringLiteral("m_commonMode"))->trigger();
    form_.findChild<QCheckBox*>(QStringLiteral("Cb_ShowHex1"))->setChecked(hexView);
    // The hex view takes three characters a byte.
    const std::size_t bytes =
        static_cast<std::size_t>(form_.ReceivePaneLimit()) / (hexView ? 3 : 1);
    const std::string reply = PrinterLikeReply(bytes, 7);
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    for (std::size_t at = 0; at < reply.size(); at += kPiece) Receive(reply.substr(at, kPiece));
    QCoreApplication::processEvents();
  }

  void Receive(const std::string& bytes) {
    const bool hex = form_.findChild<QCheckBox*>(QStringLiteral("Cb_ShowHex1"))->isChecked();
    form_.InsertIntoReceivePane(hex ? kestra::codec::EscapesToHex(bytes)
                                    : kestra::codec::BytesToEscapes(bytes));
  }
  QLineEdit* Field() { return form_.findChild<QLineEdit*>(QStringLiteral("EdFind")); }
  QString Count() { return form_.findChild<QLabel*>(QStringLiteral("LbFindCount"))->text(); }
  void OpenBar() { form_.findChild<QAction*>(QStringLiteral("ActFind"))->trigger(); }
  TMainForm& Form() { return form_; }

 private:
  TMainForm form_;
};

// The number of matches the count shows ("第3个，共12个"), or 0.
double MatchesShown(const QString& count) {
  const qsizetype of = count.indexOf(QChar(0x5171));  // 共
  if (of < 0) return 0;
  return count.mid(of + 1).chopped(1).toDouble();
}

void FindInFullPane(benchmark::State& state, bool hexView,
                    const std::vector<std::pair<const char*, QString>>& needles) {
  for (auto _ : state) {
    state.PauseTiming();
    FullPane pane(hexView);
    pane.OpenBar();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    for (const auto& [name, needle] : needles) {
      QElapsedTimer timer;
      timer.start();
      pane.Field()->setText(needle);
      QCoreApplication::processEvents();
      state.counters[std::string(name) + "_ms"] = static_cast<double>(timer.nsecsElapsed()) / 1e6;
      state.counters[std::string(name) + "_matches"] = MatchesShown(pane.Count());
    }
  }
}

void BM_FindInFullPaneText(benchmark::State& state) {
  FindInFullPane(state, false,
                 {{"rare", QStringLiteral("<\\x1B>@")}, {"common", QStringLiteral("e")}});
}
void BM_FindInFullPaneHex(benchmark::State& state) {
  FindInFullPane(state, true,
                 {{"rare", QStringLiteral("1b40")}, {"common", QStringLiteral("0d0a")}});
}

void BM_ReceiveIntoFullPaneWhileFinding(benchmark::State& state) {
  const bool hexView = state.range(0) != 0;
  constexpr int kBatches = 64;  // 4 MiB: two or more drops of the oldest eighth
  const std::string more = PrinterLikeReply(kBatches * kBatchBytes, 11);
  double closedNs = 0;
  double slowestClosedNs = 0;
  double openNs = 0;
  double slowestOpenNs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FullPane pane(hexView);
    state.ResumeTiming();
    auto receive = [&](int batch) {
      const double start = ThreadCpuNs();
      pane.Receive(more.substr(static_cast<std::size_t>(batch) * kBatchBytes, kBatchBytes));
      QCoreApplication::processEvents();
      return ThreadCpuNs() - start;
    };
    for (int batch = 0; batch < kBatches / 2; ++batch) {
      const double ns = receive(batch);
      closedNs += ns;
      slowestClosedNs = std::max(slowestClosedNs, ns);
    }
    pane.OpenBar();
    pane.Field()->setText(hexView ? QStringLiteral("1B 40") : QStringLiteral("<\\x1B>@"));
    QCoreApplication::processEvents();
    for (int batch = kBatches / 2; batch < kBatches; ++batch) {
      const double ns = receive(batch);
      openNs += ns;
      slowestOpenNs = std::max(slowestOpenNs, ns);
    }
  }
  state.counters["closed_cpu_ms_per_batch"] = closedNs / (kBatches / 2) / 1e6;
  state.counters["closed_slowest_batch_cpu_ms"] = slowestClosedNs / 1e6;
  state.counters["open_cpu_ms_per_batch"] = openNs / (kBatches / 2) / 1e6;
  state.counters["open_slowest_batch_cpu_ms"] = slowestOpenNs / 1e6;
}

BENCHMARK(BM_FindInFullPaneText)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FindInFullPaneHex)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReceiveIntoFullPaneWhileFinding)
    ->ArgName("hex")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
