// The main window's own words: captions, messages and labels, in one place so
// that the handlers read as logic and the tests can name the texts they expect.
//
// Marked in the context "Terminal" (base/translatable.h); the window shows
// them through ui::Tr("Terminal", ...). The two words it borrows from
// ui/common/shared_texts.h keep their own context, "Common". The menu and
// control captions are marked where main_form.cpp builds them.
#pragma once

#include "base/translatable.h"
#include "ui/common/shared_texts.h"

namespace kestra::ui::terminal::texts {

// Marked in "Common".
inline constexpr const char* kWindowTitle = ::kestra::ui::texts::kProgramTitle;

// Send pages and their hex view.
inline constexpr const char* kMoveGroupTooLong =
    QT_TRANSLATE_NOOP("Terminal", "输入语法错误,请连续输入1~2个字符");
inline constexpr const char* kMoveIllegal =
    QT_TRANSLATE_NOOP("Terminal", "有非法字符,不能转换,输入字符应在\"0~F\"之间!");
inline constexpr const char* kToggleGroupTooLong =
    QT_TRANSLATE_NOOP("Terminal", "输入语法错误,请连续输入1~2个字符");
inline constexpr const char* kToggleIllegal =
    QT_TRANSLATE_NOOP("Terminal", "有非法字符,不能转换,输入字符应在\"0~9,A~F,a~f\"之间!");
inline constexpr const char* kSaveGroupTooLong =
    QT_TRANSLATE_NOOP("Terminal", "输入语法错误,不能保存,请连续输入1~2个字符!");
inline constexpr const char* kSaveAsGroupTooLong =
    QT_TRANSLATE_NOOP("Terminal", "输入语法错误,不能保存,请连续输入1~2个字符");
inline constexpr const char* kSaveIllegal =
    QT_TRANSLATE_NOOP("Terminal", "有非法字符,不能保存,输入字符应在\"0~F\"之间!");
// The filter's descriptions are translated with it; its patterns stay, and
// the ".txt" rule goes by the filter's place, not its words.
inline constexpr const char* kFileFilter =
    QT_TRANSLATE_NOOP("Terminal", "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*");
// A page file or a received-data file the system refused: %1 the file's
// path, %2 the system's reason.
inline constexpr const char* kFileNotSaved =
    QT_TRANSLATE_NOOP("Terminal", "无法保存文件 \"%1\": %2");
inline constexpr const char* kFileNotRead =
    QT_TRANSLATE_NOOP("Terminal", "无法读取文件 \"%1\": %2");
// Under the send editor: %1 the page shown (from 1), %2 how many there are.
inline constexpr const char* kPageLabel = QT_TRANSLATE_NOOP("Terminal", "第( %1 )页  共( %2 )页");

// Link actions.
// Marked in "Common".
inline constexpr const char* kPortNotOpen = ::kestra::ui::texts::kPortNotOpen;
inline constexpr const char* kNothingToSend = QT_TRANSLATE_NOOP("Terminal", "没有数据发送");
inline constexpr const char* kSendCaption = QT_TRANSLATE_NOOP("Terminal", "发送");
inline constexpr const char* kDeviceSetCaption = QT_TRANSLATE_NOOP("Terminal", "设备配置");
inline constexpr const char* kDownloadCaption = QT_TRANSLATE_NOOP("Terminal", "下载文件");
inline constexpr const char* kExitQuestion =
    QT_TRANSLATE_NOOP("Terminal", "确认退出Kestra条码打印机调测软件吗?");
inline constexpr const char* kExitCaption = QT_TRANSLATE_NOOP("Terminal", "确认退出");
// Our own: the port's device went away under an open link (a USB serial
// adapter pulled out, the line hung up). %1 the port as the status bar showed it.
inline constexpr const char* kPortLost =
    QT_TRANSLATE_NOOP("Terminal", "端口%1已断开,请检查设备连接后重新打开端口!");
// Status panel 0 while the window waits for the lost port %1 to come back,
// and status panel 1 once it has opened it again by itself.
inline constexpr const char* kAwaitingPort = QT_TRANSLATE_NOOP("Terminal", "等待端口%1重新连接…");
inline constexpr const char* kPortReconnected = QT_TRANSLATE_NOOP("Terminal", "端口%1已重新连接");

// Menu items.
inline constexpr const char* kStopReconnect = QT_TRANSLATE_NOOP("Terminal", "停止等待重新连接");

// The session log, our own. %1 the file's path (the box) or name (the panel),
// %2 the system's reason.
inline constexpr const char* kSessionLogItem = QT_TRANSLATE_NOOP("Terminal", "通讯日志...");
// Opens the options form (language, the link test when a port is opened).
inline constexpr const char* kOptionsItem = QT_TRANSLATE_NOOP("Terminal", "选项...");
inline constexpr const char* kSessionLogCaption = QT_TRANSLATE_NOOP("Terminal", "通讯日志");
inline constexpr const char* kSessionLogFilter =
    QT_TRANSLATE_NOOP("Terminal", "日志文件(*.log)|*.log|所有文件(*.*)|*.*");
inline constexpr const char* kSessionLogNotWritten =
    QT_TRANSLATE_NOOP("Terminal", "无法写入通讯日志文件%1：%2");
inline constexpr const char* kSessionLogPanel = QT_TRANSLATE_NOOP("Terminal", "通讯日志：%1");

// Labels.
inline constexpr const char* kPortNamePanel = QT_TRANSLATE_NOOP("Terminal", "端口名称：");
inline constexpr const char* kClockPrefix = QT_TRANSLATE_NOOP("Terminal", "  时间: ");
inline constexpr const char* kReceivePaneTrimmed =
    QT_TRANSLATE_NOOP("Terminal", "接收区已满，最早接收的数据已删除");

// Our own: the find bar of the receive pane (Ctrl+F).
inline constexpr const char* kFindPrevious = QT_TRANSLATE_NOOP("Terminal", "上一个");
inline constexpr const char* kFindNext = QT_TRANSLATE_NOOP("Terminal", "下一个");
inline constexpr const char* kFindClose = "×";
inline constexpr const char* kFindCloseTip = QT_TRANSLATE_NOOP("Terminal", "关闭查找栏 (Esc)");
// %1 the current match's number, %2 how many there are.
inline constexpr const char* kFindCount = QT_TRANSLATE_NOOP("Terminal", "第%1个，共%2个");
inline constexpr const char* kFindNoMatch = QT_TRANSLATE_NOOP("Terminal", "无匹配");
inline constexpr const char* kFindNotHex = QT_TRANSLATE_NOOP("Terminal", "不是16进制字节");
inline constexpr const char* kFindTextHint = QT_TRANSLATE_NOOP("Terminal", "查找文本");
inline constexpr const char* kFindHexHint = QT_TRANSLATE_NOOP("Terminal", "查找字节，如 1B 40");
inline constexpr const char* kFindTextTip =
    QT_TRANSLATE_NOOP("Terminal",
                      "查找接收区中的文本，不区分英文字母大小写。\n"
                      "Enter、F3：下一个；Shift+Enter、Shift+F3：上一个；Esc：关闭");
inline constexpr const char* kFindHexTip =
    QT_TRANSLATE_NOOP("Terminal",
                      "16进制显示时查找接收区中的字节：每个字节两位16进制数，如 1B 40 或 1b40；"
                      "换行即 0D 0A。\n"
                      "Enter、F3：下一个；Shift+Enter、Shift+F3：上一个；Esc：关闭");

}  // namespace kestra::ui::terminal::texts
