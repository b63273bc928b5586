/*
 * Sends reads and writes of one configuration word, and the command-check switch, as exchanges
 * built by the command builders and run through RunExchange on the caller's channel. A read adds a
 * completeness test so that RunExchange can stop waiting as soon as a whole answer is in; a write
 * and the check commands read nothing back.
 */
#include "protocol/register_access.h"

#include "link/link.h"
#include "protocol/commands.h"

namespace kestra::protocol {

namespace {

// A whole answer to a register read: four characters and CR LF.
constexpr std::size_t kWordReplyChars = 4;

}  // namespace

// True only for six characters or more with CR LF at positions 4 and 5: "0340\r\n" is whole,
// "034\r\n" is not, and bytes after the CR LF still count as whole.
bool IsCompleteRegisterReply(std::string_view received) {
  return received.size() >= kWordReplyChars + 2 && received.substr(kWordReplyChars, 2) == "\r\n";
}

Result<std::string> ReadRegister(const ExchangeChannel& channel, std::string_view address) {
  Exchange exchange = RegisterReadExchange(address);
  exchange.replyComplete = IsCompleteRegisterReply;
  const ExchangeResult result = RunExchange(channel, exchange);
  // Only the first two address characters name the word in the failure messages.
  const std::string word = "word 0x" + std::string(address.substr(0, 2));
  if (!result.written) return Fail("the read command for " + word + " could not be sent");
  if (result.reply.empty()) return Fail("no answer to the read of " + word);
  return result.reply.substr(0, kWordReplyChars);
}

bool WriteRegister(const ExchangeChannel& channel, std::string_view address,
                   std::string_view value) {
  return RunExchange(channel, RegisterWriteExchange(address, value)).written;
}

// A channel without flushReceived skips the drain; any flag other than 1 sends the switch command
// alone.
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
