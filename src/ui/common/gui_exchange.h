// The exchange channel every window uses on the GUI thread.
//
// A printer exchange reads as straight-line code (drain, write, wait, read),
// but on the GUI thread none of its steps may freeze the window: the fixed
// waits keep it painting and drop the user's input (gui_wait.h), and the write
// and the read, which may block for up to their time limit (a register read is
// allowed 50 s), run on a thread of their own meanwhile.
//
// The drain belongs to the main window (FlushReceived shows what it reads in
// the receive pane), so a dialog gets the channel from the window that opens
// it; a dialog under test gets one with no drain or a recording one.
#pragma once

#include <functional>

#include "link/workers.h"
#include "protocol/exchange.h"

namespace kestra::ui {

protocol::ExchangeChannel GuiExchangeChannel(link::LinkIo io, std::function<void()> flushReceived);

}  // namespace kestra::ui
