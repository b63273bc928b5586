// --reconnect SECONDS: a send or a download that meets a lost port (an
// adapter or a USB printer pulled out, a network printer that dropped the
// connection) waits for the same port to come back instead of failing at
// once. The port is opened again with the settings of the command line, the
// link test included, and the write goes on after the last byte the port
// took before it went (link/reconnect.h): a byte the printer already has is
// never sent twice, since a label job sent twice prints twice.
//
// While it waits it says so on standard error, and again when the port is
// back. A port that does not come back within SECONDS stays lost: the
// command fails with the lost-port message it would have given at once.
#pragma once

#include <cstdint>
#include <functional>

#include "cli/cli_batch.h"
#include "link/link_io.h"

namespace kestra::cli {

// How long a wait for a lost port looks again between tries.
inline constexpr std::uint32_t kReconnectPollMs = 250;

// The job's link as a LinkIo whose writes wait up to seconds for a lost port
// and go on. afterReopen runs after each reopen, for settings the command
// put on the link beyond the open's own (a download's USB time-outs).
link::LinkIo ReconnectingLinkIo(PortJobContext& context, std::uint32_t seconds,
                                std::function<void()> afterReopen = {});

}  // namespace kestra::cli
