#include "ui/common/gui_wait.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <thread>

#include "ui/common/gui_hand_over.h"
#include "ui/common/gui_thread.h"

namespace kestra::ui {
namespace {

bool IsUserInput(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    case QEvent::Close:
      // The window's close button: a close the program asks for itself
      // (not spontaneous) still goes through.
      return event->spontaneous();
    default:
      return false;
  }
}

}  // namespace

class UserInputBlock::Filter final : public QObject {
 public:
  Filter() : modalAtStart_(QApplication::activeModalWidget()) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsUserInput(event)) return false;
    return !InsideLaterModal(watched);
  }

 private:
  // A box opened during the wait (a hand-over's message) must stay usable.
  // Input from the window system reaches the box's QWindow first, then its
  // widgets; the box's own close (QDialog::done) also comes through its
  // QWindow as a spontaneous close.
  bool InsideLaterModal(QObject* watched) const {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == modalAtStart_) return false;
    if (auto* window = qobject_cast<QWindow*>(watched)) {
      for (QWindow* w = window; w != nullptr; w = w->transientParent()) {
        if (w == modal->windowHandle()) return true;
      }
      return false;
    }
    if (auto* widget = qobject_cast<QWidget*>(watched)) {
      return widget == modal || modal->isAncestorOf(widget) || widget->window() == modal;
    }
    return false;
  }

  QPointer<QWidget> modalAtStart_;
};

UserInputBlock::UserInputBlock() : filter_(nullptr) {
  if (QCoreApplication* app = QCoreApplication::instance(); app != nullptr && OnGuiThread()) {
    filter_ = new Filter;
    app->installEventFilter(filter_);
  }
}

UserInputBlock::~UserInputBlock() {
  if (filter_ != nullptr) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(filter_);
    delete filter_;
  }
}

void WaitMs(int ms) {
  if (ms <= 0) return;
  if (!OnGuiThread()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  UserInputBlock block;
  QDeadlineTimer deadline(ms, Qt::PreciseTimer);
  QEventLoop loop;
  while (!deadline.hasExpired()) {
    QTimer::singleShot(std::max<qint64>(1, deadline.remainingTime()), Qt::PreciseTimer, &loop,
                       &QEventLoop::quit);
    loop.exec();
  }
}

void RunWhileWaiting(const std::function<void()>& call) {
  if (!OnGuiThread()) {
    call();
    return;
  }
  UserInputBlock block;
  QEventLoop loop;
  bool done = false;  // GUI thread only: set by the routine handed over below
  const link::HandOver handOver = GuiHandOver();
  std::thread worker([&] {
    call();
    // Runs once the loop below runs; it may not have started yet.
    handOver([&] {
      done = true;
      loop.quit();
    });
  });
  while (!done) loop.exec();
  worker.join();
}

}  // namespace kestra::ui
