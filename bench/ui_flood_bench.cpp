// Whether the main window still answers while a printer floods the receive
// pane, with an accessibility client attached as a screen reader is: the
// virtual printer streams text into the real serial link, the receive worker
// and the window's receive pane, and another thread clicks "后一页" (Tb_next)
// or types into the send page every 100 ms, measuring how long each takes to
// be handled. A screen reader matters here because Qt tells it of every
// change of the pane's text, with the text, on the window's thread.
//
// Two ways of being watched:
//  - handler: accessibility is switched on in the process with an update
//    handler that reads every event's text, as a bridge does; the clicks and
//    keys are posted into the window's event loop. Runs anywhere. Widgets
//    tell of their changes only while the platform's accessibility is
//    active, and QAccessible::setActive alone does not make it so (in Qt 6
//    it only tells the observers), so the bench switches the platform's
//    own on, as a bridge does when it found its bus (Qt's private QPA API,
//    qt6-base-private-dev). Only on the offscreen platform: a handler would
//    keep every event from a live bridge.
//  - bus: Qt's AT-SPI bridge on a real accessibility bus, a client thread
//    registered for the text, caret and state events (as Orca is) that
//    receives them all and clicks by the bus (Action.DoAction). Needs the
//    xcb platform and a session bus, so it is skipped with a message
//    otherwise; scripts/bench runs it under Xvfb and dbus-run-session:
//      xvfb-run -a dbus-run-session -- env QT_QPA_PLATFORM=xcb
//        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ./build/bench/bench/ui_flood_bench
//    (one command line)
//
// Each case streams for 10 s, flat out (as a USB or network printer, or a
// pseudo-terminal, can) and at the pace of a 921600-baud line (92160 bytes a
// second), in the text view and in the hex view (three characters a byte).
// Counters:
//  - answer_p50_ms, answer_p90_ms, answer_max_ms: from posting a click or
//    key (or sending DoAction) until the window handled it (got the reply);
//  - drained_KBps: bytes a second taken off the line (1 KB = 1000 bytes);
//  - pane_full: the pane reached its limit and dropped its oldest text
//    meanwhile (a flood flat out fills it within seconds; the trimming is
//    part of what the window must stay answerable through);
//  - answers: how many clicks and keys were measured; unanswered: how many
//    of them got no answer within 20 s or a failed call (counted with the
//    time waited).
// Run it from a release build: ./scripts/bench ui_flood_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QtGui/private/qguiapplication_p.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "link/link.h"
#include "link/link_io.h"
#include "sim/virtual_printer.h"
#include "support/window_bench.h"
#include "ui/terminal/main_form.h"

namespace {

using namespace kestra;
using Clock = std::chrono::steady_clock;

constexpr int kFloodSeconds = 10;
constexpr auto kProbeEvery = std::chrono::milliseconds(100);
// An answer later than this counts as this long; the flood ends meanwhile.
constexpr auto kProbeGiveUp = std::chrono::seconds(20);

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A screen reader's side of the accessibility bus, on one thread of its own
// as a screen reader's main loop is: registered for the events Orca listens
// to, it takes them in the order they came and looks back at the source of
// each text change (its caret, as a reader does to decide what to say), and
// clicks by DoAction from the same loop, so a click waits behind the events
// that came before it.
class BusClient : public QObject {
  Q_OBJECT

 public:
  explicit BusClient(QDBusConnection bus) : bus_(std::move(bus)) {}

  std::atomic<std::uint64_t> eventsHeard{0};

  void Listen() {
    for (const char* event :
         {"object:text-changed", "object:text-caret-moved", "object:state-changed"}) {
      QDBusMessage call = QDBusMessage::createMethodCall(
          QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
          QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
      call << QString::fromLatin1(event);
      bus_.call(call);
    }
    bus_.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"), QString(),
                 this, SLOT(Heard(QDBusMessage)));
  }

