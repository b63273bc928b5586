// The download dialog's own words, in one place so that the handlers read as
// logic and the tests can name the texts they expect.
//
// The last three messages are this program's own: a file that cannot be read
// when "下载" is pressed, and one that ends (or fails) part-way through, are
// told as such, naming the file and the reason.
#pragma once

#include "base/translatable.h"
#include "ui/common/shared_texts.h"

namespace kestra::ui::download::texts {

inline constexpr const char* kCaption = QT_TRANSLATE_NOOP("Download", "文件下载");
inline constexpr const char* kBrowse = QT_TRANSLATE_NOOP("Download", "浏览");
inline constexpr const char* kDownload = QT_TRANSLATE_NOOP("Download", "下载");
inline constexpr const char* kFileFilter = QT_TRANSLATE_NOOP("Download", "所有文件(*.*)|*.*");

inline constexpr const char* kPortNotOpen = ::kestra::ui::texts::kPortNotOpen;
inline constexpr const char* kNoFileChosen =
    QT_TRANSLATE_NOOP("Download", "没有选择文件,无法下载!");
inline constexpr const char* kWriteFailed = QT_TRANSLATE_NOOP("Download", "写入数据失败!");
inline constexpr const char* kDoneReconnect =
    QT_TRANSLATE_NOOP("Download", "下载完毕!请重新连接打印机!");
inline constexpr const char* kDoneCarryOn =
    QT_TRANSLATE_NOOP("Download", "下载完毕!请执行其他操作!");

// %1 the file's path, %2 the reason.
inline constexpr const char* kFileNotOpened =
    QT_TRANSLATE_NOOP("Download", "无法打开文件 %1:%2,无法下载!");
// %1 the file's path, %2 its size when the download began, %3 the bytes sent.
inline constexpr const char* kFileEndedEarly = QT_TRANSLATE_NOOP(
    "Download",
    "写入数据失败!文件 %1 在下载过程中变短了:开始时有 %2 字节,发送 %3 字节后文件已到末尾。");
// %1 the file's path, %2 the reason.
inline constexpr const char* kFileReadFailed =
    QT_TRANSLATE_NOOP("Download", "写入数据失败!读取文件 %1 时出错:%2。");

// Reasons for the common errors; any other is the system's own text.
inline constexpr const char* kReasonMissing = QT_TRANSLATE_NOOP("Download", "文件不存在");
inline constexpr const char* kReasonNoPermission =
    QT_TRANSLATE_NOOP("Download", "没有读取该文件的权限");
inline constexpr const char* kReasonFolder = QT_TRANSLATE_NOOP("Download", "这是文件夹,不是文件");
inline constexpr const char* kReasonIo = QT_TRANSLATE_NOOP("Download", "读取时发生输入输出错误");

}  // namespace kestra::ui::download::texts
