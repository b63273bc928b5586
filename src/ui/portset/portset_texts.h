// The port dialog's own words: captions, messages and the status-bar texts it
// hands to the main window, in one place so that the handlers read as logic
// and the tests can name the texts they expect.
//
// The status texts differ on purpose in one detail: after an open and after a
// failed link test they end in a blank ("端口名称： "), after the early
// failures they do not ("端口名称："). The API-mode USB failure has always
// been worded in English.
//
// A network printer that cannot be reached is named as "host:port" in each
// of its messages: the technician usually has several printers on the
// network, and the reason alone would not say which address was wrong.
#pragma once

#include "base/translatable.h"
#include "ui/common/shared_texts.h"

namespace kestra::ui::portset::texts {

inline constexpr const char* kCaption = QT_TRANSLATE_NOOP("PortSet", "端口设置");

inline constexpr const char* kBadPortName =
    QT_TRANSLATE_NOOP("PortSet", "输入端口错误,请输入正确的端口名称");
inline constexpr const char* kSerialNotOpened = QT_TRANSLATE_NOOP("PortSet", "串口没有打开");
inline constexpr const char* kNotConnected = QT_TRANSLATE_NOOP("PortSet", "端口没有打开");
inline constexpr const char* kUsbApiNotOpened = "Can't open the USB port!";
inline constexpr const char* kUsbApiCaption = "PortSet";
inline constexpr const char* kUsbPrinterNotOpened =
    QT_TRANSLATE_NOOP("PortSet", "USB接口没有打开!");

// Network printers. The input checks come before anything is closed or
// tried, so a typing mistake never drops the link that is open.
inline constexpr const char* kBadHost =
    QT_TRANSLATE_NOOP("PortSet", "输入主机名错误,请输入打印机的主机名或IP地址");
inline constexpr const char* kBadTcpPort =
    QT_TRANSLATE_NOOP("PortSet", "输入TCP端口错误,请输入1到65535之间的端口号");
// %1 the printer as "host:port" ("[::1]:9100" for an IPv6 address).
inline constexpr const char* kHostUnresolved =
    QT_TRANSLATE_NOOP("PortSet", "无法连接到 %1：找不到此主机名");
inline constexpr const char* kConnectionRefused =
    QT_TRANSLATE_NOOP("PortSet", "无法连接到 %1：连接被拒绝,该端口上没有打印机在监听");
// %2 the seconds the connection was given.
inline constexpr const char* kNoAnswer = QT_TRANSLATE_NOOP(
    "PortSet", "无法连接到 %1：%2秒内没有应答,请检查打印机是否开机、地址是否正确");
// %2 the system's own words for why ("No route to host").
inline constexpr const char* kConnectFailed = QT_TRANSLATE_NOOP("PortSet", "无法连接到 %1：%2");

inline constexpr const char* kStatusEarlyFailure = QT_TRANSLATE_NOOP("PortSet", "端口名称：");
// The failed link test's status: the open port's prefix with no name after it.
inline constexpr const char* kStatusOpenedPrefix = ::kestra::ui::texts::kOpenPortPanelPrefix;
inline constexpr const char* kStatusUsbApiFailure = "Port Name: ";

// Controls.
inline constexpr const char* kSerialRadio = QT_TRANSLATE_NOOP("PortSet", "串口");
inline constexpr const char* kSerialGroup = QT_TRANSLATE_NOOP("PortSet", "串口设置");
inline constexpr const char* kPortNameLabel = QT_TRANSLATE_NOOP("PortSet", "串口名称:");
inline constexpr const char* kBaudLabel = QT_TRANSLATE_NOOP("PortSet", "每秒位数:");
inline constexpr const char* kDataBitsLabel = QT_TRANSLATE_NOOP("PortSet", "数据位数:");
inline constexpr const char* kStopBitsLabel = QT_TRANSLATE_NOOP("PortSet", "停止位:");
inline constexpr const char* kParityLabel = QT_TRANSLATE_NOOP("PortSet", "校验位:");
inline constexpr const char* kFlowLabel = QT_TRANSLATE_NOOP("PortSet", "数据流控制:");
inline constexpr const char* kParallelRadio = QT_TRANSLATE_NOOP("PortSet", "并口");
inline constexpr const char* kParallelGroup = QT_TRANSLATE_NOOP("PortSet", "并口设置");
inline constexpr const char* kLptNameLabel = QT_TRANSLATE_NOOP("PortSet", "并口名称:");
inline constexpr const char* kUsbRadio = QT_TRANSLATE_NOOP("PortSet", "USB接口");
inline constexpr const char* kUsbGroup = QT_TRANSLATE_NOOP("PortSet", "USB口设置");
inline constexpr const char* kUsbNameLabel = QT_TRANSLATE_NOOP("PortSet", "USB接口名称:");
inline constexpr const char* kNetworkRadio = QT_TRANSLATE_NOOP("PortSet", "网络");
inline constexpr const char* kNetworkGroup = QT_TRANSLATE_NOOP("PortSet", "网络设置");
inline constexpr const char* kHostLabel = QT_TRANSLATE_NOOP("PortSet", "主机名或地址:");
inline constexpr const char* kTcpPortLabel = QT_TRANSLATE_NOOP("PortSet", "TCP端口:");
inline constexpr const char* kLinkTest = QT_TRANSLATE_NOOP("PortSet", "测试是否连接成功");
inline constexpr const char* kOk = QT_TRANSLATE_NOOP("PortSet", "确定");
inline constexpr const char* kCancel = QT_TRANSLATE_NOOP("PortSet", "取消");

inline constexpr const char* kParityOdd = QT_TRANSLATE_NOOP("PortSet", "奇校验");
inline constexpr const char* kParityEven = QT_TRANSLATE_NOOP("PortSet", "偶校验");
inline constexpr const char* kParityNone = QT_TRANSLATE_NOOP("PortSet", "无校验");
inline constexpr const char* kFlowHardware = QT_TRANSLATE_NOOP("PortSet", "硬控制");
inline constexpr const char* kFlowSoftware = QT_TRANSLATE_NOOP("PortSet", "软控制");

}  // namespace kestra::ui::portset::texts
