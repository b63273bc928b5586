// A marked text (base/translatable.h) in the interface's language: the
// translation the program loaded at start, or the Chinese text itself when
// none is loaded or it has no translation.
//
// context is the first argument of the text's QT_TRANSLATE_NOOP mark; it
// must be the same string, or the text is not found and shows in Chinese.
#pragma once

#include <QString>

namespace kestra::ui {

QString Tr(const char* context, const char* text);

}  // namespace kestra::ui
