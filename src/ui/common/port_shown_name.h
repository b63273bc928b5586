// The open port as the windows name it to the technician: in the status bar
// after "端口名称： ", in the box that says it was lost, while waiting for it
// to come back. A printer-class USB entry and a network printer carry their
// kind in front, since their bare names ("1", "192.0.2.20:9100") say nothing
// of the link.
#pragma once

#include <QString>

#include "link/link.h"

namespace kestra::ui {

// "COM1", "/dev/ttyUSB0", "LPT1", "QZUSB-1", "类模式USB-1", "网络 192.0.2.20:9100".
QString ShownPortName(const link::LinkStatus& status);

// Status panel 0 for the open port: "端口名称： COM1", whether the port
// dialog opened it or the window opened it again after it was lost.
QString PortPanelText(const link::LinkStatus& status);

}  // namespace kestra::ui
