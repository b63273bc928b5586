// The words a dialog writes, through a saved file and back: the printer's
// word is decoded as a read would, the settings are saved, a fresh window
// loads the file, and the word is built for the update. What comes back must
// be the printer's value, bit for bit, except where the dialog itself remaps
// a value; those remaps are listed below by name, and they are the only ones
// allowed (a listed remap that no value needs fails too). A change that loses
// a bit on the way (a keep-mask, a decode table, a file entry, a load
// default) fails here unless someone adds it to the list on purpose.
//
// Each run puts one value into every word and goes through one file held in
// memory. The first 256 runs give every word the values 0000 to 00FF (every
// combination of the low byte, where nearly all settings live, and the small
// codes), the next 256 the values 0000, 0101, ..., FFFF (every high byte);
// the sampled runs after them give word w the value
// (r * 0x9E3B + w * 0x0101 + 0x5A5A) mod 0x10000, a sequence of its own for
// each word that meets every low byte with changing high bytes, so that no
// two words move in step and a word leaking into another shows. All 65,536
// values of each word would take 65,536 files; with the sanitizers that is
// over ten minutes a map, so the runs are chosen as above instead.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/ini_file.h"
#include "config/value_text.h"
#include "engine_fixture.h"

namespace kestra::config {
namespace {

// One remap the dialog makes, by name: what a word's value comes back as.
// A rule returns the value unchanged where it does not apply.
struct Remap {
  const char* name;
  int address;
  std::uint16_t (*comesBackAs)(std::uint16_t value);
};

constexpr std::uint16_t Field(std::uint16_t value, int low) {
  return static_cast<std::uint16_t>((value >> low) & 3u);
}
constexpr std::uint16_t WithField(std::uint16_t value, int low, unsigned field) {
  return static_cast<std::uint16_t>((value & ~(3u << low)) | (field << low));
}

// Remaps both dialogs make.
constexpr Remap kSystemUnitRemap{"0x1E bits 1-0 = 11 read as dot (10)", 0x1E, [](std::uint16_t v) {
                                   return Field(v, 0) == 3 ? WithField(v, 0, 2) : v;
                                 }};
constexpr Remap kParityRemap{
    "0x20 parity bits 5-4 = 01 read as none, built as 00", 0x20,
    [](std::uint16_t v) { return Field(v, 4) == 1 ? WithField(v, 4, 0) : v; }};
constexpr Remap kSensorFallback{
    "TPH_Sensor_F 0000 loads the TPH_Sensor_F entry of the (T) section, default 00E4", 0x06,
    [](std::uint16_t v) { return v == 0 ? std::uint16_t{0x00E4} : v; }};
constexpr Remap kFactoryRate{"rate code 0000 is the factory rate, 9600 (0007)", 0x21,
                             [](std::uint16_t v) { return v == 0 ? std::uint16_t{0x0007} : v; }};

const std::vector<Remap> kFullRemaps = {
    kSystemUnitRemap,
    kParityRemap,
    kSensorFallback,
    kFactoryRate,
    {"rate codes 0001-0004 are no offered rate: the file holds none and loads its default, "
     "9600 (0007)",
     0x21, [](std::uint16_t v) { return v >= 1 && v <= 4 ? std::uint16_t{0x0007} : v; }},
    {"other rate codes leave the rate shown (9600, 0007)", 0x21,
     [](std::uint16_t v) { return v > 0x000C ? std::uint16_t{0x0007} : v; }},
    {"0x2D head types other than 0000-0002 leave the type shown (0000)", 0x2D,
     [](std::uint16_t v) { return v > 2 ? std::uint16_t{0} : v; }},
    {"0x44 switch: any value but 0000 is class mode (0001)", 0x44,
     [](std::uint16_t v) { return v != 0 ? std::uint16_t{1} : v; }},
    {"0x53 codes other than 0000-0001 leave the alarm shown (0000)", 0x53,
     [](std::uint16_t v) { return v > 1 ? std::uint16_t{0} : v; }},
    {"0x54 switch: any value but 0000 is print position (0001)", 0x54,
     [](std::uint16_t v) { return v != 0 ? std::uint16_t{1} : v; }},
    {"0x32 bits 5-4 = 11 read as both sensors, built as 00", 0x32,
     [](std::uint16_t v) { return Field(v, 4) == 3 ? WithField(v, 4, 0) : v; }},
    {"0x45 bits 2-7 are cleared", 0x45,
     [](std::uint16_t v) { return static_cast<std::uint16_t>(v & ~0x00FCu); }},
    {"0x55 bits 2-15 are cleared", 0x55,
     [](std::uint16_t v) { return static_cast<std::uint16_t>(v & 0x0003u); }},
    {"0x55 bits 1-0 = 11 leave the mode shown (01)", 0x55,
     [](std::uint16_t v) { return Field(v, 0) == 3 ? WithField(v, 0, 1) : v; }},
    {"0x78 bits 10-15 are cleared", 0x78,
     [](std::uint16_t v) { return static_cast<std::uint16_t>(v & 0x03FFu); }},
    {"0x78 bits 1-0 = 11 leave the display type shown (00)", 0x78,
     [](std::uint16_t v) { return Field(v, 0) == 3 ? WithField(v, 0, 0) : v; }},
    {"0x78 bits 6-5 = 11 leave the watermark alignment shown (00)", 0x78,
     [](std::uint16_t v) { return Field(v, 5) == 3 ? WithField(v, 5, 0) : v; }},
    {"marker 0x3E is not in the file: written back as 55AA", 0x3E,
     [](std::uint16_t) { return std::uint16_t{0x55AA}; }},
    {"marker 0x3F is not in the file: written back as 55AA", 0x3F,
     [](std::uint16_t) { return std::uint16_t{0x55AA}; }},
    {"marker 0x7E is not in the file: written back as 55AA", 0x7E,
     [](std::uint16_t) { return std::uint16_t{0x55AA}; }},
    {"marker 0x7F is not in the file: written back as 55AA", 0x7F,
     [](std::uint16_t) { return std::uint16_t{0x55AA}; }},
};

const std::vector<Remap> kLegacyRemaps = {
    kSystemUnitRemap,
    kParityRemap,
    kSensorFallback,
    kFactoryRate,
    {"rate codes 0001-0004 are no offered rate: the file holds none and loads its default, "
     "19200 (0008)",
     0x21, [](std::uint16_t v) { return v >= 1 && v <= 4 ? std::uint16_t{0x0008} : v; }},
    {"56000 (000C) and other rate codes leave the rate shown (9600, 0007)", 0x21,
     [](std::uint16_t v) { return v > 0x000B ? std::uint16_t{0x0007} : v; }},
    {"0x32 bits 7-6 = 11 read as one key one lamp, built as 00", 0x32,
     [](std::uint16_t v) { return Field(v, 6) == 3 ? WithField(v, 6, 0) : v; }},
    {"0x32 bits 5-4 = 11 read as both sensors, built as 00", 0x32,
     [](std::uint16_t v) { return Field(v, 4) == 3 ? WithField(v, 4, 0) : v; }},
};

struct Mismatch {
  int address;
  std::uint16_t value;
  std::string expected;
  std::string built;
};

template <typename Dialog>
class FileRoundTrip : public testing::Test {
 protected:
  // Every word the update writes back (the read-only counters are never
  // built, so a file has nothing to give back for them).
  static std::vector<const WordRow*> WrittenWords(const RegisterMap& map) {
    std::vector<const WordRow*> words;
    for (const WordRow& word : map.words) {
      if (word.direction == Direction::kReadWrite) words.push_back(&word);
    }
    return words;
  }

