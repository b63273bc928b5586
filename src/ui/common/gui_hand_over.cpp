#include "ui/common/gui_hand_over.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "ui/common/gui_thread.h"
#include "ui/common/gui_wake.h"

namespace kestra::ui {
namespace {

// Lives on the GUI thread, a child of the application. Workers queue their
// routines and poke the wake; it runs them in the GUI thread's event loop, in
// the order they came.
class HandOverDispatcher final : public QObject {
 public:
  HandOverDispatcher()
      : QObject(QCoreApplication::instance()), wake_(this, [this] { RunPending(); }) {}
  HandOverDispatcher(const HandOverDispatcher&) = delete;
  HandOverDispatcher& operator=(const HandOverDispatcher&) = delete;

  bool Usable() const { return wake_.Usable(); }

  // Worker thread: queue, wake the GUI thread, wait until the routine ran.
  void Run(const std::function<void()>& routine) {
    Request request{&routine, false};
    std::unique_lock lock(mutex_);
    pending_.push_back(&request);
    wake_.Poke();
    ran_.wait(lock, [&] { return request.done; });
  }

 private:
  struct Request {
    const std::function<void()>* routine;
    bool done;
  };

  // GUI thread. A routine may open a box whose event loop lands here again
  // for the next request; each request is taken off the queue before it runs.
  void RunPending() {
    for (;;) {
      Request* request = nullptr;
      {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return;
        request = pending_.front();
        pending_.pop_front();
      }
      (*request->routine)();
      {
        std::lock_guard lock(mutex_);
        request->done = true;
      }
      ran_.notify_all();
    }
  }

  GuiWake wake_;
  std::mutex mutex_;
  std::condition_variable ran_;
  std::deque<Request*> pending_;
};

HandOverDispatcher* Dispatcher() {
  static QPointer<HandOverDispatcher> dispatcher;
  if (dispatcher.isNull() && QCoreApplication::instance() != nullptr && OnGuiThread()) {
    dispatcher = new HandOverDispatcher;
  }
  return dispatcher.data();
}

}  // namespace

link::HandOver GuiHandOver() {
  QPointer<HandOverDispatcher> dispatcher = Dispatcher();
  return [dispatcher](const std::function<void()>& routine) {
    // Without an application nobody would serve a queued routine: it runs
    // right here, as it does on the GUI thread itself.
    if (QCoreApplication::instance() == nullptr || OnGuiThread()) {
      routine();
    } else if (dispatcher && dispatcher->Usable()) {
      dispatcher->Run(routine);
    } else {
      // No dispatcher (GuiHandOver was first asked for off the GUI thread):
      // Qt's own blocking call does the same, unseen by ThreadSanitizer.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [&routine] { routine(); }, Qt::BlockingQueuedConnection);
    }
  };
}

}  // namespace kestra::ui
