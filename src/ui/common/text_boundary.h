// Where the editors' Unicode text meets the byte strings everything else
// works on.
//
// Editor text -> bytes: GBK through the codec's iconv converter, every line
// break as CR LF, because the printer's command language (and the files the
// send pages are saved to) end lines with CR LF whatever the editor holds. Qt's
// editors give "\n" for a line break, U+2029 between paragraphs and U+2028 for
// a soft break; a CR from pasted text counts as a line break too.
//
// Bytes -> editor text: GBK decoded for display (a byte that is no part of a
// valid character shows as <\xHH>, which the send path reads back as that very
// byte); CR LF, a lone CR and a lone LF each become one line break, as the
// Windows editor showed them. Control bytes, NUL included, are kept.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kestra::ui {

std::string EditorTextToBytes(const QString& text);

QString BytesToEditorText(std::string_view bytes);

}  // namespace kestra::ui
