// Puts the interface into its language before any window is made: Chinese,
// the texts as the program is written, whatever the desktop's locale; or
// English, from the translation built into the program
// (translations/kestra_en.ts). Qt's own texts (the file dialog's labels, a
// line edit's context menu) follow the same language from Qt's translations,
// also built in, so a Windows installation needs no files beside the
// program.
//
// The translators are the application's children and last as long as it.
#pragma once

#include "app/user_settings.h"

class QCoreApplication;

namespace kestra::app {

// False when a translation could not be loaded (the program then shows the
// texts as written, in Chinese).
bool LoadInterfaceLanguage(QCoreApplication& application, InterfaceLanguage language);

}  // namespace kestra::app
