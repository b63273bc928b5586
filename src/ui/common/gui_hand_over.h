// The workers' blocking hand-over to the GUI thread.
//
// A worker passes a routine; the routine runs on the GUI thread the next time
// its event loop runs (the waits of gui_wait.h included) and the worker blocks
// until it has run. A routine handed over from the GUI thread itself simply
// runs there and then: blocking would wait for ever.
//
// This is what Qt::BlockingQueuedConnection does; it is built here from a
// wake of the GUI thread's event loop (gui_wake.h) and a mutex-guarded queue,
// because Qt's own cross-thread calls synchronise inside Qt, where
// ThreadSanitizer cannot see it, and every worker test would then report
// races that are not there.
//
// Call GuiHandOver() on the GUI thread (where the window builds its workers);
// the hand-over it returns may be called from any thread.
#pragma once

#include "link/workers.h"

namespace kestra::ui {

link::HandOver GuiHandOver();

}  // namespace kestra::ui
