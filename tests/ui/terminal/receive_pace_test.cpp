// How much received text the pane takes per frame, and how it goes by what
// its inserts cost (Qt-free arithmetic), and the pacer that collects what
// the receive worker hands over and shows it a frame at a time.
#include "ui/terminal/receive_pace.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <vector>

#include "terminal_fixture.h"
#include "ui/terminal/receive_pacer.h"

namespace kestra::ui::terminal::testing {
namespace {

TEST(ReceivePaceTest, ASliceIsWhatFitsTheBudgetWithinTheFloorAndThePending) {
  struct Case {
    double charsPerMs;  // measured before
    std::size_t pending;
    double budgetMs;
    std::size_t slice;
  };
  const Case cases[] = {
      {ReceivePace::kFirstGuessCharsPerMs, 1'000'000, 8, 16'000},
      {ReceivePace::kFirstGuessCharsPerMs, 500, 8, 500},  // all there is
      {100, 1'000'000, 8, ReceivePace::kFloorChars},      // slow: the floor
      {100, 1000, 8, 1000},
      {50'000, 1'000'000, 8, 400'000},  // quick: a big piece in one insert
      {50'000, 1'000'000, 0, ReceivePace::kFloorChars},
      {50'000, 0, 8, 0},
  };
  for (const Case& c : cases) {
    ReceivePace pace;
    // Teach it the rate with equal measures until it settles there.
    for (int i = 0; i < 60 && c.charsPerMs != ReceivePace::kFirstGuessCharsPerMs; ++i) {
      pace.Note(100'000, 100'000 / c.charsPerMs);
    }
    EXPECT_NEAR(pace.CharsPerMs(), c.charsPerMs, c.charsPerMs / 100);
    const std::size_t slice = pace.SliceFor(c.pending, c.budgetMs);
    EXPECT_NEAR(static_cast<double>(slice), static_cast<double>(c.slice),
                static_cast<double>(c.slice) / 100)
        << c.charsPerMs << " chars/ms, " << c.pending << " pending, " << c.budgetMs << " ms";
  }
}

TEST(ReceivePaceTest, ACeilingBoundsAFrameEvenBelowTheFloor) {
  struct Case {
    std::size_t pending;
    std::size_t ceiling;
    std::size_t slice;
  };
  const Case cases[] = {
      {1'000'000, 17'476, 16'000},  // the budget is below the ceiling
      {1'000'000, 10'000, 10'000},  // a reader's share of a frame
      {1'000'000, 1000, 1000},      // below the floor too
      {500, 10'000, 500},           // all there is
      {0, 10'000, 0},
  };
  for (const Case& c : cases) {
    const ReceivePace pace;  // first guess: 2000 characters a millisecond
    EXPECT_EQ(pace.SliceFor(c.pending, 8, c.ceiling), c.slice) << c.pending << " " << c.ceiling;
  }
}

TEST(ReceivePaceTest, MeasuresThatTellNothingAreIgnoredAndOneSlowInsertDoesNotHalveIt) {
  ReceivePace pace;
  const double before = pace.CharsPerMs();
  pace.Note(10, 5);                           // a few characters: noise
  pace.Note(ReceivePace::kFloorChars, 0.01);  // quicker than the clock tells
  EXPECT_EQ(pace.CharsPerMs(), before);
  pace.Note(20'000, 20'000 / (before / 10));  // ten times slower once
  EXPECT_GT(pace.CharsPerMs(), before / 2);
  EXPECT_LT(pace.CharsPerMs(), before);
}

// The pacer with a pane of its own: the pieces it shows, in order.
class ReceivePacerTest : public ::testing::Test {
 protected:
  ReceivePacer pacer{[this](const QString& piece) { shown.push_back(piece); },
                     [this](std::size_t pending) { backlog = pending; }};
  QStringList shown;
  std::size_t backlog = 0;

  static void Serve(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
};

TEST_F(ReceivePacerTest, AReplyAfterAQuietSpellShowsAtOnceAndWhatFollowsAFrameLater) {
  pacer.SetFrameMs(200);
  pacer.Append(QStringLiteral("OK"));
  EXPECT_EQ(shown, QStringList{QStringLiteral("OK")});
  pacer.Append(QStringLiteral("A"));
  pacer.Append(QStringLiteral("B"));
  EXPECT_EQ(shown.size(), 1);
  EXPECT_EQ(backlog, 2u);
  EXPECT_EQ(pacer.Pending(), 2u);
  Serve(1000);
  EXPECT_EQ(shown, (QStringList{QStringLiteral("OK"), QStringLiteral("AB")}))
      << "one insert for all that came within the frame";
  EXPECT_EQ(backlog, 0u);
}

TEST_F(ReceivePacerTest, ShowAllAndDiscardLeaveNothingPending) {
  pacer.SetFrameMs(60000);
  pacer.Append(QStringLiteral("first"));
  pacer.Append(QStringLiteral("second"));
  pacer.Append(QStringLiteral("third"));
  pacer.ShowAll();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("first"), QStringLiteral("secondthird")}));
  EXPECT_EQ(backlog, 0u);

  pacer.Append(QStringLiteral("dropped"));
  pacer.Discard();
  EXPECT_EQ(backlog, 0u);
  pacer.ShowAll();
  Serve(50);
  EXPECT_EQ(shown.size(), 2);
}

TEST_F(ReceivePacerTest, AFloodGoesInWholeAndInOrderAFrameAtATime) {
  pacer.SetFrameMs(10);
  QString sent;
  for (int i = 0; i < 3000; ++i) {
    const QString line = QStringLiteral("%1 abcdefghijklmnopqrstuvwxyz\n").arg(i, 6);
    sent += line;
    pacer.Append(line);
  }
  QElapsedTimer timer;
  timer.start();
  while (pacer.Pending() > 0 && timer.elapsed() < 60000) Serve(10);
  EXPECT_EQ(shown.join(QString()), sent);
  EXPECT_GT(shown.size(), 2) << "a frame takes a budget's worth, not everything";
  EXPECT_LT(shown.size(), 1000) << "one insert per frame, not one per hand-over";
}

TEST_F(ReceivePacerTest, APieceNeverSplitsASurrogatePair) {
  pacer.SetFrameMs(60000);
  pacer.Append(QStringLiteral("x"));  // shown at once; what follows waits
  QString sent;
  for (std::size_t i = 0; i < ReceivePace::kFloorChars * 40; ++i) sent += QStringLiteral("a\U0001F600");
  pacer.Append(sent);
  pacer.SetFrameMs(1);
  QElapsedTimer timer;
  timer.start();
  while (pacer.Pending() > 0 && timer.elapsed() < 60000) Serve(5);
  for (const QString& piece : shown) {
    EXPECT_FALSE(piece.back().isHighSurrogate());
    EXPECT_FALSE(piece.front().isLowSurrogate());
  }
  EXPECT_EQ(shown.join(QString()), QStringLiteral("x") + sent);
}

}  // namespace
}  // namespace kestra::ui::terminal::testing
