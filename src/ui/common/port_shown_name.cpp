/*
 * Turns a link status into the port name the windows show, picking by link kind the name field and
 * any translated prefix.
 */
#include "ui/common/port_shown_name.h"

#include "ui/common/shared_texts.h"
#include "ui/common/translate.h"

namespace kestra::ui {

QString ShownPortName(const link::LinkStatus& status) {
  // Serial shows serialPortName; printer-class USB and network put their prefix before linkName;
  // any other kind shows linkName bare.
  switch (status.kind) {
    case link::kPortSerial:
      return QString::fromStdString(status.serialPortName);
    case link::kPortUsbPrinter:
      return Tr("Common", texts::kPrinterClassUsbPrefix) + QString::fromStdString(status.linkName);
    case link::kPortNetwork:
      return Tr("Common", texts::kNetworkPrefix) + QString::fromStdString(status.linkName);
    default:
      return QString::fromStdString(status.linkName);
  }
}

QString PortPanelText(const link::LinkStatus& status) {
  return Tr("Common", texts::kOpenPortPanelPrefix) + ShownPortName(status);
}

}  // namespace kestra::ui
