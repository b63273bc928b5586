// A printer for the configuration dialog's tests that answers register reads
// from its words at once and takes register writes, on a clock that only
// moves when waited on, so a whole read takes no time. It keeps every command
// it was sent and can be told to stay silent for one read, fail one write,
// answer one read with other text, or run a check at every command (the
// tests look at the window between exchanges that way).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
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

namespace kestra::ui::config::testing {

inline constexpr std::string_view kReadKind = "\x02Ke";
inline constexpr std::string_view kWriteKind = "\x02KE";

struct RegisterPrinterScript {
  kestra::test::SteppingClock clock{0};
  link::Link printerLink{link::LinkBackends{.clock = &clock}};
  std::array<std::uint16_t, kestra::config::kWordCount> words =
      kestra::config::MapDefaultWords(kestra::config::FullRegisterMap());
  std::map<std::string, std::string> replyOverrides;  // by read address text as sent
  std::string silentFor;                              // a read address left unanswered
  std::string refuseWriteOf;                          // a write address that fails
  std::vector<std::string> commands;
  std::function<void(const std::string& command)> onCommand;
  std::string pending;

  protocol::ExchangeChannel Channel() {
    protocol::ExchangeChannel channel;
    channel.io.write = [this](const char* data, std::int32_t count, std::uint32_t) {
      const std::string command(data, static_cast<std::size_t>(count));
      commands.push_back(command);
      if (onCommand) onCommand(command);
      const std::string_view kind = std::string_view(command).substr(0, 3);
      if (kind == kReadKind) {
        const std::string address = command.substr(3, 2);
        if (address == silentFor) return true;
        const auto found = replyOverrides.find(address);
        pending =
            found != replyOverrides.end()
                ? found->second
                : kestra::config::Hex4(words[*kestra::config::ParseHexWord(address)]) + "\r\n";
      } else if (kind == kWriteKind) {
        const std::string address = command.substr(3, 2);
        if (address == refuseWriteOf) return false;
        words[*kestra::config::ParseHexWord(address)] =
            *kestra::config::ParseHexWord(command.substr(5, 4));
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
    channel.wait = [this](std::uint32_t ms) { clock.Advance(ms); };
    return channel;
  }

  // The address texts of the commands of one kind, in order.
  std::vector<std::string> AddressesOf(std::string_view kind) const {
    std::vector<std::string> addresses;
    for (const std::string& command : commands) {
      if (std::string_view(command).substr(0, 3) == kind) addresses.push_back(command.substr(3, 2));
    }
    return addresses;
  }

  bool Sent(const std::string& command) const {
    for (const std::string& sent : commands) {
      if (sent == command) return true;
    }
    return false;
  }
};

}  // namespace kestra::ui::config::testing
