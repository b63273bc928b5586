#include <QMetaObject>
#include <QObject>

#include "ui/common/gui_wake.h"

namespace kestra::ui {

struct GuiWake::Parts {
  QObject* owner;
  std::function<void()> onWake;
};

GuiWake::GuiWake(QObject* owner, std::function<void()> onWake)
    : parts_(std::make_unique<Parts>(Parts{owner, std::move(onWake)})) {}

GuiWake::~GuiWake() = default;

bool GuiWake::Usable() const {
  return true;
}

void GuiWake::Poke() {
  // Runs in the owner's thread when its event loop next turns. A call still
  // queued when the owner goes is dropped with it.
  QMetaObject::invokeMethod(
      parts_->owner, [parts = parts_.get()] { parts->onWake(); }, Qt::QueuedConnection);
}

}  // namespace kestra::ui
