#include "protocol/register_access.h"

#include "link/link.h"
#include "protocol/commands.h"

namespace kestra::protocol {

namespace {

// A whole answer to a register read: four characters and CR LF.
constexpr std::size_t kWordReplyChars = 4;

}  // namespace

bool IsCompleteRegisterReply(std::string_view received) {
  return received.size() >= kWordReplyChars + 2 && received.substr(kWordReplyChars, 2) == "\r\n";
}

std::string ReadRegister(const ExchangeChannel& channel, std::string_view address) {
  Exchange exchange = RegisterReadExchange(address);
  exchange.replyComplete = IsCompleteRegisterReply;
  const ExchangeResult result = RunExchange(channel, exchange);
  if (!result.written) return std::string(kRegisterReadFailed);
  const std::string word = result.reply.substr(0, kWordReplyChars);
  if (word.empty()) return std::string(kRegisterReadFailed);
  return word;
}

bool WriteRegister(const ExchangeChannel& channel, std::string_view address,
                   std::string_view value) {
  return RunExchange(channel, RegisterWriteExchange(address, value)).written;
}

bool CloseCommedCheck(const ExchangeChannel& channel, int flag) {
  if (channel.flushReceived) channel.flushReceived();
  // Both go out with the limit the exchanges before them left in force.
  Exchange prefix;
  prefix.writeTimeoutMs = LimitInForce(channel);
  prefix.flushFirst = false;
  if (flag == 1) {
    prefix.command = CommandCheckPrefixCmd();
    RunExchange(channel, prefix);
  }
  Exchange check;
  check.writeTimeoutMs = LimitInForce(channel);
  check.flushFirst = false;
  check.command = CommandCheckCmd(flag);
  RunExchange(channel, check);
  return true;
}

}  // namespace kestra::protocol
