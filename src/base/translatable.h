// The texts the windows show are written here in Chinese, the interface's
// own language, and translated only where a window shows them (Qt's
// translator; ui/common/translate.h). A text kept in a table or a texts
// header is marked where it is written, so that lupdate finds it:
//
//   inline constexpr const char* kCaption = QT_TRANSLATE_NOOP("PortSet", "端口设置");
//
// The mark is the text itself at compile time. It is Qt's own macro, defined
// here the same way for the rooms that do not include Qt; the definitions
// are token for token alike, so either header may come first.
//
// Nothing marked is ever written to a file or sent to the printer in its
// translated form: INI keys, command names and protocol text stay as they
// are.
#pragma once

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
