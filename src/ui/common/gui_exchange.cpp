/*
 * Fills an exchange channel with the caller's link I/O and drain, and routes its fixed waits and
 * blocking calls through WaitMs and RunWhileWaiting.
 */
#include "ui/common/gui_exchange.h"

#include <utility>

#include "ui/common/gui_wait.h"

namespace kestra::ui {

protocol::ExchangeChannel GuiExchangeChannel(link::LinkIo io, std::function<void()> flushReceived) {
  protocol::ExchangeChannel channel;
  channel.io = std::move(io);
  channel.flushReceived = std::move(flushReceived);
  channel.wait = [](std::uint32_t ms) { WaitMs(static_cast<int>(ms)); };
  channel.runBlocking = [](const std::function<void()>& call) { RunWhileWaiting(call); };
  return channel;
}

}  // namespace kestra::ui
