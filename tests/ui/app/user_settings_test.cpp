// The user's settings as text: what each stored value may be, that a bad one
// costs only itself, that writing and reading give the record back, and where
// a remembered window place lands on the screens there are now.
#include "app/user_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/window_place.h"
#include "link/link.h"
#include "link/port_choice.h"

namespace kestra::app {
namespace {

using Stored = std::map<std::string, std::string>;

// Answers each key from the map and returns nullopt for a key that is absent. An empty value is
// still returned as present, so readers see it as stored text.
UserSettings Read(const Stored& stored) {
  return ReadUserSettings([&stored](const std::string& key) -> std::optional<std::string> {
    const auto found = stored.find(key);
    if (found == stored.end()) return std::nullopt;
    return found->second;
  });
}

// Collects the entries UserSettingEntries yields into a map keyed by setting path. A key yielded
// twice fails the test, since emplace would otherwise silently keep only the first text.
Stored Written(const UserSettings& settings) {
  Stored stored;
  for (const auto& [key, text] : UserSettingEntries(settings)) {
    EXPECT_TRUE(stored.emplace(key, text).second) << "written twice: " << key;
  }
  return stored;
}

TEST(UserSettings, NothingStoredIsTheProgramAsItAlwaysStarted) {
  const UserSettings read = Read({});
  // Reading nothing gives exactly the default-constructed record; the checks below pin what those
  // defaults are.
  EXPECT_EQ(read, UserSettings{});
  EXPECT_EQ(read.language, InterfaceLanguage::kChinese);
  EXPECT_TRUE(read.linkTestOnOpen);
  EXPECT_FALSE(read.port);
  EXPECT_FALSE(read.windowPlace);
  EXPECT_FALSE(read.receivePaneShown);
}

TEST(UserSettings, WritingThenReadingGivesEveryValueBack) {
  UserSettings settings;
  settings.language = InterfaceLanguage::kEnglish;
  settings.linkTestOnOpen = false;
  // The kind is network, yet the serial name and the other port fields are set too: the round trip
  // must keep every field of the choice, even those the chosen kind leaves unused.
  settings.port = SavedPortChoice{link::kPortNetwork, "/dev/ttyUSB1", 7, 0, 1, 1, 1, 1,
                                  "printer-3.line.local", 9101};
  // A negative x is a valid place and is written as "-1200".
  settings.windowPlace = SavedWindowPlace{-1200, 35};
  settings.receivePaneShown = true;
  EXPECT_EQ(Read(Written(settings)), settings);

  // The stored words are stable names, never list positions or captions.
  const Stored stored = Written(settings);
  EXPECT_EQ(stored.at("options/language"), "en");
  EXPECT_EQ(stored.at("options/linkTestOnOpen"), "false");
  EXPECT_EQ(stored.at("port/kind"), "network");
  EXPECT_EQ(stored.at("port/serialPort"), "/dev/ttyUSB1");
  EXPECT_EQ(stored.at("port/baud"), "115200");
  EXPECT_EQ(stored.at("port/dataBits"), "7");
  EXPECT_EQ(stored.at("port/stopBits"), "2");
  EXPECT_EQ(stored.at("port/parity"), "even");
  EXPECT_EQ(stored.at("port/flowControl"), "software");
  EXPECT_EQ(stored.at("port/parallelPort"), "LPT2");
  EXPECT_EQ(stored.at("port/networkHost"), "printer-3.line.local");
  EXPECT_EQ(stored.at("port/tcpPort"), "9101");
  EXPECT_EQ(stored.at("window/x"), "-1200");
  EXPECT_EQ(stored.at("window/y"), "35");
  EXPECT_EQ(stored.at("window/receivePaneShown"), "true");
}

TEST(UserSettings, EveryKindAndListPositionSurvivesTheRoundTrip) {
  // Covers every kind from serial to network, which assumes those constants are consecutive, and
  // every position in kBaudRates. Parity and flow take baud % 3 and baud % 2, so their positions
  // vary along the way; for example, baud 5 gives parity 2 and flow 1.
  for (int kind = link::kPortSerial; kind <= link::kPortNetwork; ++kind) {
    for (int baud = 0; baud < static_cast<int>(link::kBaudRates.size()); ++baud) {
      UserSettings settings;
      // The optional port must be engaged before its fields can be assigned through ->.
      settings.port = SavedPortChoice{};
      settings.port->kind = kind;
      settings.port->baud = baud;
      settings.port->parity = baud % 3;
      settings.port->flow = baud % 2;
      EXPECT_EQ(Read(Written(settings)), settings) << "kind " << kind << " baud " << baud;
    }
  }
}

TEST(UserSettings, WhatWasNeverChosenIsNotWritten) {
  const Stored stored = Written(UserSettings{});
  // Only the language, the link test and the receive pane are always written. An absent port or
  // window place writes no key at all.
  EXPECT_EQ(stored, (Stored{{"options/language", "zh_CN"},
                            {"options/linkTestOnOpen", "true"},
                            {"window/receivePaneShown", "false"}}));
}

// Each bad value leaves its own default; the good ones around it stand.
TEST(UserSettings, ABadValueCostsOnlyItself) {
  // Valid words for the same fifteen keys the full record above writes, so every key has a good
  // neighbour to compare against.
  const Stored good = {
      {"options/language", "en"},       {"options/linkTestOnOpen", "false"},
      {"port/kind", "parallel"},        {"port/serialPort", "COM3"},
      {"port/baud", "57600"},           {"port/dataBits", "7"},
      {"port/stopBits", "2"},           {"port/parity", "odd"},
      {"port/flowControl", "software"}, {"port/parallelPort", "LPT2"},
      {"port/networkHost", "10.0.0.7"}, {"port/tcpPort", "4000"},
      {"window/x", "100"},              {"window/y", "80"},
      {"window/receivePaneShown", "true"},
  };
  // Default objects supply the value each bad entry has to fall back to.
  const UserSettings defaults;
  const SavedPortChoice portDefaults;
  struct Case {
    const char* key;
    const char* bad;
    // What the value reads as instead: its default.
    std::function<bool(const UserSettings&)> holdsDefault;
  };
  // The refused values include readable names where a key word is expected ("English", "简体中文"), a
  // rate missing from the list ("7"), a trailing blank ("115200 "), TCP ports 0 and 65536, and
  // letters in "91OO". For the host, a refused value leaves it empty.
  const Case cases[] = {
      {"options/language", "English",
       [&](const UserSettings& s) { return s.language == defaults.language; }},
      {"options/language", "简体中文",
       [&](const UserSettings& s) { return s.language == defaults.language; }},
      {"options/language", "1",
       [&](const UserSettings& s) { return s.language == defaults.language; }},
      {"options/linkTestOnOpen", "yes",
       [&](const UserSettings& s) { return s.linkTestOnOpen == defaults.linkTestOnOpen; }},
      {"options/linkTestOnOpen", "",
       [&](const UserSettings& s) { return s.linkTestOnOpen == defaults.linkTestOnOpen; }},
      {"port/serialPort", "COM0",
       [&](const UserSettings& s) { return s.port->serialPortName == portDefaults.serialPortName; }},
      {"port/serialPort", "tty",
       [&](const UserSettings& s) { return s.port->serialPortName == portDefaults.serialPortName; }},
      {"port/baud", "12345", [&](const UserSettings& s) { return s.port->baud == portDefaults.baud; }},
      {"port/baud", "7", [&](const UserSettings& s) { return s.port->baud == portDefaults.baud; }},
      {"port/baud", "-1", [&](const UserSettings& s) { return s.port->baud == portDefaults.baud; }},
      {"port/baud", "115200 ",
       [&](const UserSettings& s) { return s.port->baud == portDefaults.baud; }},
      {"port/dataBits", "9",
       [&](const UserSettings& s) { return s.port->dataBits == portDefaults.dataBits; }},
      {"port/stopBits", "1.5",
       [&](const UserSettings& s) { return s.port->stopBits == portDefaults.stopBits; }},
      {"port/parity", "mark",
       [&](const UserSettings& s) { return s.port->parity == portDefaults.parity; }},
      {"port/flowControl", "none",
       [&](const UserSettings& s) { return s.port->flow == portDefaults.flow; }},
      {"port/parallelPort", "LPT3",
       [&](const UserSettings& s) { return s.port->lpt == portDefaults.lpt; }},
      {"port/networkHost", "http://printer/",
       [&](const UserSettings& s) { return s.port->networkHost.empty(); }},
      {"port/networkHost", "printer:9100",
       [&](const UserSettings& s) { return s.port->networkHost.empty(); }},
      {"port/tcpPort", "0",
       [&](const UserSettings& s) { return s.port->networkPort == portDefaults.networkPort; }},
      {"port/tcpPort", "65536",
       [&](const UserSettings& s) { return s.port->networkPort == portDefaults.networkPort; }},
      {"port/tcpPort", "91OO",
       [&](const UserSettings& s) { return s.port->networkPort == portDefaults.networkPort; }},
      {"window/receivePaneShown", "\x01\xff",
       [&](const UserSettings& s) { return s.receivePaneShown == defaults.receivePaneShown; }},
  };
  for (const Case& c : cases) {
    // Each case starts from the full good map and replaces exactly one value with a bad one.
    Stored stored = good;
    stored[c.key] = c.bad;
    const UserSettings read = Read(stored);
    // A bad value in any key but port/kind never drops the whole port choice. That matters because
    // the holdsDefault checks dereference s.port.
    ASSERT_TRUE(read.port) << c.key << " = " << c.bad;
    EXPECT_TRUE(c.holdsDefault(read)) << c.key << " = " << c.bad;
    // Everything else is as stored.
    Stored rewritten = Written(read);
    for (const auto& [key, text] : Written(Read(good))) {
      if (key == c.key) continue;
      EXPECT_EQ(rewritten[key], text) << key << " changed when " << c.key << " = " << c.bad;
    }
  }
}

TEST(UserSettings, APortChoiceNeedsItsKindAndAPlaceBothCoordinates) {
  struct Case {
    Stored stored;
    bool port;
    bool place;
  };
  // A port choice exists only with a known kind: a baud and a name alone, or the kind "usb", give
  // none, while a kind alone is enough. A place needs both x and y to be valid. An x of 100001 is
  // refused, while an x of -100000 and a y of 100000 are kept.
  const Case cases[] = {
      {{{"port/baud", "9600"}, {"port/serialPort", "COM2"}}, false, false},
      {{{"port/kind", "usb"}, {"port/baud", "9600"}}, false, false},
      {{{"port/kind", "serial"}}, true, false},
      {{{"window/x", "10"}}, false, false},
      {{{"window/x", "10"}, {"window/y", "garbage"}}, false, false},
      {{{"window/x", "10"}, {"window/y", "20"}}, false, true},
      {{{"window/x", "100001"}, {"window/y", "20"}}, false, false},
      {{{"window/x", "-100000"}, {"window/y", "100000"}}, false, true},
  };
  for (const Case& c : cases) {
    const UserSettings read = Read(c.stored);
    EXPECT_EQ(read.port.has_value(), c.port) << ::testing::PrintToString(c.stored);
    EXPECT_EQ(read.windowPlace.has_value(), c.place) << ::testing::PrintToString(c.stored);
  }
}

TEST(UserSettings, AStoredPortNameIsKeptAsTheDialogOpensIt) {
  // A lowercase name is uppercased to "COM12", while a device path keeps its case.
  const UserSettings read = Read({{"port/kind", "serial"}, {"port/serialPort", "com12"}});
  ASSERT_TRUE(read.port);
  EXPECT_EQ(read.port->serialPortName, "COM12");
  const UserSettings path = Read({{"port/kind", "serial"}, {"port/serialPort", "/dev/ttyACM0"}});
  EXPECT_EQ(path.port->serialPortName, "/dev/ttyACM0");
}

TEST(UserSettings, LanguagesHaveStableKeys) {
  // These are the same words the round trip writes under options/language.
  EXPECT_EQ(LanguageKey(InterfaceLanguage::kChinese), "zh_CN");
  EXPECT_EQ(LanguageKey(InterfaceLanguage::kEnglish), "en");
}

TEST(WindowPlace, AWindowOffTheScreenComesBackWhole) {
  struct Case {
    SavedWindowPlace place;
    ScreenArea area;
    SavedWindowPlace kept;
  };
  // A 700 x 500 window.
  const Case cases[] = {
      {{100, 50}, {0, 0, 1920, 1040}, {100, 50}},       // on screen: unmoved
      {{1800, 50}, {0, 0, 1920, 1040}, {1220, 50}},     // past the right edge
      {{100, 900}, {0, 0, 1920, 1040}, {100, 540}},     // below the bottom
      {{-300, -40}, {0, 0, 1920, 1040}, {0, 0}},        // above and left of it
      {{3000, 2000}, {0, 0, 1920, 1040}, {1220, 540}},  // a monitor that has gone
      {{1900, 10}, {1920, 0, 1280, 1024}, {1920, 10}},  // the second monitor's left edge
      {{100, 100}, {0, 30, 640, 480}, {0, 30}},         // larger than the screen: corner kept
  };
  for (const Case& c : cases) {
    // The 700 by 500 size is the window's size, used against every area in the cases above.
    const SavedWindowPlace kept = KeepOnScreen(c.place, 700, 500, c.area);
    EXPECT_EQ(kept.x, c.kept.x) << c.place.x << "," << c.place.y;
    EXPECT_EQ(kept.y, c.kept.y) << c.place.x << "," << c.place.y;
  }
}

}  // namespace
}  // namespace kestra::app
