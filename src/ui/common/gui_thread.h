// Which thread is the GUI thread: the one the application object lives on.
// Without an application object there is none, and no caller is on it.
#pragma once

namespace kestra::ui {

bool OnGuiThread();

}  // namespace kestra::ui
