// The port dialog's own words: captions, messages and the status-bar texts it
// hands to the main window, in one place so that the handlers read as logic
// and the tests can name the texts they expect.
//
// The status texts differ on purpose in one detail: after an open and after a
// failed link test they end in a blank ("端口名称： "), after the early
// failures they do not ("端口名称："). The API-mode USB failure has always
// been worded in English.
#pragma once

namespace kestra::ui::portset::texts {

inline constexpr const char* kCaption = "端口设置";

inline constexpr const char* kBadPortName = "输入端口错误,请输入正确的端口名称";
inline constexpr const char* kSerialNotOpened = "串口没有打开";
inline constexpr const char* kNotConnected = "端口没有打开";
inline constexpr const char* kUsbApiNotOpened = "Can't open the USB port!";
inline constexpr const char* kUsbApiCaption = "PortSet";
inline constexpr const char* kUsbPrinterNotOpened = "USB接口没有打开!";

inline constexpr const char* kStatusEarlyFailure = "端口名称：";
inline constexpr const char* kStatusOpenedPrefix = "端口名称： ";
inline constexpr const char* kStatusPrinterClassPrefix = "端口名称： 类模式USB-";
inline constexpr const char* kStatusUsbApiFailure = "Port Name: ";

// Controls.
inline constexpr const char* kSerialRadio = "串口";
inline constexpr const char* kSerialGroup = "串口设置";
inline constexpr const char* kPortNameLabel = "串口名称:";
inline constexpr const char* kBaudLabel = "每秒位数:";
inline constexpr const char* kDataBitsLabel = "数据位数:";
inline constexpr const char* kStopBitsLabel = "停止位:";
inline constexpr const char* kParityLabel = "校验位:";
inline constexpr const char* kFlowLabel = "数据流控制:";
inline constexpr const char* kParallelRadio = "并口";
inline constexpr const char* kParallelGroup = "并口设置";
inline constexpr const char* kLptNameLabel = "并口名称:";
inline constexpr const char* kUsbRadio = "USB接口";
inline constexpr const char* kUsbGroup = "USB口设置";
inline constexpr const char* kUsbNameLabel = "USB接口名称:";
inline constexpr const char* kLinkTest = "测试是否连接成功";
inline constexpr const char* kOk = "确定";
inline constexpr const char* kCancel = "取消";

inline constexpr const char* kParityOdd = "奇校验";
inline constexpr const char* kParityEven = "偶校验";
inline constexpr const char* kParityNone = "无校验";
inline constexpr const char* kFlowHardware = "硬控制";
inline constexpr const char* kFlowSoftware = "软控制";

}  // namespace kestra::ui::portset::texts
