#include <sys/eventfd.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>

#include "ui/common/gui_wake.h"

namespace kestra::ui {

struct GuiWake::Parts {
  int wake = -1;
  std::unique_ptr<QSocketNotifier> notifier;
};

GuiWake::GuiWake(QObject* owner, std::function<void()> onWake) : parts_(std::make_unique<Parts>()) {
  parts_->wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (parts_->wake < 0) return;
  parts_->notifier = std::make_unique<QSocketNotifier>(parts_->wake, QSocketNotifier::Read);
  QObject::connect(parts_->notifier.get(), &QSocketNotifier::activated, owner,
                   [wake = parts_->wake, onWake = std::move(onWake)] {
                     std::uint64_t count = 0;
                     [[maybe_unused]] const ssize_t got = read(wake, &count, sizeof count);
                     onWake();
                   });
}

GuiWake::~GuiWake() {
  // The notifier goes before the descriptor it watches.
  parts_->notifier.reset();
  if (parts_->wake >= 0) close(parts_->wake);
}

bool GuiWake::Usable() const {
  return parts_->wake >= 0;
}

void GuiWake::Poke() {
  const std::uint64_t one = 1;
  // An eventfd write of 8 bytes cannot be short; it fails only when the
  // counter would overflow, and then the GUI thread has a wake-up pending.
  [[maybe_unused]] const ssize_t written = write(parts_->wake, &one, sizeof one);
}

}  // namespace kestra::ui
