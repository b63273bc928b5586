#include "ui/common/gui_hand_over.h"

#include <QCoreApplication>
#include <QThread>

namespace kestra::ui {

link::HandOver GuiHandOver() {
  return [](const std::function<void()>& routine) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) {
      routine();
      return;
    }
    QMetaObject::invokeMethod(
        app, [&routine] { routine(); }, Qt::BlockingQueuedConnection);
  };
}

}  // namespace kestra::ui
