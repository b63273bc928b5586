// A printer on a fake clock that answers register reads from its words at
// once and takes register writes, for the read and update sequences of any
// register map.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/full_register_map.h"
#include "config/map_default_words.h"
#include "config/value_text.h"
#include "link/link_state.h"
#include "protocol/commands.h"
#include "protocol/exchange.h"
#include "support/stepping_clock.h"

namespace kestra::config::test {

// Answers register reads from its words at once and takes register writes.
struct ScriptedPrinter {
  kestra::test::SteppingClock clock{0};
  link::Link printerLink{link::LinkBackends{.clock = &clock}};
  std::array<std::uint16_t, kWordCount> words =
      MapDefaultWords(FullRegisterMap());             // or another map's
  std::map<std::string, std::string> replyOverrides;  // by address text as sent
  std::string silentFor;                              // a read address left unanswered
  std::string refuseWriteOf;                          // a write address that fails
  bool refuseEndCommand = false;
  std::vector<std::string> commands;
  std::string pending;
  std::vector<std::uint32_t> waits;

  protocol::ExchangeChannel Channel() {
    protocol::ExchangeChannel channel;
    channel.io.write = [this](const char* data, std::int32_t count, std::uint32_t) {
      const std::string command(data, static_cast<std::size_t>(count));
      commands.push_back(command);
      const std::string kind = command.substr(0, 3);
      if (kind == "\x02Ke") {
        const std::string address = command.substr(3, 2);
        if (address == silentFor) return true;
        auto found = replyOverrides.find(address);
        pending = found != replyOverrides.end() ? found->second
                                                : Hex4(words[*ParseHexWord(address)]) + "\r\n";
      } else if (kind == "\x02KE") {
        if (command.substr(3, 2) == refuseWriteOf) return false;
        words[*ParseHexWord(command.substr(3, 2))] = *ParseHexWord(command.substr(5, 4));
      } else if (command == protocol::ConfigUpdateEndCmd()) {
        return !refuseEndCommand;
      }
      return true;
    };
    channel.io.read = [this] {
      link::ReadResult result;
      result.text = std::exchange(pending, {});
      result.count = static_cast<std::int32_t>(result.text.size());
      return result;
    };
    channel.io.link = &printerLink;
    channel.io.clock = &clock;
    channel.flushReceived = [] {};
    channel.wait = [this](std::uint32_t ms) {
      waits.push_back(ms);
      clock.Advance(ms);
    };
    return channel;
  }

  std::vector<std::string> AddressesOf(std::string_view kind) const {
    std::vector<std::string> addresses;
    for (const std::string& command : commands) {
      if (command.substr(0, 3) == kind) addresses.push_back(command.substr(3, 2));
    }
    return addresses;
  }
};

}  // namespace kestra::config::test
