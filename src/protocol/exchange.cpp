#include "protocol/exchange.h"

#include <algorithm>
#include <utility>

#include "link/clock.h"
#include "protocol/commands.h"

namespace kestra::protocol {

namespace {

constexpr std::uint32_t kQueryWriteTimeoutMs = 2000;
constexpr std::uint32_t kClearFontsWriteTimeoutMs = 3000;
constexpr std::uint32_t kUpgradeWriteTimeoutMs = 8000;
constexpr std::uint32_t kRegisterReadWriteTimeoutMs = 50000;
constexpr std::uint32_t kRegisterWriteWriteTimeoutMs = 5000;

void RunCall(const ExchangeChannel& channel, const std::function<void()>& call) {
  if (channel.runBlocking) {
    channel.runBlocking(call);
  } else {
    call();
  }
}

void Wait(const ExchangeChannel& channel, std::uint32_t ms) {
  if (channel.wait) {
    channel.wait(ms);
  } else if (channel.io.clock != nullptr) {
    channel.io.clock->SleepMs(ms);
  }
}

Exchange Make(std::string command, std::uint32_t writeTimeoutMs,
              std::optional<std::uint32_t> replyWaitMs) {
  Exchange exchange;
  exchange.command = std::move(command);
  exchange.writeTimeoutMs = writeTimeoutMs;
  exchange.replyWaitMs = replyWaitMs;
  return exchange;
}

}  // namespace

ExchangeResult RunExchange(const ExchangeChannel& channel, const Exchange& exchange) {
  ExchangeResult result;
  // In force from here on the link, for the commands that go on with it.
  channel.io.link->PutLimitInForce(exchange.writeTimeoutMs);
  if (exchange.flushFirst && channel.flushReceived) channel.flushReceived();

  RunCall(channel, [&] {
    result.written = channel.io.write(exchange.command.data(),
                                      static_cast<std::int32_t>(exchange.command.size()),
                                      exchange.writeTimeoutMs);
  });
  if (!result.written || !exchange.replyWaitMs) return result;

  if (!exchange.replyComplete) {
    Wait(channel, *exchange.replyWaitMs);
    RunCall(channel, [&] { result.reply = channel.io.read().text; });
    return result;
  }

  // The wait ends when the clock says it is over, or when the waits add up to
  // it (a test's wait that does not move the clock): on a loaded machine
  // every wait oversleeps, and counting slices alone stretched a 250 ms
  // register wait past 400 ms, 94 times over in a configuration read.
  const std::uint32_t total = *exchange.replyWaitMs;
  link::Clock* clock = channel.io.clock;
  const std::uint32_t start = clock != nullptr ? clock->TickMs() : 0;
  std::uint32_t waited = 0;
  const auto spent = [&] {
    return clock != nullptr ? std::max(waited, clock->TickMs() - start) : waited;
  };
  // A serial line (or a network connection) is waited on at its descriptor
  // for the time left, so the read ends as soon as the reply's last byte is in. The other kinds have
  // nothing to wait on (their waitReadable sleeps the whole time) and are
  // polled in slices.
  const bool onDescriptor =
      channel.io.waitReadable && link::CarriesLikeSerial(channel.io.link->Kind());
  do {
    const std::uint32_t sofar = spent();
    const std::uint32_t left = sofar >= total ? 0 : total - sofar;
    if (onDescriptor) {
      bool arrived = false;
      RunCall(channel, [&] { arrived = channel.io.waitReadable(left); });
      // Nothing in the time left: that was the whole wait.
      if (!arrived) waited = total;
    } else {
      const std::uint32_t slice = std::min(kReplyPollSliceMs, left);
      Wait(channel, slice);
      waited += slice;
    }
    std::string piece;
    RunCall(channel, [&] { piece = channel.io.read().text; });
    // A line that says bytes are there and then has none must not spin on a
    // clock that does not move.
    if (onDescriptor && piece.empty()) waited += kReplyPollSliceMs;
    result.reply += piece;
  } while (spent() < total && !exchange.replyComplete(result.reply));
  return result;
}

std::uint32_t LimitInForce(const ExchangeChannel& channel) {
  return channel.io.link->LimitInForce();
}

Exchange ResetExchange() {
  return Make(ResetCmd(), kQueryWriteTimeoutMs, std::nullopt);
}

Exchange SelfTestExchange() {
  return Make(SelfTestCmd(), kQueryWriteTimeoutMs, std::nullopt);
}

Exchange VersionExchange() {
  return Make(VersionCmd(), kQueryWriteTimeoutMs, kReplyWaitMs);
}

Exchange FontListExchange() {
  return Make(FontListCmd(), kQueryWriteTimeoutMs, kReplyWaitMs);
}

Exchange GraphicsListExchange() {
  return Make(GraphicsListCmd(), kQueryWriteTimeoutMs, kReplyWaitMs);
}

Exchange ClearFontsExchange() {
  return Make(ClearFontsCmd(), kClearFontsWriteTimeoutMs, std::nullopt);
}

Exchange UpgradeExchange() {
  return Make(UpgradeCmd(), kUpgradeWriteTimeoutMs, std::nullopt);
}

Exchange RegisterReadExchange(std::string_view address) {
  return Make(RegisterReadCmd(address), kRegisterReadWriteTimeoutMs, kRegisterReplyWaitMs);
}

Exchange RegisterWriteExchange(std::string_view address, std::string_view value) {
  return Make(RegisterWriteCmd(address, value), kRegisterWriteWriteTimeoutMs, std::nullopt);
}

Exchange DeviceTestExchange(std::string command, bool replyExpected, std::uint32_t writeTimeoutMs) {
  Exchange exchange =
      Make(std::move(command), writeTimeoutMs,
           replyExpected ? std::optional<std::uint32_t>(kReplyWaitMs) : std::nullopt);
  exchange.flushFirst = false;
  return exchange;
}

std::string_view ReplyUpToFirstNul(std::string_view reply) {
  return reply.substr(0, reply.find('\0'));
}

bool IsLegacyVersionReply(std::string_view reply) {
  return reply.starts_with("VKTA");
}

}  // namespace kestra::protocol
