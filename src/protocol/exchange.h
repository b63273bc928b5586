// One exchange with the printer, the way every caller on the main thread runs
// it: drain what the printer sent unasked (so that it is shown, not mistaken
// for the reply), write the whole command in one WriteData with the
// exchange's time limit, wait a fixed time for the answer and read once. Nothing is
// retried and nothing longer is waited for: a late answer stays on the line
// for the next drain or the receive worker.
//
// The caller supplies the steps that depend on where it runs:
//  - the drain (FlushReceived puts what it read into the window's receive
//    pane, so only the window can do it);
//  - the fixed wait: the link's Clock by default; the window passes a wait
//    that keeps it painting;
//  - how a call that may block is run: directly by default; the window runs
//    it on a thread of its own while it keeps painting (a write may be allowed
//    8 s, a register read 50 s).
// Link, write and read never show anything; the caller words the outcome.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "link/link_io.h"

namespace kestra::protocol {

// How long the printer is given to answer before the one read.
inline constexpr std::uint32_t kReplyWaitMs = 100;
inline constexpr std::uint32_t kRegisterReplyWaitMs = 250;

struct Exchange {
  std::string command;
  // The write's time limit, put in force on the link before the drain.
  std::uint32_t writeTimeoutMs = 0;
  // The device-test commands go out without a drain.
  bool flushFirst = true;
  // The wait before the single read; nothing when no reply is read.
  std::optional<std::uint32_t> replyWaitMs;
  // Optional: an answer the printer always ends the same way need not wait
  // out the whole replyWaitMs. When set, what has arrived is read each time
  // the line has bytes (a serial line's waitReadable, given the time left) or
  // after each slice of kReplyPollSliceMs (a link without one), and the wait
  // ends as soon as this says the bytes read so far are a whole reply, and at
  // the latest when the link's clock says replyWaitMs has passed (waits that
  // oversleep do not add up past it). The reply is everything read; without
  // an early end the last read falls where the single read would have, so its
  // first bytes are the same.
  std::function<bool(std::string_view received)> replyComplete;
};

inline constexpr std::uint32_t kReplyPollSliceMs = 5;

struct ExchangeResult {
  bool written = false;
  // What the single read returned; empty when the write failed, when no reply
  // is read, or when nothing came in time.
  std::string reply;
};

struct ExchangeChannel {
  link::LinkIo io;
  // Drains the printer's pending input (FlushReceived). Empty: no drain.
  std::function<void()> flushReceived;
  // The fixed wait. Empty: io.clock->SleepMs.
  std::function<void(std::uint32_t ms)> wait;
  // Runs one call that may block (the write, the read) and returns when it
  // has returned. Empty: the call runs right here.
  std::function<void(const std::function<void()>& call)> runBlocking;
};

ExchangeResult RunExchange(const ExchangeChannel& channel, const Exchange& exchange);

// The write limit the channel's link has in force: the one its last write
// was given (or its opening put there). The commands the printer takes
// without a limit of their own (the device test's, the command check, the
// end of an update) go out with it, read here on purpose.
std::uint32_t LimitInForce(const ExchangeChannel& channel);

// The exchanges of the catalogue, with the time limit, drain and wait each
// command is sent with.
Exchange ResetExchange();                                 // 2000 ms, no reply
Exchange SelfTestExchange();                              // 2000 ms, no reply
Exchange VersionExchange();                               // 2000 ms, 100 ms, one read
Exchange FontListExchange();                              // 2000 ms, 100 ms, one read
Exchange GraphicsListExchange();                          // 2000 ms, 100 ms, one read
Exchange ClearFontsExchange();                            // 3000 ms, no reply
Exchange UpgradeExchange();                               // 8000 ms, no reply
Exchange RegisterReadExchange(std::string_view address);  // 50000 ms, 250 ms, one read
Exchange RegisterWriteExchange(std::string_view address, std::string_view value);  // 5000 ms
// A device-test command: no drain, and 100 ms then one read when a reply is
// expected. Its time limit is the caller's: the device test goes on with the
// limit in force on its link (Link::LimitInForce).
Exchange DeviceTestExchange(std::string command, bool replyExpected, std::uint32_t writeTimeoutMs);

// A reply as a message box shows it: up to its first NUL byte.
std::string_view ReplyUpToFirstNul(std::string_view reply);

// Whether a reply to VersionExchange comes from a printer of the older
// generation, which is configured through the legacy dialog: it begins "VKTA".
bool IsLegacyVersionReply(std::string_view reply);

}  // namespace kestra::protocol
