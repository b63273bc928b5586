// F1 and "帮助系统" open the help file "Lumora.chm" that lies beside the
// program, with whatever the desktop uses for that kind of file. When nothing
// can open it (no file, no viewer) nothing is reported: the help is optional.
#pragma once

#include <QString>

namespace kestra::ui {

// The help file's full path: the folder of the running program + "Lumora.chm".
QString HelpFilePath();

void OpenHelpFile();

}  // namespace kestra::ui
