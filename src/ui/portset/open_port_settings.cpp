#include "ui/portset/open_port_settings.h"

namespace kestra::ui::portset {

void ShowPortSettings(QWidget* owner,
                      const std::function<void(const MainWindowUpdate&)>& applyOutcome) {
  TSetPort dialog(owner);
  QObject::connect(&dialog, &TSetPort::mainWindowUpdate, &dialog, applyOutcome);
  dialog.exec();
}

}  // namespace kestra::ui::portset
