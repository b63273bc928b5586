// Several printers at once, each different: a line engineer's batch run of
// kestra-cli over four virtual printers that are alike but for the bits of
// their bit-field words that no control shows (and one word every setting
// list shows). Each printer's thread reads and writes its own printer's
// words; whatever one printer holds never turns up in another's file,
// output or update. The test build of kestra-cli also runs under
// ThreadSanitizer, which names any state the printer threads share. The
// same batch runs over serial lines, over four network printers on the
// loopback address, and over both at once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "config/full_register_map.h"
#include "config/ini_file.h"
#include "config/legacy_register_map.h"
#include "config/map_default_words.h"
#include "config/register_map.h"
#include "config/value_text.h"
#include "sim/virtual_printer.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

constexpr std::array<std::uint16_t, 4> kHiddenHighBytes = {0xAB, 0xCD, 0x12, 0xEF};
// The label length, a word every settings list and diff shows.
constexpr int kLabelLength = 0x00;

enum class Lines { kSerial, kNetwork, kMixed };

struct BatchCase {
  bool legacy;
  Lines lines;
};

class BatchOfDifferingPrinters : public ::testing::TestWithParam<BatchCase> {
 protected:
  bool Legacy() const { return GetParam().legacy; }
  const config::RegisterMap& Map() const {
    return Legacy() ? config::LegacyRegisterMap() : config::FullRegisterMap();
  }

  void SetUp() override {
    const auto factory = config::MapDefaultWords(Map());
    for (std::size_t i = 0; i < printers_.size(); ++i) {
      const Lines lines = GetParam().lines;
      const bool network = lines == Lines::kNetwork || (lines == Lines::kMixed && i % 2 == 1);
      printers_[i] = network
                         ? std::make_unique<sim::VirtualPrinter>(sim::TcpListen{"127.0.0.1", 0})
                         : std::make_unique<sim::VirtualPrinter>();
      ASSERT_TRUE(printers_[i]->Running()) << printers_[i]->Error();
      for (int address = 0; address < config::kWordCount; ++address) {
        printers_[i]->SetWord(address, factory[static_cast<std::size_t>(address)]);
      }
      // Only the kept bits differ: the ones a control owns keep the factory's.
      for (const config::PreservedRow& row : Map().preserved) {
        const std::uint16_t hidden = static_cast<std::uint16_t>(kHiddenHighBytes[i] << 8);
        printers_[i]->SetWord(row.address,
                              static_cast<std::uint16_t>(
                                  (factory[static_cast<std::size_t>(row.address)] & ~row.keepMask) |
                                  (hidden & row.keepMask)));
      }
      printers_[i]->SetWord(kLabelLength, static_cast<std::uint16_t>(0x0400 + 0x100 * i));
    }
  }

  // Every printer at once, one JSON document for the run.
  std::vector<std::string> Args(const std::vector<std::string>& command) const {
    std::vector<std::string> args;
    for (const auto& printer : printers_)
      args.insert(args.end(), {"--port", printer->DevicePath()});
    args.emplace_back("--json");
    return WithMap(args, command);
  }
  // One printer alone.
  std::vector<std::string> OnePrinter(std::size_t i,
                                      const std::vector<std::string>& command) const {
    return WithMap({"--port", printers_[i]->DevicePath()}, command);
  }
  std::vector<std::string> WithMap(std::vector<std::string> args,
                                   const std::vector<std::string>& command) const {
    if (Legacy()) args.emplace_back("--legacy");
    args.insert(args.end(), command.begin(), command.end());
    return args;
  }

  // The run's JSON document, one entry a port in --port order.
  static nlohmann::json Ports(const CliRun& run) {
    const nlohmann::json document = nlohmann::json::parse(run.out, nullptr, false);
    if (document.is_discarded() || !document.contains("ports")) return nlohmann::json::array();
    return document["ports"];
  }

  // The file entry of every bit-field word, as the printer's own word.
  void ExpectFileHoldsPrintersWords(const std::string& path, const sim::VirtualPrinter& printer) {
    const Result<config::IniFile> file = config::IniFile::Load(path);
    ASSERT_TRUE(file.has_value()) << file.error();
    for (const config::PreservedRow& row : Map().preserved) {
      const config::IniSaveRow* entry = Map().FindSaveRowOfWord(row.address);
      ASSERT_NE(entry, nullptr) << config::AddressText(row.address);
      EXPECT_EQ(file->Get(entry->section, entry->key, "(none)"),
                config::Hex4(printer.Word(row.address)))
          << path << " " << entry->key;
    }
  }

