/*
 * Compares the calling thread with the application object's thread; with no application object it
 * returns false.
 */
#include "ui/common/gui_thread.h"

#include <QCoreApplication>
#include <QThread>

namespace kestra::ui {

bool OnGuiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

}  // namespace kestra::ui
