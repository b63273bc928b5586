// The window's receive pane against the virtual printer streaming megabytes
// as fast as the pseudo-terminal goes: everything shows, in order, while the
// window keeps serving its events; and the pane's limit on what it holds.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTextDocument>

#include "sim/virtual_printer.h"
#include "terminal_fixture.h"
#include "ui/terminal/terminal_texts.h"

namespace kestra::ui::terminal::testing {
namespace {

class ReceiveStreamTest : public PrinterTerminalTest {
 protected:
  // Once the printer has sent everything, the pane as bytes, read back only
  // now and then: it is megabytes long.
  bool PaneShowsAll(std::size_t bytes) {
    if (!WaitFor([&] { return printer.StreamedBytes() >= bytes; }, 120000)) return false;
    QElapsedTimer sinceLook;
    sinceLook.start();
    return WaitFor(
        [&] {
          if (sinceLook.elapsed() < 1000) return false;
          sinceLook.start();
          return PaneText().size() >= bytes;
        },
        120000);
  }
};

TEST_F(ReceiveStreamTest, AStreamOfMegabytesShowsWholeAndInOrder) {
  constexpr std::size_t kBytes = std::size_t{3} << 20;
  Controls(*form).showReceivePaneTool->trigger();
  printer.StartStream(0, kBytes);
  ASSERT_TRUE(PaneShowsAll(kBytes)) << PaneText().size() << " bytes shown";
  EXPECT_TRUE(PaneText() == sim::VirtualPrinter::StreamText(0, kBytes)) << "lost or reordered";
}

// A printer that never stops must not fill the memory: past its limit the
// pane drops its oldest lines, keeps the newest, and the status bar says so
// until the pane is cleared.
TEST_F(TerminalTest, TheReceivePaneDropsItsOldestLinesPastItsLimit) {
  TMainForm& f = MakeForm();
  constexpr qsizetype kLimit = 20000;
  f.SetReceivePaneLimit(kLimit);
  constexpr std::size_t kBatch = 40 * 64;  // forty whole lines of the stream
  const std::string stream = sim::VirtualPrinter::StreamText(0, 80 * kBatch);
  for (std::size_t at = 0; at < stream.size(); at += kBatch) {
    f.InsertIntoReceivePane(stream.substr(at, kBatch));
    EXPECT_LE(Controls(f).receiveEditor->document()->characterCount(), kLimit);
  }
  const std::string kept = PaneText();
  EXPECT_GT(kept.size(), static_cast<std::size_t>(kLimit / 2));
  EXPECT_TRUE(stream.ends_with(kept)) << "the newest text is kept whole";
  EXPECT_EQ(kept.substr(8, 1), " ") << "the pane starts with a whole line";
  EXPECT_EQ(f.StatusPanelText(1), QString::fromUtf8(texts::kReceivePaneTrimmed));

  Controls(f).clearReceivedButton->click();
  EXPECT_EQ(f.StatusPanelText(1), QString());
  f.InsertIntoReceivePane("OK\r\n");
  EXPECT_EQ(PaneText(), "OK\r\n");
  EXPECT_EQ(f.StatusPanelText(1), QString());
}

}  // namespace
}  // namespace kestra::ui::terminal::testing
