// The workers' blocking hand-over to the GUI thread.
//
// A worker passes a routine; the routine runs on the GUI thread as a queued
// call and the worker blocks until it has run (Qt::BlockingQueuedConnection).
// That connection deadlocks for good when the caller is the GUI thread
// itself, so a routine handed over from the GUI thread simply runs there and
// then. The GUI thread serves hand-overs whenever its event loop runs,
// including during the waits of gui_wait.h.
#pragma once

#include "link/workers.h"

namespace kestra::ui {

link::HandOver GuiHandOver();

}  // namespace kestra::ui
