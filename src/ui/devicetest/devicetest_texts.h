// The device test dialog's own words, in one place so that the handlers read
// as logic and the tests can name the texts they expect.
//
// Two wordings for "nothing came back" are in use on purpose: the queries say
// "没有收到数据!" under the program's title, the authentication says
// "没有收到数据" (no exclamation mark) under its own caption.
#pragma once

#include "base/translatable.h"
#include "ui/common/shared_texts.h"

namespace kestra::ui::devicetest::texts {

inline constexpr const char* kCaption = QT_TRANSLATE_NOOP("DeviceTest", "设备测试");
inline constexpr const char* kProgramTitle = ::kestra::ui::texts::kProgramTitle;

// Frames and controls.
inline constexpr const char* kAuthFrame = QT_TRANSLATE_NOOP("DeviceTest", "设备认证");
inline constexpr const char* kAuthButton = QT_TRANSLATE_NOOP("DeviceTest", "设备认证");
inline constexpr const char* kAmountFrame = QT_TRANSLATE_NOOP("DeviceTest", "金额");
inline constexpr const char* kQueryAmountButton = QT_TRANSLATE_NOOP("DeviceTest", "查询金额");
inline constexpr const char* kClearAmountButton = QT_TRANSLATE_NOOP("DeviceTest", "清除金额");
inline constexpr const char* kPrintFrame = QT_TRANSLATE_NOOP("DeviceTest", "打印");
inline constexpr const char* kPrintButton = QT_TRANSLATE_NOOP("DeviceTest", "打印");
inline constexpr const char* kCopiesLabel = QT_TRANSLATE_NOOP("DeviceTest", "打印份数：");
inline constexpr const char* kQueryFrame = QT_TRANSLATE_NOOP("DeviceTest", "查询");
inline constexpr const char* kReadNumberButton = QT_TRANSLATE_NOOP("DeviceTest", "读设备号");
inline constexpr const char* kWriteNumberButton = QT_TRANSLATE_NOOP("DeviceTest", "写设备号");
inline constexpr const char* kQueryFirmwareButton =
    QT_TRANSLATE_NOOP("DeviceTest", "查询固件版本号");

// Captions of the boxes.
inline constexpr const char* kAuthCaption = QT_TRANSLATE_NOOP("DeviceTest", "设备认证");
inline constexpr const char* kQueryAmountCaption = QT_TRANSLATE_NOOP("DeviceTest", "查询金额");
inline constexpr const char* kClearAmountCaption = QT_TRANSLATE_NOOP("DeviceTest", "清空金额");
inline constexpr const char* kPrintCaption = QT_TRANSLATE_NOOP("DeviceTest", "打印");
inline constexpr const char* kReadNumberCaption = QT_TRANSLATE_NOOP("DeviceTest", "读设备号");
inline constexpr const char* kWriteNumberCaption = QT_TRANSLATE_NOOP("DeviceTest", "写设备号");
inline constexpr const char* kQueryFirmwareCaption = QT_TRANSLATE_NOOP("DeviceTest", "查询版本号");

// Messages.
inline constexpr const char* kSendFailed = QT_TRANSLATE_NOOP("DeviceTest", "发送数据失败");
inline constexpr const char* kQueryNoData = QT_TRANSLATE_NOOP("DeviceTest", "没有收到数据!");
inline constexpr const char* kAuthNoData = QT_TRANSLATE_NOOP("DeviceTest", "没有收到数据");
// %1 the reply's bytes in hex, each after a blank (" 4B 53 A5 5A").
inline constexpr const char* kAuthentic = QT_TRANSLATE_NOOP("DeviceTest", "认证成功,返回值为: %1");
inline constexpr const char* kNotAuthentic =
    QT_TRANSLATE_NOOP("DeviceTest", "认证失败,返回值为: %1");
inline constexpr const char* kAmountsCleared = QT_TRANSLATE_NOOP("DeviceTest", "清空金额成功!");
inline constexpr const char* kBadDeviceNumber =
    QT_TRANSLATE_NOOP("DeviceTest", "输入的设备号格式不正确");
inline constexpr const char* kDeviceNumberWritten = QT_TRANSLATE_NOOP("DeviceTest", "写设备号成功");

}  // namespace kestra::ui::devicetest::texts
