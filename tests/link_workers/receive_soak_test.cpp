// A long stream of random bytes from the printer into the receive worker and
// pane, while pages go out to the printer at the same time. The pane shows
// hex (each chunk's hex view decodes on its own, CR LF pairs included), so
// what arrived can be compared with what was sent byte for byte as it comes,
// without keeping either: nothing lost, nothing reordered, memory flat.
//
// The printer's end is the bare pseudo-terminal here, not the virtual
// printer: that one keeps a record of every byte in both directions by
// design, which is what a long run's resident size then measured (2.2 MB
// over the second MiB). The pages that arrive are checked as they come too.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "codec/escape_hex.h"
#include "fake_window.h"
#include "link/link_state.h"
#include "link/serial_channel.h"
#include "link/workers.h"
#include "main_thread.h"
#include "support/pty_peer.h"
#include "support/soak.h"

namespace kestra::link {
namespace {

using namespace std::chrono_literals;
using test::kMiB;

constexpr std::int32_t kFlowNone = 2;
// What may be on the line and not yet in the pane: well under what a
// pseudo-terminal holds, so the printer's writes never wait long.
constexpr std::size_t kInFlight = 2048;
constexpr std::size_t kPieceBytes = 512;

// The pane, checking each insert against the bytes the printer sent.
struct CheckingPane {
  const std::string* sent = nullptr;
  std::size_t matched = 0;
  std::size_t inserts = 0;
  bool mismatch = false;

  ReceivePane Pane() {
    return {[] { return true; },
            [this](const std::string& text) {
              ++inserts;
              if (text.empty() || mismatch) return;
              const codec::NormalizedHex hex = codec::NormalizeHex(text);
              const std::string bytes = codec::HexToBytes(hex.text);
              if (hex.result < 0 || sent->compare(matched, bytes.size(), bytes) != 0) {
                mismatch = true;
                return;
              }
              matched += bytes.size();
            },
            {}};  // no paced display: batches go through insert
  }
};

// The printer's side of the pages: every byte that arrives must continue the
// page text repeated, from where the last one left off.
struct PageCheck {
  const std::string* page = nullptr;
  std::size_t arrived = 0;
  bool mismatch = false;

  void Take(const std::string& bytes) {
    for (char byte : bytes) {
      if (byte != (*page)[arrived % page->size()]) mismatch = true;
      ++arrived;
    }
  }
};

TEST(ReceiveSoak, RandomBytesArriveWholeAndInOrderWhilePagesAreSent) {
  const int descriptorsBefore = test::OpenDescriptorCount();
  {
    test::PtyPeer printer;
    // Closed at the end of the block, before the descriptors are counted.
    Link own;
    ASSERT_TRUE(OpenSerial(own, printer.path(), 115200, 8, 1, kFlowNone, 0))
        << own.LastSerialError();
    own.SetOpen(true);

    const std::size_t total = test::SoakBytes(16 * 1024);
    const std::string sent = test::RandomBytes(total, 19);
    CheckingPane pane{&sent};
    MainThread main;
    FakeWindow window{main};
    window.pageText = "soak page: the quick brown fox 0123456789\r\n";
    PageCheck pages{&window.pageText};
    TerminalWorkers workers{RealLinkIo(own), main.handOver(), pane.Pane(), window.Page()};
    workers.ReceiveRunning = true;
    workers.StartReceiveWorker();

    long residentAfterFirstMiB = 0;
    int pagesStarted = 0;
    std::size_t offered = 0;
    const auto started = std::chrono::steady_clock::now();
    while (offered < total && !pane.mismatch) {
      const std::size_t piece = std::min(kPieceBytes, total - offered);
      ASSERT_TRUE(printer.Send(std::string_view(sent).substr(offered, piece)))
          << "at byte " << offered;
      offered += piece;
      pages.Take(printer.Receive(0));
      if (!workers.SendRunning() && window.reports.empty()) {
        if (workers.StartSend()) ++pagesStarted;
      }
      ASSERT_TRUE(main.ServeUntil(
          [&] { return pane.mismatch || offered - pane.matched <= kInFlight; }, 60s))
          << "the pane stopped at byte " << pane.matched << " of " << offered;
      if (residentAfterFirstMiB == 0 && pane.matched >= kMiB) {
        residentAfterFirstMiB = test::ResidentKiB();
      }
    }
    ASSERT_TRUE(main.ServeUntil([&] { return pane.mismatch || pane.matched == total; }, 60s));
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_FALSE(pane.mismatch) << "the pane differs from what was sent after byte "
                                << pane.matched;
    EXPECT_EQ(pane.matched, total);

    // Every page went out whole and in order, between the received bytes.
    ASSERT_TRUE(main.ServeUntil([&] { return !workers.SendRunning(); }));
    EXPECT_TRUE(window.reports.empty());
    const std::size_t pageBytes = static_cast<std::size_t>(pagesStarted) * window.pageText.size();
    while (pages.arrived < pageBytes) {
      const std::string more = printer.Receive(10000);
      if (more.empty()) break;
      pages.Take(more);
    }
    EXPECT_EQ(pages.arrived, pageBytes);
    EXPECT_FALSE(pages.mismatch) << "a page arrived changed or out of order";
    EXPECT_GT(pagesStarted, 0);

    const long residentAtEnd = test::ResidentKiB();
    test::ReportSoak("receive: " + std::to_string(total) + " bytes in " +
                     std::to_string(pane.inserts) + " pane inserts, " +
                     std::to_string(seconds) + " s, " + std::to_string(pagesStarted) +
                     " pages sent; resident " +
                     (residentAfterFirstMiB > 0 ? std::to_string(residentAfterFirstMiB) : "-") +
                     " KiB after the first MiB, " + std::to_string(residentAtEnd) +
                     " KiB at the end");
    if (test::SoakMeasuresMemory() && residentAfterFirstMiB > 0) {
      EXPECT_LE(residentAtEnd, residentAfterFirstMiB + residentAfterFirstMiB / 10)
          << "memory grew during the stream";
    }

    workers.ReceiveRunning = false;
    workers.SendActive = false;
    workers.WaitForAll(main.processEvents());
    EXPECT_EQ(window.offMainThread, 0);
  }
  EXPECT_EQ(test::OpenDescriptorCount(), descriptorsBefore) << "a descriptor leaked";
}

}  // namespace
}  // namespace kestra::link
