// The main window's own words: captions, messages and labels, in one place so
// that the handlers read as logic and the tests can name the texts they expect.
#pragma once

#include "ui/common/shared_texts.h"

namespace kestra::ui::terminal::texts {

inline constexpr const char* kWindowTitle = ::kestra::ui::texts::kProgramTitle;

// Send pages and their hex view.
inline constexpr const char* kMoveGroupTooLong = "输入语法错误,请连续输入1~2个字符";
inline constexpr const char* kMoveIllegal = "有非法字符,不能转换,输入字符应在\"0~F\"之间!";
inline constexpr const char* kToggleGroupTooLong = "输入语法错误,请连续输入1~2个字符";
inline constexpr const char* kToggleIllegal =
    "有非法字符,不能转换,输入字符应在\"0~9,A~F,a~f\"之间!";
inline constexpr const char* kSaveGroupTooLong = "输入语法错误,不能保存,请连续输入1~2个字符!";
inline constexpr const char* kSaveAsGroupTooLong = "输入语法错误,不能保存,请连续输入1~2个字符";
inline constexpr const char* kSaveIllegal = "有非法字符,不能保存,输入字符应在\"0~F\"之间!";
inline constexpr const char* kFileFilter = "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*";

// Link actions.
inline constexpr const char* kPortNotOpen = ::kestra::ui::texts::kPortNotOpen;
inline constexpr const char* kNothingToSend = "没有数据发送";
inline constexpr const char* kSendCaption = "发送";
inline constexpr const char* kDeviceSetCaption = "设备配置";
inline constexpr const char* kDownloadCaption = "下载文件";
inline constexpr const char* kExitQuestion = "确认退出Kestra条码打印机调测软件吗?";
inline constexpr const char* kExitCaption = "确认退出";
// Our own: the port's device went away under an open link (a USB serial
// adapter pulled out, the line hung up). %1 the port as the status bar showed it.
inline constexpr const char* kPortLost = "端口%1已断开,请检查设备连接后重新打开端口!";
// Status panel 0 while the window waits for the lost port %1 to come back,
// and status panel 1 once it has opened it again by itself.
inline constexpr const char* kAwaitingPort = "等待端口%1重新连接…";
inline constexpr const char* kPortReconnected = "端口%1已重新连接";

// Menu items.
inline constexpr const char* kStopReconnect = "停止等待重新连接";

// The session log, our own. %1 the file's path (the box) or name (the panel),
// %2 the system's reason.
inline constexpr const char* kSessionLogItem = "通讯日志...";
// Opens the options form (language, the link test when a port is opened).
inline constexpr const char* kOptionsItem = "选项...";
inline constexpr const char* kSessionLogCaption = "通讯日志";
inline constexpr const char* kSessionLogFilter = "日志文件(*.log)|*.log|所有文件(*.*)|*.*";
inline constexpr const char* kSessionLogNotWritten = "无法写入通讯日志文件%1：%2";
inline constexpr const char* kSessionLogPanel = "通讯日志：%1";

// Labels.
inline constexpr const char* kPortNamePanel = "端口名称：";
inline constexpr const char* kClockPrefix = "  时间: ";
inline constexpr const char* kReceivePaneTrimmed = "接收区已满，最早接收的数据已删除";

// Our own: the find bar of the receive pane (Ctrl+F).
inline constexpr const char* kFindPrevious = "上一个";
inline constexpr const char* kFindNext = "下一个";
inline constexpr const char* kFindClose = "×";
inline constexpr const char* kFindCloseTip = "关闭查找栏 (Esc)";
// %1 the current match's number, %2 how many there are.
inline constexpr const char* kFindCount = "第%1个，共%2个";
inline constexpr const char* kFindNoMatch = "无匹配";
inline constexpr const char* kFindNotHex = "不是16进制字节";
inline constexpr const char* kFindTextHint = "查找文本";
inline constexpr const char* kFindHexHint = "查找字节，如 1B 40";
inline constexpr const char* kFindTextTip =
    "查找接收区中的文本，不区分英文字母大小写。\n"
    "Enter、F3：下一个；Shift+Enter、Shift+F3：上一个；Esc：关闭";
inline constexpr const char* kFindHexTip =
    "16进制显示时查找接收区中的字节：每个字节两位16进制数，如 1B 40 或 1b40；"
    "换行即 0D 0A。\n"
    "Enter、F3：下一个；Shift+Enter、Shift+F3：上一个；Esc：关闭";

}  // namespace kestra::ui::terminal::texts
