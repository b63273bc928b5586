/*
 * Forwards to QCoreApplication::translate with no disambiguation or plural count.
 */
#include "ui/common/translate.h"

#include <QCoreApplication>

namespace kestra::ui {

QString Tr(const char* context, const char* text) {
  return QCoreApplication::translate(context, text);
}

}  // namespace kestra::ui
