// The configuration dialog's own words, in one place so that the handlers
// read as logic and the tests can name the texts they expect. They are marked
// for the "Config" context and shown through ui::Tr("Config", ...); the texts
// of the settings themselves are the register map's ("Registers").
#pragma once

#include "base/translatable.h"
#include "ui/common/shared_texts.h"

namespace kestra::ui::config::texts {

inline constexpr const char* kCaption = QT_TRANSLATE_NOOP("Config", "设备配置");

inline constexpr const char* kReadPrinter = QT_TRANSLATE_NOOP("Config", "读打印机");
inline constexpr const char* kUpdatePrinter = QT_TRANSLATE_NOOP("Config", "更新配置");
inline constexpr const char* kReadFile = QT_TRANSLATE_NOOP("Config", "读文件");
inline constexpr const char* kWriteFile = QT_TRANSLATE_NOOP("Config", "写文件");

inline constexpr const char* kPortNameIdle = QT_TRANSLATE_NOOP("Config", "端口名称:");
// %1: the serial port's or the link's name.
inline constexpr const char* kPortNameShown = QT_TRANSLATE_NOOP("Config", "端口名称 ： %1");

// The words every window shares: shown through ui::Tr("Common", ...).
inline constexpr const char* kPortNotOpen = ::kestra::ui::texts::kPortNotOpen;
inline constexpr const char* kReadFailed = QT_TRANSLATE_NOOP("Config", "读打印机信息失败!");
inline constexpr const char* kReadDone = QT_TRANSLATE_NOOP("Config", "打印机配置信息读取完毕!");
inline constexpr const char* kUpdateFailed = QT_TRANSLATE_NOOP("Config", "更新打印机配置失败!");
inline constexpr const char* kUpdateDone =
    QT_TRANSLATE_NOOP("Config", "更新完毕,请在打印机进退纸动作后复位打印机使配置生效!");

// Already English, the same in both interfaces.
inline constexpr const char* kIniFilter = "Ini Files(*.ini)|*.ini|All Files(*.*)|*.*";

// Progress in the second status panel: "读取 37/94", "写入 12/87".
inline constexpr const char* kReadProgress = QT_TRANSLATE_NOOP("Config", "读取 %1/%2");
inline constexpr const char* kWriteProgress = QT_TRANSLATE_NOOP("Config", "写入 %1/%2");

// Values that were not numbers where a number was needed; one line each
// follows: the setting, where it came from and what was there.
inline constexpr const char* kUnreadableHeading =
    QT_TRANSLATE_NOOP("Config", "以下数值不是有效的数字,对应设置保持原值:");
// A refused update; one line each follows: the setting and its address.
inline constexpr const char* kRefusedHeading =
    QT_TRANSLATE_NOOP("Config", "以下设置的值无法写入打印机,未发送任何数据:");
// The setting, where its value came from ("[section] key" or an address)
// and the value: nothing in it to translate.
inline constexpr const char* kProblemLine = "%1 (%2): \"%3\"";
inline constexpr const char* kEmptyValue = QT_TRANSLATE_NOOP("Config", "空");

// A save while the printer's baud code (%1) is none of the offered rates:
// the file can hold no rate, so writing it back sets another one (%2), the
// load's default or what the file's older entry (%3) says, or none at all.
inline constexpr const char* kRateNotSaved = QT_TRANSLATE_NOOP(
    "Config", "打印机的波特率代码%1不在可选的每秒位数中:文件中不保存波特率,写回打印机时将设置为%2");
inline constexpr const char* kRateNotSavedOlderEntry =
    QT_TRANSLATE_NOOP("Config",
                      "打印机的波特率代码%1不在可选的每秒位数中:文件中不保存波特率,"
                      "写回打印机时将按文件中原有的BundSet=%3设置为%2");
inline constexpr const char* kRateNotSavedNoneRestored =
    QT_TRANSLATE_NOOP("Config",
                      "打印机的波特率代码%1不在可选的每秒位数中:文件中不保存波特率,"
                      "文件中原有的BundSet=%2也不选择任何速率,写回打印机时不改变打印机的波特率");

// After a save, the words the saved file would give the printer otherwise
// than the settings it was saved from (the file's own load rules): one line
// each follows, with the file entry (%1), the word as saved (%2) and as the
// file restores it (%3); the rate line above comes last.
inline constexpr const char* kRestoreHeading =
    QT_TRANSLATE_NOOP("Config", "此文件写回打印机时,以下设置将与保存时不同:");
inline constexpr const char* kRestoreLine =
    QT_TRANSLATE_NOOP("Config", "%1: 保存时为%2,此文件恢复为%3");
// Either side of a line when the word is not written at all.
inline constexpr const char* kNotWritten = QT_TRANSLATE_NOOP("Config", "不写入");

// A configuration file that could not be read or written; the file and the
// reason follow.
inline constexpr const char* kLoadFailed = QT_TRANSLATE_NOOP("Config", "读配置文件失败:");
inline constexpr const char* kSaveFailed =
    QT_TRANSLATE_NOOP("Config", "写配置文件失败,文件可能不完整:");

}  // namespace kestra::ui::config::texts
