// The device test dialog's own words, in one place so that the handlers read
// as logic and the tests can name the texts they expect.
//
// Two wordings for "nothing came back" are in use on purpose: the queries say
// "没有收到数据!" under the program's title, the authentication says
// "没有收到数据" (no exclamation mark) under its own caption.
#pragma once

#include "ui/common/shared_texts.h"

namespace kestra::ui::devicetest::texts {

inline constexpr const char* kCaption = "设备测试";
inline constexpr const char* kProgramTitle = ::kestra::ui::texts::kProgramTitle;

// Frames and controls.
inline constexpr const char* kAuthFrame = "设备认证";
inline constexpr const char* kAuthButton = "设备认证";
inline constexpr const char* kAmountFrame = "金额";
inline constexpr const char* kQueryAmountButton = "查询金额";
inline constexpr const char* kClearAmountButton = "清除金额";
inline constexpr const char* kPrintFrame = "打印";
inline constexpr const char* kPrintButton = "打印";
inline constexpr const char* kCopiesLabel = "打印份数：";
inline constexpr const char* kQueryFrame = "查询";
inline constexpr const char* kReadNumberButton = "读设备号";
inline constexpr const char* kWriteNumberButton = "写设备号";
inline constexpr const char* kQueryFirmwareButton = "查询固件版本号";

// Captions of the boxes.
inline constexpr const char* kAuthCaption = "设备认证";
inline constexpr const char* kQueryAmountCaption = "查询金额";
inline constexpr const char* kClearAmountCaption = "清空金额";
inline constexpr const char* kPrintCaption = "打印";
inline constexpr const char* kReadNumberCaption = "读设备号";
inline constexpr const char* kWriteNumberCaption = "写设备号";
inline constexpr const char* kQueryFirmwareCaption = "查询版本号";

// Messages.
inline constexpr const char* kSendFailed = "发送数据失败";
inline constexpr const char* kQueryNoData = "没有收到数据!";
inline constexpr const char* kAuthNoData = "没有收到数据";
inline constexpr const char* kAuthenticPrefix = "认证成功,返回值为: ";
inline constexpr const char* kNotAuthenticPrefix = "认证失败,返回值为: ";
inline constexpr const char* kAmountsCleared = "清空金额成功!";
inline constexpr const char* kBadDeviceNumber = "输入的设备号格式不正确";
inline constexpr const char* kDeviceNumberWritten = "写设备号成功";

}  // namespace kestra::ui::devicetest::texts
