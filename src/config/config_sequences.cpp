#include "config/config_sequences.h"

#include "base/result.h"
#include "link/clock.h"
#include "protocol/commands.h"
#include "protocol/register_access.h"

namespace kestra::config {

namespace {

void Settle(const protocol::ExchangeChannel& channel, std::uint32_t ms) {
  if (ms == 0) return;
  if (channel.wait) {
    channel.wait(ms);
  } else if (channel.io.clock != nullptr) {
    channel.io.clock->SleepMs(ms);
  }
}

}  // namespace

ReadOutcome ReadAllWords(const protocol::ExchangeChannel& channel, RegisterEngine& engine,
                         const WordProgress& progress) {
  const RegisterMap& map = engine.Map();
  const int total = static_cast<int>(map.readOrder.size());
  ReadOutcome outcome;
  engine.TakeProblems();
  bool optionalItemDecided = false;
  for (int address : map.readOrder) {
    const WordRow* row = map.FindWord(address);
    if (row == nullptr) continue;
    const Result<std::string> reply = protocol::ReadRegister(channel, row->readAddress);
    if (!reply) {
      outcome.failedAddress = std::string(row->readAddress);
      outcome.failure = reply.error();
      outcome.unreadable = engine.TakeProblems();
      return outcome;
    }
    engine.DecodeWord(address, *reply);
    // Whether the printer has the 56000 rate follows from its USB device
    // word, which is read before the baud word for that reason.
    if (map.optionalBaudItem && !optionalItemDecided &&
        address == map.optionalBaudItem->decideAfterAddress) {
      engine.SetOptionalItemListed(engine.DeviceWordListsOptionalItem(*reply));
      optionalItemDecided = true;
    }
    ++outcome.wordsRead;
    if (progress) progress(outcome.wordsRead, total);
  }
  outcome.unreadable = engine.TakeProblems();
  outcome.complete = true;
  return outcome;
}

int WordsToWrite(RegisterEngine& engine) {
  int count = 0;
  for (int address : engine.Map().updateOrder) {
    if (engine.BuildWord(address)) ++count;
  }
  return count;
}

UpdateOutcome UpdateAllWords(const protocol::ExchangeChannel& channel, RegisterEngine& engine,
                             const WordProgress& progress) {
  const RegisterMap& map = engine.Map();
  UpdateOutcome outcome;
  outcome.refused = engine.CheckBeforeUpdate();
  if (!outcome.refused.empty()) {
    outcome.result = UpdateResult::kRefused;
    return outcome;
  }
  const int total = WordsToWrite(engine);

  // The printer takes configuration words only with its command check on.
  protocol::CloseCommedCheck(channel, map.updateFrame.checkFlagBefore);
  for (int address : map.updateOrder) {
    const WordRow* row = map.FindWord(address);
    if (row == nullptr) continue;
    engine.FillEmptyMarker(address);
    const std::optional<std::string> value = engine.BuildWord(address);
    if (!value) continue;
    if (!protocol::WriteRegister(channel, row->writeAddress, *value)) {
      outcome.result = UpdateResult::kWordFailed;
      outcome.failedAddress = std::string(row->writeAddress);
      return outcome;
    }
    ++outcome.wordsWritten;
    outcome.written.push_back(
        {address, protocol::FixedWidthField(*value, protocol::kRegisterValueChars)});
    if (progress) progress(outcome.wordsWritten, total);
  }

  if (map.updateFrame.sendUpdateEnd) {
    protocol::Exchange end;
    end.command = protocol::ConfigUpdateEndCmd();
    end.writeTimeoutMs = protocol::LimitInForce(channel);  // the register writes' limit
    end.flushFirst = false;
    if (!protocol::RunExchange(channel, end).written) {
      outcome.result = UpdateResult::kEndCommandFailed;
      return outcome;
    }
  }
  protocol::CloseCommedCheck(channel, map.updateFrame.checkFlagAfter);
  Settle(channel, map.updateFrame.settleWaitMs);
  outcome.result = UpdateResult::kDone;
  return outcome;
}

}  // namespace kestra::config