  // Blocks until the window ran the action; false when the call failed.
  bool Click(const QString& service, const QString& path) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, QStringLiteral("org.a11y.atspi.Action"),
                                       QStringLiteral("DoAction"));
    call << 0;
    const QDBusMessage reply =
        bus_.call(call, QDBus::Block, static_cast<int>(std::chrono::milliseconds(kProbeGiveUp).count()));
    return reply.type() == QDBusMessage::ReplyMessage;
  }

 public slots:
  void Heard(const QDBusMessage& event) {
    ++eventsHeard;
    if (event.member() != QLatin1String("TextChanged")) return;
    const QDBusMessage look = QDBusMessage::createMethodCall(
        event.service(), event.path(), QStringLiteral("org.a11y.atspi.Text"),
        QStringLiteral("GetCaretOffset"));
    bus_.call(look, QDBus::Block, 5000);
  }

 private:
  QDBusConnection bus_;
};

// Qt's bridge reaches the accessibility bus through the session bus; the
// bench goes the same way.
std::optional<QString> AccessibilityBusAddress() {
  QDBusConnection session = QDBusConnection::sessionBus();
  if (!session.isConnected()) return std::nullopt;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
      QStringLiteral("GetAddress"));
  const QDBusReply<QString> reply = session.call(call, QDBus::Block, 5000);
  if (!reply.isValid() || reply.value().isEmpty()) return std::nullopt;
  return reply.value();
}

// Our own name on the accessibility bus: the connection whose process is us.
std::optional<QString> OwnNameOnBus(QDBusConnection& bus) {
  const QDBusReply<QStringList> names = bus.interface()->registeredServiceNames();
  if (!names.isValid()) return std::nullopt;
  for (const QString& name : names.value()) {
    if (!name.startsWith(QLatin1Char(':')) || name == bus.baseService()) continue;
    const QDBusReply<uint> pid = bus.interface()->servicePid(name);
    if (pid.isValid() && pid.value() == static_cast<uint>(getpid())) return name;
  }
  return std::nullopt;
}

// The window's answers to the probes: a click on Tb_next is answered when
// its action fires, a key when the send page's text changes.
struct Answers {
  std::mutex mutex;
  std::condition_variable answered;
  std::uint64_t count = 0;
  void Note() {
    {
      std::lock_guard lock(mutex);
      ++count;
    }
    answered.notify_all();
  }
  bool WaitPast(std::uint64_t before) {
    std::unique_lock lock(mutex);
    return answered.wait_for(lock, kProbeGiveUp, [&] { return count > before; });
  }
  std::uint64_t Count() {
    std::lock_guard lock(mutex);
    return count;
  }
};

enum class Watcher { kHandler, kBus };

// What the handler does with each event, as a bridge does: takes the text
// a change carries (Qt builds it for the event) and the caret's place.
void ReadLikeABridge(QAccessibleEvent* event) {
  static std::atomic<std::size_t> heard{0};
  switch (event->type()) {
    case QAccessible::TextInserted:
      heard += static_cast<QAccessibleTextInsertEvent*>(event)->textInserted().size();
      break;
    case QAccessible::TextRemoved:
      heard += static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved().size();
      break;
    case QAccessible::TextUpdated:
      heard += static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted().size();
      break;
    default:
      if (QAccessibleInterface* target = event->accessibleInterface()) {
        heard += static_cast<std::size_t>(target->text(QAccessible::Name).size());
      }
      break;
  }
}

