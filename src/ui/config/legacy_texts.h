// The legacy configuration dialog's own words. Where they are the full
// dialog's too (button captions, the port and read messages) they are taken
// from eeprom_texts.h so that the two windows cannot drift apart.
#pragma once

#include "ui/config/eeprom_texts.h"

namespace kestra::ui::config::legacy_texts {

// These printers apply the new words only after a reset; they have no
// feed-and-back-off step to wait for.
inline constexpr const char* kUpdateDone =
    QT_TRANSLATE_NOOP("Config", "更新完毕,请复位打印机使配置生效!");

// The open dialog offers English filter names, the save dialog Chinese ones.
inline constexpr const char* kOpenFilter = "Ini Files(*.ini)|*.ini|All Files(*.*)|*.*";
inline constexpr const char* kSaveFilter =
    QT_TRANSLATE_NOOP("Config", "Ini文件(*.ini)|*.ini|所有文件(*.*)|*.*");

}  // namespace kestra::ui::config::legacy_texts
