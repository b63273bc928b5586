// What a technician feels in the terminal window, measured on the real
// widgets under the offscreen platform:
//  - a long reply streaming into the receive pane in 450-byte chunks (one
//    read each), in text and in hex view, and a longer one in the 64 KiB
//    batches the receive worker hands over from a busy line: the time per
//    chunk must not grow with what the pane already holds, so the counters
//    give the mean time of the first and of the last tenth of the chunks;
//  - a 1 MiB file opened into a send page in hex view, then the view switched
//    to text and back (goal: each under a second).
// Run it from a release build: ./scripts/bench ui_terminal_bench
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <string>

#include "codec/escape_hex.h"
#include "link/workers.h"
#include "ui/common/prompter.h"
#include "support/window_bench.h"
#include "ui/terminal/main_form.h"

namespace {

using kestra::bench::SilentLink;
using kestra::bench::ThreadCpuNs;
using kestra::ui::terminal::TMainForm;

constexpr std::size_t kReplyBytes = 1 << 20;
constexpr std::size_t kChunkBytes = 450;

// Label printer replies: lines of printable text ending in CR LF, with now and
// then a control byte, as status and list replies look.
std::string PrinterLikeReply(std::size_t size) {
  std::mt19937 random(7);
  std::string reply;
  reply.reserve(size);
  while (reply.size() < size) {
    const int length = 20 + static_cast<int>(random() % 60);
    for (int i = 0; i < length; ++i) reply += static_cast<char>(0x20 + random() % 0x5F);
    if (random() % 8 == 0) reply += '\x06';
    reply += "\r\n";
  }
  reply.resize(size);
  return reply;
}

// Any bytes at all: no line breaks to split the pane's text into paragraphs,
// the hardest case for an editor.
std::string RandomBytes(std::size_t size) {
  std::mt19937 random(11);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Answers every open dialog with one file; shows nothing.
class BenchPrompter final : public kestra::ui::Prompter {
 public:
  QString file;
  void ShowMessage(const QString&, const QString&, kestra::ui::PromptIcon) override {}
  bool AskOkCancel(const QString&, const QString&, kestra::ui::PromptIcon) override { return true; }
  std::optional<kestra::ui::FileChoice> ChooseFileToOpen(
      const kestra::ui::FileChoiceRequest&) override {
    return kestra::ui::FileChoice{file, 1};
  }
  std::optional<kestra::ui::FileChoice> ChooseFileToSave(
      const kestra::ui::FileChoiceRequest&) override {
    return std::nullopt;
  }
};

// Feeds the reply chunk by chunk as the receive worker's display step does:
// each chunk converted by itself, inserted at the caret, then the window
// serves its events (layout and paint) before the next poll.
void AppendToReceivePane(benchmark::State& state, const std::string& reply, bool hexView,
                         std::size_t chunkBytes = kChunkBytes) {
  const std::size_t chunks = (reply.size() + chunkBytes - 1) / chunkBytes;
  const std::size_t tenth = chunks / 10;
  double firstTenthNs = 0;
  double lastTenthNs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TMainForm form(SilentLink());
    form.show();
    form.ApplyPortOutcome(form.StatusPanelText(0), TMainForm::LinkReach::kReadsReplies);
    form.findChild<QAction*>(QStringLiteral("m_commonMode"))->trigger();
    form.findChild<QCheckBox*>(QStringLiteral("Cb_ShowHex1"))->setChecked(hexView);
    QCoreApplication::processEvents();
    firstTenthNs = 0;
    lastTenthNs = 0;
    state.ResumeTiming();
    for (std::size_t i = 0; i < chunks; ++i) {
      const double start = ThreadCpuNs();
      const std::string_view chunk = std::string_view(reply).substr(i * chunkBytes, chunkBytes);
      form.InsertIntoReceivePane(hexView ? kestra::codec::EscapesToHex(chunk)
                                         : kestra::codec::BytesToEscapes(chunk));
      QCoreApplication::processEvents();
      const double ns = ThreadCpuNs() - start;
      if (i < tenth) firstTenthNs += ns;
      if (i >= chunks - tenth) lastTenthNs += ns;
    }
    state.PauseTiming();
    form.findChild<QAction*>(QStringLiteral("m_commonMode"))->trigger();
    form.Workers().ReceiveRunning = false;
    state.ResumeTiming();
  }
  state.counters["chunks"] = static_cast<double>(chunks);
  state.counters["first_10pct_cpu_us_per_chunk"] =
      firstTenthNs / static_cast<double>(tenth) / 1000.0;
  state.counters["last_10pct_cpu_us_per_chunk"] = lastTenthNs / static_cast<double>(tenth) / 1000.0;
}

void BM_ReceivePaneText(benchmark::State& state) {
  AppendToReceivePane(state, PrinterLikeReply(kReplyBytes), false);
}
void BM_ReceivePaneHex(benchmark::State& state) {
  AppendToReceivePane(state, PrinterLikeReply(kReplyBytes), true);
}
void BM_ReceivePaneTextBatches(benchmark::State& state) {
  AppendToReceivePane(state, PrinterLikeReply(16 * kReplyBytes), false, 64 * 1024);
}
void BM_ReceivePaneRandomBytesText(benchmark::State& state) {
  AppendToReceivePane(state, RandomBytes(kReplyBytes), false);
}
void BM_ReceivePaneRandomBytesHex(benchmark::State& state) {
  AppendToReceivePane(state, RandomBytes(kReplyBytes), true);
}

// Opens a 1 MiB file in hex view, switches to text and back; each step is
// timed with what the window does before it can be used again.
void PageFileRoundTrip(benchmark::State& state, const std::string& content) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("page.bin"));
  {
    FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
  }
  BenchPrompter prompter;
  prompter.file = path;
  kestra::ui::Prompter* previous = kestra::ui::SetActivePrompter(&prompter);
  double openMs = 0, toTextMs = 0, toHexMs = 0;
  for (auto _ : state) {
    TMainForm form(SilentLink());
    form.show();
    form.findChild<QCheckBox*>(QStringLiteral("Cb_ShowHex"))->setChecked(true);
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    form.findChild<QAction*>(QStringLiteral("m_open"))->trigger();
    QCoreApplication::processEvents();
    openMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timer.start();
    form.findChild<QCheckBox*>(QStringLiteral("Cb_ShowHex"))->setChecked(false);
    QCoreApplication::processEvents();
    toTextMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timer.start();
    form.findChild<QCheckBox*>(QStringLiteral("Cb_ShowHex"))->setChecked(true);
    QCoreApplication::processEvents();
    toHexMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  }
  kestra::ui::SetActivePrompter(previous);
  state.counters["open_hex_ms"] = openMs;
  state.counters["to_text_ms"] = toTextMs;
  state.counters["to_hex_ms"] = toHexMs;
}

void BM_PageFileLabelText(benchmark::State& state) {
  PageFileRoundTrip(state, PrinterLikeReply(kReplyBytes));
}
void BM_PageFileRandomBytes(benchmark::State& state) {
  PageFileRoundTrip(state, RandomBytes(kReplyBytes));
}

BENCHMARK(BM_ReceivePaneText)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReceivePaneHex)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReceivePaneTextBatches)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReceivePaneRandomBytesText)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReceivePaneRandomBytesHex)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageFileLabelText)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageFileRandomBytes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