bool BridgeOnBus() {
  // The bridge switches QAccessible on once it found the bus.
  QElapsedTimer waited;
  waited.start();
  while (!QAccessible::isActive() && waited.elapsed() < 3000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return QAccessible::isActive();
}

void FloodTheWindow(benchmark::State& state) {
  const auto watcher = static_cast<Watcher>(state.range(0));
  const auto rate = static_cast<std::uint64_t>(state.range(1));  // 0: flat out
  const bool hexView = state.range(2) != 0;

  std::optional<QString> busAddress;
  if (watcher == Watcher::kBus) {
    busAddress = AccessibilityBusAddress();
    if (!busAddress || !BridgeOnBus()) {
      return state.SkipWithError(
          "no accessibility bus: run under xvfb-run and dbus-run-session with "
          "QT_QPA_PLATFORM=xcb and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1");
    }
  }
  QPlatformAccessibility* platformAccessibility =
      QGuiApplicationPrivate::platformIntegration()->accessibility();
  const bool wasActive = QAccessible::isActive();
  if (watcher == Watcher::kHandler) {
    // A handler takes every event from a live bridge, which then never
    // hears that the window's objects went and keeps them: the two do not
    // share a run.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
      return state.SkipWithError(
          "the handler cases run on the offscreen platform, without Qt's bridge");
    }
    if (platformAccessibility == nullptr) return state.SkipWithError("no accessibility on this platform");
    QAccessible::installUpdateHandler(ReadLikeABridge);
    platformAccessibility->setActive(true);
  }

  std::vector<double> answerMs;
  double drainedKBps = 0;
  std::uint64_t heard = 0;
  bool paneFull = false;
  int unansweredCount = 0;
  for (auto _ : state) {
    sim::VirtualPrinter printer;
    link::Link printerLink;
    if (!bench::OpenFastestSerialTo(printerLink, printer)) {
      return state.SkipWithError("no virtual printer");
    }
    bench::DrainCounter counter;
    Answers answers;  // outlives the window, whose editors change as it goes
    ui::terminal::TMainForm form(counter.Io(printerLink));
    form.show();
    form.findChild<QCheckBox*>(QStringLiteral("Cb_ShowHex1"))->setChecked(hexView);
    form.ApplyPortOutcome(form.StatusPanelText(0),
                          ui::terminal::TMainForm::LinkReach::kReadsReplies);
    form.findChild<QAction*>(QStringLiteral("m_commonMode"))->trigger();
    auto* pane = form.findChild<QPlainTextEdit*>(QStringLiteral("MemoRecive"));
    auto* sendEditor = form.findChild<QPlainTextEdit*>(QStringLiteral("MemoSend"));
    // The clicks go to "后一页" and "前一页" in turn, so the window moves
    // between the first two pages and neither button is ever disabled.
    auto* next = form.findChild<QAction*>(QStringLiteral("Tb_next"));
    auto* previous = form.findChild<QAction*>(QStringLiteral("Tb_previous"));
    QToolButton* pageButtons[2] = {nullptr, nullptr};
    for (QToolBar* bar : form.findChildren<QToolBar*>()) {
      if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(next))) pageButtons[0] = button;
      if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(previous))) {
        pageButtons[1] = button;
      }
    }
    if (pane == nullptr || sendEditor == nullptr || pageButtons[0] == nullptr ||
        pageButtons[1] == nullptr) {
      return state.SkipWithError("controls not found");
    }
    QCoreApplication::processEvents();

    QObject::connect(next, &QAction::triggered, [&] { answers.Note(); });
    QObject::connect(previous, &QAction::triggered, [&] { answers.Note(); });
    QObject::connect(sendEditor, &QPlainTextEdit::textChanged, [&] { answers.Note(); });

    std::unique_ptr<QThread> clientThread;
    BusClient* client = nullptr;
    QString ownName;
    QString pagePaths[2];
    if (watcher == Watcher::kBus) {
      QDBusConnection bus = QDBusConnection::connectToBus(*busAddress, QStringLiteral("flood-client"));
      const std::optional<QString> name = OwnNameOnBus(bus);
      if (!name) return state.SkipWithError("the window is not on the accessibility bus");
      ownName = *name;
      for (int i = 0; i < 2; ++i) {
        pagePaths[i] =
            QStringLiteral("/org/a11y/atspi/accessible/%1")
                .arg(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(pageButtons[i])));
      }
      clientThread = std::make_unique<QThread>();
      client = new BusClient(bus);
      client->moveToThread(clientThread.get());
      clientThread->start();
      QMetaObject::invokeMethod(client, [client] { client->Listen(); }, Qt::BlockingQueuedConnection);
    }

    // Made here: a device made on the prober's thread would be a child of
    // the application from the wrong thread.
    QPointingDevice::primaryPointingDevice();
    QInputDevice::primaryKeyboard();
    QPointF middles[2];
    QPointF globalMiddles[2];
    for (int i = 0; i < 2; ++i) {
      middles[i] = QPointF(pageButtons[i]->width() / 2.0, pageButtons[i]->height() / 2.0);
      globalMiddles[i] = pageButtons[i]->mapToGlobal(middles[i]);
    }
    std::atomic<bool> flooding{true};
    std::vector<double> lateMs;
    std::atomic<int> unanswered{0};
    std::thread prober([&] {
      int probe = 0;
      while (flooding.load()) {
        // Click, key, the other click, key.
        const bool click = probe % 2 == 0;
        QToolButton* pageButton = pageButtons[probe / 2 % 2];
        const QString& pagePath = pagePaths[probe / 2 % 2];
        const Clock::time_point due = Clock::now() + kProbeEvery;
        const std::uint64_t before = answers.Count();
        const Clock::time_point start = Clock::now();
        bool ok = true;
        if (watcher == Watcher::kBus) {
          QMetaObject::invokeMethod(
              client, [&] { ok = client->Click(ownName, pagePath); }, Qt::BlockingQueuedConnection);
        } else if (click) {
          const QPointF at = middles[probe / 2 % 2];
          const QPointF global = globalMiddles[probe / 2 % 2];
          QCoreApplication::postEvent(pageButton,
                                      new QMouseEvent(QEvent::MouseButtonPress, at,
                                                      global, Qt::LeftButton,
                                                      Qt::LeftButton, Qt::NoModifier));
          QCoreApplication::postEvent(pageButton,
                                      new QMouseEvent(QEvent::MouseButtonRelease, at,
                                                      global, Qt::LeftButton,
                                                      Qt::NoButton, Qt::NoModifier));
          ok = answers.WaitPast(before);
        } else {
          QCoreApplication::postEvent(
              sendEditor, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
          QCoreApplication::postEvent(
              sendEditor, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
          ok = answers.WaitPast(before);
        }
        // One not answered at all counts with the time it was waited for.
        lateMs.push_back(MsSince(start));
        if (!ok) ++unanswered;
        ++probe;
        std::this_thread::sleep_until(due);
      }
    });

    const Clock::time_point start = Clock::now();
    printer.StartStream(rate, 0);
    while (Clock::now() - start < std::chrono::seconds(kFloodSeconds)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    printer.StopStream();
    const double seconds = MsSince(start) / 1000;
    paneFull = !form.StatusPanelText(1).isEmpty();
    const std::uint64_t read = counter.read.load();
    flooding = false;
    // The prober may still wait for its last answer: serve events meanwhile.
    std::atomic<bool> joined{false};
    std::thread joiner([&] {
      prober.join();
      joined = true;
    });
    while (!joined.load()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    joiner.join();
    if (client != nullptr) {
      heard = client->eventsHeard.load();
      client->deleteLater();
      clientThread->quit();
      clientThread->wait();
      QDBusConnection::disconnectFromBus(QStringLiteral("flood-client"));
    }
    answerMs = lateMs;
    unansweredCount = unanswered.load();
    drainedKBps = static_cast<double>(read) / seconds / 1000;
    form.findChild<QAction*>(QStringLiteral("m_commonMode"))->trigger();  // its worker ends
  }
  if (watcher == Watcher::kHandler) {
    // As it was: under a bridge the same switch is the bridge's.
    QAccessible::installUpdateHandler(nullptr);
    platformAccessibility->setActive(wasActive);
  }
  state.counters["answer_p50_ms"] = bench::Percentile(answerMs, 0.5);
  state.counters["answer_p90_ms"] = bench::Percentile(answerMs, 0.9);
  state.counters["answer_max_ms"] = bench::Percentile(answerMs, 1.0);
  state.counters["answers"] = static_cast<double>(answerMs.size());
  state.counters["unanswered"] = unansweredCount;
  state.counters["drained_KBps"] = drainedKBps;
  state.counters["pane_full"] = paneFull ? 1 : 0;
  if (watcher == Watcher::kBus) state.counters["bus_events"] = static_cast<double>(heard);
}

BENCHMARK(FloodTheWindow)
    ->ArgNames({"bus", "Bps", "hex"})
    ->Args({0, 0, 0})
    ->Args({0, 92160, 0})
    ->Args({0, 0, 1})
    ->Args({1, 0, 0})
    ->Args({1, 92160, 0})
    ->Args({1, 0, 1})
    ->Args({1, 92160, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

// The platform is left to the caller when named (xcb for the bus); the
// bridge is asked to come up whatever the desktop says.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

#include "ui_flood_bench.moc"
