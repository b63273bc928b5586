// The words of the program's own start-up windows (the options form) that
// the printer's documentation does not give, in one place.
#pragma once

#include "base/translatable.h"

namespace kestra::app::texts {

// Under the language list: the windows are built in their language once,
// when the program starts.
inline constexpr const char* kLanguageAppliesAtNextStart =
    QT_TRANSLATE_NOOP("App", "语言的更改在下次启动程序时生效。");

inline constexpr const char* kOk = QT_TRANSLATE_NOOP("App", "确定");
inline constexpr const char* kCancel = QT_TRANSLATE_NOOP("App", "取消");

}  // namespace kestra::app::texts
