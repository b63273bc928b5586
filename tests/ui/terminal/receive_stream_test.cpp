// The window's receive pane against the virtual printer streaming megabytes
// as fast as the pseudo-terminal goes: everything shows, in order, while the
// window keeps serving its events; and the pane's limit on what it holds.
#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include "sim/virtual_printer.h"
#include "terminal_fixture.h"
#include "ui/common/translate.h"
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

// A printer sending flat out hands over more than the pane shows; the
// window shows it at the screen's pace and holds the rest in the line, so
// nothing is lost, and a click meanwhile is answered while the flood still
// goes on, not after it.
TEST_F(ReceiveStreamTest, AFloodShowsWholeAndAClickMidFloodIsAnsweredBeforeItEnds) {
  constexpr std::size_t kBytes = std::size_t{2} << 20;
  Controls(*form).showReceivePaneTool->trigger();
  QAction* next = Controls(*form).nextPageTool;
  auto* nextButton =
      qobject_cast<QToolButton*>(Controls(*form).imageToolBar->widgetForAction(next));
  ASSERT_NE(nextButton, nullptr);
  bool answered = false;
  bool answeredMidFlood = false;
  QObject::connect(next, &QAction::triggered, form.get(), [&] {
    answered = true;
    answeredMidFlood = printer.StreamedBytes() < kBytes || form->ReceiveBacklog() > 0;
  });

  printer.StartStream(0, kBytes);
  ASSERT_TRUE(WaitFor([&] { return !Controls(*form).receiveEditor->document()->isEmpty(); }));
  const QPointF middle(nextButton->width() / 2.0, nextButton->height() / 2.0);
  const QPointF global = nextButton->mapToGlobal(middle);
  QCoreApplication::postEvent(nextButton,
                              new QMouseEvent(QEvent::MouseButtonPress, middle, global,
                                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(nextButton,
                              new QMouseEvent(QEvent::MouseButtonRelease, middle, global,
                                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  ASSERT_TRUE(WaitFor([&] { return answered; }, 120000));
  EXPECT_TRUE(answeredMidFlood) << "the click waited for the flood to end";
  EXPECT_EQ(form->Pages().CurrentPage, 1) << "the click moved to the second page";

  ASSERT_TRUE(PaneShowsAll(kBytes)) << PaneText().size() << " bytes shown";
  EXPECT_TRUE(PaneText() == sim::VirtualPrinter::StreamText(0, kBytes)) << "lost or reordered";
  EXPECT_EQ(form->StatusPanelText(1), QString());
}

// Past its limit a flooded pane keeps the newest text whole and says that
// the oldest went; nothing between is lost.
TEST_F(ReceiveStreamTest, AFloodPastThePanesLimitKeepsTheNewestWholeAndSaysSo) {
  constexpr std::size_t kBytes = std::size_t{1} << 20;
  constexpr qsizetype kLimit = 200000;
  form->SetReceivePaneLimit(kLimit);
  Controls(*form).showReceivePaneTool->trigger();
  printer.StartStream(0, kBytes);
  const std::string stream = sim::VirtualPrinter::StreamText(0, kBytes);
  ASSERT_TRUE(WaitFor([&] { return printer.StreamedBytes() >= kBytes; }, 120000));
  ASSERT_TRUE(WaitFor([&] { return PaneText().ends_with(stream.substr(kBytes - 64)); }, 120000));
  const std::string kept = PaneText();
  EXPECT_LE(Controls(*form).receiveEditor->document()->characterCount(), kLimit);
  EXPECT_GT(kept.size(), static_cast<std::size_t>(kLimit / 2));
  EXPECT_TRUE(stream.ends_with(kept)) << "the newest text is kept whole, nothing between lost";
  EXPECT_EQ(kept.substr(8, 1), " ") << "the pane starts with a whole line";
  // In the language under test: this test runs in English too.
  EXPECT_EQ(form->StatusPanelText(1), ui::Tr("Terminal", texts::kReceivePaneTrimmed));
}

// The find bar keeps its count as the flood goes into the pane a frame at
// a time: every match of the whole stream is counted once.
TEST_F(ReceiveStreamTest, TheFindBarCountsEveryMatchOfAFloodAsItArrives) {
  constexpr std::size_t kBytes = std::size_t{512} << 10;
  Controls(*form).showReceivePaneTool->trigger();
  Controls(*form).findAction->trigger();
  ASSERT_TRUE(Controls(*form).findBar->isVisible());
  // A line number ending in 7 and the blank after it: once every ten lines.
  Controls(*form).findEdit->setText(QStringLiteral("7 "));
  printer.StartStream(0, kBytes);
  ASSERT_TRUE(PaneShowsAll(kBytes));

  const std::string stream = sim::VirtualPrinter::StreamText(0, kBytes);
  std::size_t expected = 0;
  for (std::size_t at = stream.find("7 "); at != std::string::npos; at = stream.find("7 ", at + 2)) {
    ++expected;
  }
  ASSERT_GT(expected, 100u);
  Controls(*form).findNextAction->trigger();
  const QString count = Controls(*form).findCountLabel->text();
  // "第x个，共N个": the part from the comma on.
  const QString total = QString::fromUtf8(texts::kFindCount).arg(QString()).arg(expected);
  EXPECT_TRUE(count.endsWith(total.mid(total.indexOf(QChar(0xFF0C)))))
      << count.toStdString() << ", expected " << expected << " matches";
}

}  // namespace
}  // namespace kestra::ui::terminal::testing
