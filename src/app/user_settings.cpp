#include "app/user_settings.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <span>
#include <string_view>
#include <system_error>

#include "link/port_choice.h"

namespace kestra::app {
namespace {

// Which part of the record a key belongs to: the port's and the window's
// keys count only when their part was stored at all ("port/kind", both
// window coordinates).
enum class Part { kOptions, kPort, kWindow };

// A value that is one word of a fixed list; the record holds its position.
struct ChoiceSetting {
  std::string_view key;
  Part part;
  std::span<const std::string_view> words;
  int (*get)(const UserSettings&);
  void (*set)(UserSettings&, int position);
};

// A whole number within a range.
struct NumberSetting {
  std::string_view key;
  Part part;
  int low;
  int high;
  int (*get)(const UserSettings&);
  void (*set)(UserSettings&, int value);
};

// A text with a rule of its own; check gives the text as kept, or nothing.
struct TextSetting {
  std::string_view key;
  Part part;
  std::optional<std::string> (*check)(const std::string& stored);
  std::string (*get)(const UserSettings&);
  void (*set)(UserSettings&, const std::string& value);
};

constexpr std::string_view kLanguageWords[] = {"zh_CN", "en"};
constexpr std::string_view kFlagWords[] = {"false", "true"};
// In the order of link::PortKindValue.
constexpr std::string_view kKindWords[] = {"serial", "parallel", "usb-api", "usb-printer",
                                           "network"};
constexpr std::string_view kBaudWords[] = {"2400",  "4800",  "9600",  "19200",
                                           "38400", "56000", "57600", "115200"};
static_assert(std::size(kBaudWords) == link::kBaudRates.size());
constexpr std::string_view kDataBitsWords[] = {"7", "8"};
constexpr std::string_view kStopBitsWords[] = {"1", "2"};
constexpr std::string_view kParityWords[] = {"odd", "even", "none"};
constexpr std::string_view kFlowWords[] = {"hardware", "software"};
constexpr std::string_view kLptWords[] = {"LPT1", "LPT2"};

// A place beyond this is no screen's: the stored number is garbage.
constexpr int kFarthestCoordinate = 100000;

// The port's and the window's values live in optional parts; a read fills
// them in place, so every accessor reaches a part that is there.
SavedPortChoice& Port(UserSettings& s) {
  if (!s.port) s.port.emplace();
  return *s.port;
}
const SavedPortChoice& Port(const UserSettings& s) {
  return *s.port;
}
SavedWindowPlace& Place(UserSettings& s) {
  if (!s.windowPlace) s.windowPlace.emplace();
  return *s.windowPlace;
}
const SavedWindowPlace& Place(const UserSettings& s) {
  return *s.windowPlace;
}

// The settings that are one word of a list.
const ChoiceSetting kChoices[] = {
    {"options/language", Part::kOptions, kLanguageWords,
     [](const UserSettings& s) { return static_cast<int>(s.language); },
     [](UserSettings& s, int v) { s.language = static_cast<InterfaceLanguage>(v); }},
    {"options/linkTestOnOpen", Part::kOptions, kFlagWords,
     [](const UserSettings& s) { return static_cast<int>(s.linkTestOnOpen); },
     [](UserSettings& s, int v) { s.linkTestOnOpen = v != 0; }},
    {"port/kind", Part::kPort, kKindWords, [](const UserSettings& s) { return Port(s).kind; },
     [](UserSettings& s, int v) { Port(s).kind = v; }},
    {"port/baud", Part::kPort, kBaudWords, [](const UserSettings& s) { return Port(s).baud; },
     [](UserSettings& s, int v) { Port(s).baud = v; }},
    {"port/dataBits", Part::kPort, kDataBitsWords,
     [](const UserSettings& s) { return Port(s).dataBits; },
     [](UserSettings& s, int v) { Port(s).dataBits = v; }},
    {"port/stopBits", Part::kPort, kStopBitsWords,
     [](const UserSettings& s) { return Port(s).stopBits; },
     [](UserSettings& s, int v) { Port(s).stopBits = v; }},
    {"port/parity", Part::kPort, kParityWords, [](const UserSettings& s) { return Port(s).parity; },
     [](UserSettings& s, int v) { Port(s).parity = v; }},
    {"port/flowControl", Part::kPort, kFlowWords,
     [](const UserSettings& s) { return Port(s).flow; },
     [](UserSettings& s, int v) { Port(s).flow = v; }},
    {"port/parallelPort", Part::kPort, kLptWords, [](const UserSettings& s) { return Port(s).lpt; },
     [](UserSettings& s, int v) { Port(s).lpt = v; }},
    {"window/receivePaneShown", Part::kOptions, kFlagWords,
     [](const UserSettings& s) { return static_cast<int>(s.receivePaneShown); },
     [](UserSettings& s, int v) { s.receivePaneShown = v != 0; }},
};

const NumberSetting kNumbers[] = {
    {"port/tcpPort", Part::kPort, 1, 65535,
     [](const UserSettings& s) { return static_cast<int>(Port(s).networkPort); },
     [](UserSettings& s, int v) { Port(s).networkPort = static_cast<std::uint16_t>(v); }},
    {"window/x", Part::kWindow, -kFarthestCoordinate, kFarthestCoordinate,
     [](const UserSettings& s) { return Place(s).x; },
     [](UserSettings& s, int v) { Place(s).x = v; }},
    {"window/y", Part::kWindow, -kFarthestCoordinate, kFarthestCoordinate,
     [](const UserSettings& s) { return Place(s).y; },
     [](UserSettings& s, int v) { Place(s).y = v; }},
};

std::optional<std::string> CheckedPortName(const std::string& stored) {
  const std::string name = link::NormalizePortName(stored);
  if (!link::IsValidPortName(name)) return std::nullopt;
  return name;
}

std::optional<std::string> CheckedHost(const std::string& stored) {
  const Result<std::string> host = link::ParseNetworkHost(stored);
  if (!host) return std::nullopt;
  return *host;
}

const TextSetting kTexts[] = {
    {"port/serialPort", Part::kPort, CheckedPortName,
     [](const UserSettings& s) { return Port(s).serialPortName; },
     [](UserSettings& s, const std::string& v) { Port(s).serialPortName = v; }},
    {"port/networkHost", Part::kPort, CheckedHost,
     [](const UserSettings& s) { return Port(s).networkHost; },
     [](UserSettings& s, const std::string& v) { Port(s).networkHost = v; }},
};

std::optional<int> PositionOf(std::span<const std::string_view> words, std::string_view text) {
  const auto found = std::find(words.begin(), words.end(), text);
  if (found == words.end()) return std::nullopt;
  return static_cast<int>(found - words.begin());
}

// Decimal digits with an optional minus, nothing else, within [low, high].
std::optional<int> NumberIn(const std::string& text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

bool Stored(const UserSettings& settings, Part part) {
  switch (part) {
    case Part::kPort:
      return settings.port.has_value();
    case Part::kWindow:
      return settings.windowPlace.has_value();
    case Part::kOptions:
      break;
  }
  return true;
}

}  // namespace

std::string LanguageKey(InterfaceLanguage language) {
  return std::string(kLanguageWords[static_cast<int>(language)]);
}

std::optional<InterfaceLanguage> LanguageFromKey(std::string_view key) {
  const std::optional<int> position = PositionOf(kLanguageWords, key);
  if (!position) return std::nullopt;
  return static_cast<InterfaceLanguage>(*position);
}

UserSettings ReadUserSettings(const SettingLookup& lookup) {
  // Read into a scratch record whose parts are filled by whatever values
  // are good; a part counts only when what makes it was stored.
  UserSettings read;
  bool kindStored = false;
  int coordinatesStored = 0;
  const auto take = [&](std::string_view key) -> std::optional<std::string> {
    return lookup(std::string(key));
  };
  for (const ChoiceSetting& setting : kChoices) {
    const std::optional<std::string> text = take(setting.key);
    if (!text) continue;
    const std::optional<int> position = PositionOf(setting.words, *text);
    if (!position) continue;
    setting.set(read, *position);
    if (setting.key == "port/kind") kindStored = true;
  }
  for (const NumberSetting& setting : kNumbers) {
    const std::optional<std::string> text = take(setting.key);
    if (!text) continue;
    const std::optional<int> value = NumberIn(*text, setting.low, setting.high);
    if (!value) continue;
    setting.set(read, *value);
    if (setting.part == Part::kWindow) ++coordinatesStored;
  }
  for (const TextSetting& setting : kTexts) {
    const std::optional<std::string> text = take(setting.key);
    if (!text) continue;
    const std::optional<std::string> value = setting.check(*text);
    if (!value) continue;
    setting.set(read, *value);
  }
  // A port without its kind is no choice; a window place needs both numbers.
  if (!kindStored) read.port.reset();
  if (coordinatesStored != 2) read.windowPlace.reset();
  return read;
}

std::vector<std::pair<std::string, std::string>> UserSettingEntries(const UserSettings& settings) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const ChoiceSetting& setting : kChoices) {
    if (!Stored(settings, setting.part)) continue;
    const int position = setting.get(settings);
    if (position < 0 || position >= static_cast<int>(setting.words.size())) continue;
    entries.emplace_back(setting.key, setting.words[static_cast<std::size_t>(position)]);
  }
  for (const NumberSetting& setting : kNumbers) {
    if (!Stored(settings, setting.part)) continue;
    entries.emplace_back(setting.key, std::to_string(setting.get(settings)));
  }
  for (const TextSetting& setting : kTexts) {
    if (!Stored(settings, setting.part)) continue;
    const std::string value = setting.get(settings);
    // An empty host means none remembered: nothing to keep.
    if (!value.empty()) entries.emplace_back(setting.key, value);
  }
  return entries;
}

}  // namespace kestra::app
