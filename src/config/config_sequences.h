// The full read and the update of a configuration dialog, over an exchange
// channel and the register engine, so that a dialog and the command-line tool
// put the same bytes on the wire.
//
// Read: the map's read order, one ReadRegister each, every reply decoded at
// once; right after the first read of the USB device word the optional baud
// item is decided. The first read that fails stops it; what was decoded so far
// stays.
//
// Update: first a check of every word it would send (CheckBeforeUpdate); any
// refusal stops it before anything is sent. Then CloseCommedCheck with the
// map's first flag, each word of the update order that is written (markers
// filled first), the update-end command, CloseCommedCheck with the second
// flag and the settle wait. The first write that fails stops it; words
// written before stay written and the command check is not switched back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "config/register_engine.h"
#include "protocol/exchange.h"

namespace kestra::config {

// Called after each word: done words of total.
using WordProgress = std::function<void(int done, int total)>;

struct ReadOutcome {
  bool complete = false;
  // When not complete: the address text of the read that failed ("33").
  std::string failedAddress;
  // When not complete: why that read failed ("no answer to the read of word
  // 0x33"), so a log can tell a held line from a silent printer.
  std::string failure;
  int wordsRead = 0;
  // Replies that could not be decoded; their settings kept their values.
  std::vector<ValueProblem> unreadable;
};

enum class UpdateResult {
  kDone,
  kRefused,           // nothing sent: see refused
  kWordFailed,        // a WriteRegister failed: see failedAddress
  kEndCommandFailed,  // ConfigUpdateEndCmd could not be sent
};

// One word the update sent, in the order sent.
struct WrittenWord {
  int address = 0;
  std::string value;  // the four characters sent
};

struct UpdateOutcome {
  UpdateResult result = UpdateResult::kRefused;
  std::string failedAddress;  // kWordFailed: the address text written
  int wordsWritten = 0;
  std::vector<ValueProblem> refused;
  std::vector<WrittenWord> written;  // what a read-back compares against
};

ReadOutcome ReadAllWords(const protocol::ExchangeChannel& channel, RegisterEngine& engine,
                         const WordProgress& progress = {});

// The number of words UpdateAllWords would write now.
int WordsToWrite(RegisterEngine& engine);

UpdateOutcome UpdateAllWords(const protocol::ExchangeChannel& channel, RegisterEngine& engine,
                             const WordProgress& progress = {});

}  // namespace kestra::config
