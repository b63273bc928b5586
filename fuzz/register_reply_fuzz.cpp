// Any text a printer may send back to the register reads, through
// ReadRegister and the engine's decode of every word of both maps (the
// configuration dialog's read, the legacy dialog's read, kestra-cli config
// read), and on into the update that would write the settings back.
//
// The input's first byte picks the dialog (top bit clear: the full one, set:
// the legacy one) and, in its other bits, how the line cuts what follows into
// reads (their value modulo 17: 1 to 16 bytes a read; 0: all of it in the
// first read); the rest is everything the printer sends while the words are
// read. One map an input, rather than both, halves the cost of a run while
// the fuzzer still explores each map with streams of its own. Properties:
//  - a complete read read every word; a stopped one names the word it
//    stopped at, and read none after it;
//  - every problem names a setting and where it came from;
//  - an update either is refused before anything is sent, or writes each
//    word as STX "KE", the write address and four characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_sequences.h"
#include "config/full_register_map.h"
#include "config/legacy_register_map.h"
#include "config/register_engine.h"
#include "fuzz_input.h"
#include "link/link.h"
#include "protocol/exchange.h"

namespace {

using kestra::fuzz::Check;
namespace config = kestra::config;
namespace protocol = kestra::protocol;

// A printer line that replays a fixed stream, a few bytes a read, and
// records what the tool wrote.
struct ScriptedLine {
  std::string_view stream;
  std::size_t chunk = 0;  // 0: everything at once
  std::vector<std::string> writes;
  kestra::fuzz::InstantClock clock;
  kestra::link::Link printerLink{kestra::link::LinkBackends{.clock = &clock}};

  protocol::ExchangeChannel Channel() {
    protocol::ExchangeChannel channel;
    channel.io.write = [this](const char* data, std::int32_t count, std::uint32_t) {
      writes.emplace_back(data, static_cast<std::size_t>(count));
      return true;
    };
    channel.io.read = [this] {
      const std::size_t take = chunk == 0 ? stream.size() : std::min(chunk, stream.size());
      kestra::link::ReadResult result;
      result.text = std::string(stream.substr(0, take));
      result.count = static_cast<std::int32_t>(take);
      stream.remove_prefix(take);
      return result;
    };
    channel.io.link = &printerLink;
    channel.io.clock = &clock;
    return channel;
  }
};

void CheckProblems(const std::vector<config::ValueProblem>& problems) {
  for (const config::ValueProblem& problem : problems) {
    Check(!problem.setting.empty(), "a problem names its setting");
    Check(!problem.where.empty(), "a problem says where it came from");
  }
}

// A fresh dialog's settings: built once per process, copied for each read.
const config::Settings& Initial(const config::RegisterMap& map) {
  static const config::Settings full =
      config::RegisterEngine::InitialSettings(config::FullRegisterMap());
  static const config::Settings legacy =
      config::RegisterEngine::InitialSettings(config::LegacyRegisterMap());
  return &map == &config::FullRegisterMap() ? full : legacy;
}

void ReadAndUpdate(const config::RegisterMap& map, std::string_view stream, std::size_t chunk) {
  config::Settings settings = Initial(map);
  config::PreservedWords preserved;
  config::RegisterEngine engine(map, settings, preserved);

  ScriptedLine line{stream, chunk, {}, {}};
  const config::ReadOutcome read = config::ReadAllWords(line.Channel(), engine);
  const int total = static_cast<int>(map.readOrder.size());
  if (read.complete) {
    Check(read.wordsRead == total, "a complete read read every word");
    Check(read.failedAddress.empty(), "a complete read names no failure");
  } else {
    Check(read.wordsRead < total, "a stopped read stopped before the end");
    const config::WordRow* stoppedAt =
        map.FindWord(map.readOrder[static_cast<std::size_t>(read.wordsRead)]);
    Check(stoppedAt != nullptr && stoppedAt->readAddress == read.failedAddress,
          "a stopped read names the word it stopped at");
  }
  CheckProblems(read.unreadable);

  ScriptedLine update{{}, 0, {}, {}};
  const config::UpdateOutcome outcome = config::UpdateAllWords(update.Channel(), engine);
  CheckProblems(outcome.refused);
  if (outcome.result == config::UpdateResult::kRefused) {
    Check(!outcome.refused.empty(), "a refusal says what it refused");
    Check(update.writes.empty(), "a refused update sends nothing");
    return;
  }
  Check(outcome.result == config::UpdateResult::kDone, "a line that takes everything completes");
  int words = 0;
  for (const std::string& write : update.writes) {
    if (!write.starts_with("\x02KE")) continue;
    Check(write.size() == 9, "a word goes out as STX KE, two address and four value characters");
    ++words;
  }
  Check(words == outcome.wordsWritten, "every word written is on the line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool legacyDialog = (data[0] & 0x80) != 0;
  const std::size_t chunk = (data[0] & 0x7F) % 17;
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
  ReadAndUpdate(legacyDialog ? config::LegacyRegisterMap() : config::FullRegisterMap(), stream,
                chunk);
  return 0;
}
