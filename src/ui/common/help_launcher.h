// F1 and "帮助系统" open the help file "Lumora.chm" that lies beside the
// program, with whatever the desktop uses for that kind of file. When nothing
// can open it (no file, no viewer) nothing is reported: the help is optional.
#pragma once

#include <QString>

class QKeyEvent;

namespace kestra::ui {

// F1 alone: the key every window with help takes for it. With Ctrl, Shift,
// Alt or Meta held it is another key (Ctrl+F1 inserts SOH in the main window).
bool IsHelpKey(const QKeyEvent& key);

// The help file's full path: the folder of the running program + "Lumora.chm".
QString HelpFilePath();

void OpenHelpFile();

}  // namespace kestra::ui