  TempFolder folder_;
  std::array<std::unique_ptr<sim::VirtualPrinter>, 4> printers_;
};

// The run that once wrote one printer's hidden bits into every file, three
// times over, since which printer's bits won changed from run to run.
TEST_P(BatchOfDifferingPrinters, EachBackupHoldsItsOwnPrintersWords) {
  const std::string pattern = (folder_.path() / "backup-{port}.ini").string();
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const CliRun read = RunCli(Args({"config", "read", pattern}));
    ASSERT_EQ(read.status, 0) << read.err;
    const nlohmann::json ports = Ports(read);
    ASSERT_EQ(ports.size(), printers_.size()) << read.out;
    for (std::size_t i = 0; i < printers_.size(); ++i) {
      ASSERT_EQ(ports[i]["port"], printers_[i]->DevicePath());
      ExpectFileHoldsPrintersWords(ports[i]["data"]["file"].get<std::string>(), *printers_[i]);
    }
  }
}

TEST_P(BatchOfDifferingPrinters, DiffAndShowSpeakOfEachPrinterOnItsOwn) {
  const std::string first = (folder_.path() / "first.ini").string();
  ASSERT_EQ(RunCli(OnePrinter(0, {"config", "read", first})).status, 0);

  const CliRun diff = RunCli(Args({"config", "diff", first}));
  EXPECT_EQ(diff.status, 4) << diff.err;
  const nlohmann::json differing = Ports(diff);
  ASSERT_EQ(differing.size(), printers_.size()) << diff.out;
  EXPECT_EQ(differing[0]["status"], 0) << "the first printer is its own backup";
  for (std::size_t i = 1; i < printers_.size(); ++i) {
    const nlohmann::json& differences = differing[i]["data"]["differences"];
    ASSERT_EQ(differences.size(), 1u) << differing[i].dump();
    EXPECT_EQ(differences[0]["control"], "LabelLen");
    EXPECT_EQ(differences[0]["printer"], config::Hex4(printers_[i]->Word(kLabelLength)));
    EXPECT_EQ(differences[0]["file"], "0400");
  }

  const CliRun show = RunCli(Args({"config", "show"}));
  ASSERT_EQ(show.status, 0) << show.err;
  const nlohmann::json shown = Ports(show);
  ASSERT_EQ(shown.size(), printers_.size()) << show.out;
  for (std::size_t i = 0; i < printers_.size(); ++i) {
    bool found = false;
    for (const nlohmann::json& setting : shown[i]["data"]["settings"]) {
      if (setting["control"] != "LabelLen") continue;
      found = true;
      EXPECT_EQ(setting["value"], config::Hex4(printers_[i]->Word(kLabelLength)));
    }
    EXPECT_TRUE(found) << shown[i].dump();
  }
}

// One backup restored to all four at once: each printer ends up with the
// file's words, hidden bits included, and reads them back the same.
TEST_P(BatchOfDifferingPrinters, AVerifiedWriteGivesEachPrinterTheFilesWords) {
  const std::string file = (folder_.path() / "restore.ini").string();
  printers_[3]->SetWord(kLabelLength, 0x0777);
  ASSERT_EQ(RunCli(OnePrinter(3, {"config", "read", file})).status, 0);
  const CliRun write = RunCli(Args({"config", "write", file, "--verify"}));
  ASSERT_EQ(write.status, 0) << write.err << write.out;
  for (std::size_t i = 0; i < printers_.size(); ++i) {
    for (const config::PreservedRow& row : Map().preserved) {
      EXPECT_EQ(printers_[i]->Word(row.address), printers_[3]->Word(row.address))
          << "printer " << i << " word " << config::AddressText(row.address);
    }
    EXPECT_EQ(printers_[i]->Word(kLabelLength), 0x0777) << "printer " << i;
  }
}

std::string CaseName(const ::testing::TestParamInfo<BatchCase>& info) {
  static const char* const kLines[] = {"OverSerial", "OverTcp", "OverSerialAndTcp"};
  return std::string(info.param.legacy ? "Legacy" : "Full") +
         kLines[static_cast<int>(info.param.lines)];
}

INSTANTIATE_TEST_SUITE_P(MapsAndLinks, BatchOfDifferingPrinters,
                         ::testing::Values(BatchCase{false, Lines::kSerial},
                                           BatchCase{true, Lines::kSerial},
                                           BatchCase{false, Lines::kNetwork},
                                           BatchCase{true, Lines::kNetwork},
                                           BatchCase{false, Lines::kMixed}),
                         CaseName);

}  // namespace
}  // namespace kestra::test
