// The characters the configuration edits take: a word edit what a
// hexadecimal word can hold, a counter edit decimal digits. The edits drop
// anything else with a beep through ui::TypedKeyFilter.
#pragma once

#include <QChar>
#include <QObject>

#include "config/register_map.h"

namespace kestra::ui::config {

// Whether a typed character passes the filter (backspace always does).
bool KeyPasses(kestra::config::KeyFilter filter, QChar typed);

// Installs the filter of kind filter on edit; Enter and Esc are dropped with
// the beep like every other key the filter does not take.
void InstallKeyFilter(kestra::config::KeyFilter filter, QObject* edit);

}  // namespace kestra::ui::config
