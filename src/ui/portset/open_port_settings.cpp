/*
 * Runs the port dialog modally on the stack and passes each emitted report to the caller's
 * callback.
 */
#include "ui/portset/open_port_settings.h"

namespace kestra::ui::portset {

void ShowPortSettings(link::Link& printerLink, QWidget* owner,
                      const std::function<void(const MainWindowUpdate&)>& applyOutcome) {
  TSetPort dialog(printerLink, owner);
  QObject::connect(&dialog, &TSetPort::mainWindowUpdate, &dialog, applyOutcome);
  dialog.exec();
}

}  // namespace kestra::ui::portset
