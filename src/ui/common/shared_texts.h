// Words more than one window shows, so that every window says them alike.
#pragma once

#include "base/translatable.h"

namespace kestra::ui::texts {

// The program's title: the main window's caption, and the caption of the
// boxes the windows show without one of their own.
inline constexpr const char* kProgramTitle =
    QT_TRANSLATE_NOOP("Common", "Kestra条码打印机调测软件");

// Any action that needs the link while none is open.
inline constexpr const char* kPortNotOpen =
    QT_TRANSLATE_NOOP("Common", "端口没有打开,请先打开端口!");

// In front of a port's name where its kind is not plain from the name: a
// printer-class USB entry, a network printer's "host:port".
inline constexpr const char* kPrinterClassUsbPrefix = QT_TRANSLATE_NOOP("Common", "类模式USB-");
inline constexpr const char* kNetworkPrefix = QT_TRANSLATE_NOOP("Common", "网络 ");

// Status panel 0 with a port open, before its name (PortPanelText).
inline constexpr const char* kOpenPortPanelPrefix = QT_TRANSLATE_NOOP("Common", "端口名称： ");

}  // namespace kestra::ui::texts