  static constexpr unsigned kSampledRuns = 256;
  static constexpr unsigned kRuns = 512 + kSampledRuns;

  static std::uint16_t ValueOf(int address, unsigned run) {
    if (run < 256) return static_cast<std::uint16_t>(run);
    if (run < 512) return static_cast<std::uint16_t>((run - 256) * 0x0101u);
    return static_cast<std::uint16_t>((run - 512) * 0x9E3Bu +
                                      0x0101u * static_cast<unsigned>(address) + 0x5A5Au);
  }

  void Run(const std::vector<Remap>& remaps) {
    const Dialog pristine;
    const RegisterMap& map = pristine.engine.Map();
    const std::vector<const WordRow*> words = WrittenWords(map);
    std::set<const Remap*> used;
    std::vector<Mismatch> mismatches;
    long pairs = 0;

    for (unsigned run = 0; run < kRuns; ++run) {
      Dialog read;
      // A printer with every rate the full dialog knows; whether one lacks
      // 56000 is a question of the read, not of the file.
      read.engine.SetOptionalItemListed(true);
      for (const WordRow* word : words) {
        read.engine.DecodeWord(word->address, Hex4(ValueOf(word->address, run)));
      }
      ASSERT_TRUE(read.engine.TakeProblems().empty()) << run;
      IniFile file;
      SaveConfigTo(file, read.engine);

      Dialog loaded;
      ASSERT_TRUE(LoadConfigFrom(file, loaded.engine).empty()) << run;
      for (const WordRow* word : words) {
        const std::uint16_t value = ValueOf(word->address, run);
        std::uint16_t expected = value;
        for (const Remap& remap : remaps) {
          if (remap.address != word->address) continue;
          const std::uint16_t remapped = remap.comesBackAs(expected);
          if (remapped != expected) used.insert(&remap);
          expected = remapped;
        }
        loaded.engine.FillEmptyMarker(word->address);
        const std::optional<std::string> built = loaded.engine.BuildWord(word->address);
        ++pairs;
        if (built != Hex4(expected) && mismatches.size() < 20) {
          mismatches.push_back({word->address, value, Hex4(expected), built.value_or("(none)")});
        }
      }
    }

    EXPECT_EQ(pairs, static_cast<long>(words.size()) * kRuns);
    RecordProperty("pairs", static_cast<int>(pairs));
    for (const Mismatch& m : mismatches) {
      ADD_FAILURE() << "word " << AddressText(m.address) << " read as " << Hex4(m.value)
                    << " comes back as " << m.built << ", not " << m.expected;
    }
    // A remap no value needs is no longer made: take it off the list.
    for (const Remap& remap : remaps) {
      EXPECT_TRUE(used.count(&remap)) << "never made: " << remap.name;
    }
  }
};

using FullRoundTrip = FileRoundTrip<test::FullDialog>;
using LegacyRoundTrip = FileRoundTrip<test::LegacyDialog>;

TEST_F(FullRoundTrip, EveryWordComesBackThroughAFileButTheListedRemaps) {
  Run(kFullRemaps);
}

TEST_F(LegacyRoundTrip, EveryWordComesBackThroughAFileButTheListedRemaps) {
  Run(kLegacyRemaps);
}

}  // namespace
}  // namespace kestra::config
