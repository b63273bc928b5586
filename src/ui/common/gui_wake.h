// Wakes the GUI thread from any thread: Poke() makes onWake run on the
// thread that made the GuiWake, in its event loop, soon after. Pokes that
// come before onWake has run may be served by one run.
//
// On Linux an eventfd and a socket notifier carry the wake, so that the
// hand-over that uses it synchronises through a descriptor ThreadSanitizer
// sees; on Windows, which has no eventfd (and no ThreadSanitizer), a queued
// call through Qt's event queue does.
#pragma once

#include <functional>
#include <memory>

class QObject;

namespace kestra::ui {

class GuiWake {
 public:
  // owner lives on the GUI thread and outlives the wake.
  GuiWake(QObject* owner, std::function<void()> onWake);
  ~GuiWake();
  GuiWake(const GuiWake&) = delete;
  GuiWake& operator=(const GuiWake&) = delete;

  // False when the system gave no way to wake (out of descriptors).
  bool Usable() const;
  // Any thread.
  void Poke();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace kestra::ui
