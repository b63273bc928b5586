// What the program remembers of its user from one run to the next: the
// interface language, whether the port dialog runs the link test when it
// opens a port, the port dialog's last choice, where the main window stood
// and whether its receive pane was shown.
//
// The values are kept as text under keys ("port/baud" = "115200") in the
// user's settings file, which app/user_settings_file.h reads and writes; this
// file turns that text into the record and back without Qt, so every rule on
// what a stored value may be is tested on its own. Each value is taken alone:
// one that is missing, out of range or garbage leaves its default and the
// others stand, because a file half-written by a crash or edited by hand
// must never cost the technician the rest, nor stop the program.
//
// What is stored are stable words ("zh_CN", "serial", "115200", "hardware"),
// never list positions or captions: a caption that is translated or a list
// that grows an entry does not change what a settings file means.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "link/link.h"
#include "link/network_address.h"

namespace kestra::app {

enum class InterfaceLanguage { kChinese, kEnglish };

// The port dialog's last choice, in the positions of its lists
// (link/port_choice.h), as the dialog remembers it while a link is open.
struct SavedPortChoice {
  std::int32_t kind = link::kPortSerial;
  std::string serialPortName = "COM1";
  int baud = 4;  // 38400, what the dialog offers with no link open
  int dataBits = 1;
  int stopBits = 0;
  int parity = 2;
  int flow = 0;
  int lpt = 0;
  // Empty when no network printer was remembered.
  std::string networkHost;
  std::uint16_t networkPort = link::kRawPrintPort;

  bool operator==(const SavedPortChoice&) const = default;
};

// The main window's top left corner, frame included, in desktop pixels.
struct SavedWindowPlace {
  int x = 0;
  int y = 0;

  bool operator==(const SavedWindowPlace&) const = default;
};

// The defaults are what the program does with no settings file: Chinese, the
// link test checked, the dialog's own defaults, the window centred with its
// receive pane hidden.
struct UserSettings {
  InterfaceLanguage language = InterfaceLanguage::kChinese;
  // "打开端口时进行检验": presets the port dialog's "测试是否连接成功".
  bool linkTestOnOpen = true;
  // Only when a choice was stored: otherwise the dialog offers its defaults.
  std::optional<SavedPortChoice> port;
  std::optional<SavedWindowPlace> windowPlace;
  bool receivePaneShown = false;

  bool operator==(const UserSettings&) const = default;
};

// The stored word of a language ("zh_CN", "en"), as the settings file and
// the language switch of a later start name it.
std::string LanguageKey(InterfaceLanguage language);
// The language a stored word names; nothing for any other word.
std::optional<InterfaceLanguage> LanguageFromKey(std::string_view key);

// The text stored under a key, or nothing when the key is not there.
using SettingLookup = std::function<std::optional<std::string>(const std::string& key)>;

UserSettings ReadUserSettings(const SettingLookup& lookup);

// The keys and texts that keep settings: every value the record holds (the
// port's and the window's only when it holds them), in a fixed order.
std::vector<std::pair<std::string, std::string>> UserSettingEntries(const UserSettings& settings);

}  // namespace kestra::app
