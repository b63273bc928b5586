// A backup read from the printer names, right away, every word that
// writing it back would change: the file's own load rules (the fallback of a
// head-to-sensor distance of 0000) are not what a technician expects of a
// backup.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "cli/run_cli.h"
#include "sim/virtual_printer.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

TEST(CliBackupNotes, AReadNamesEveryWordItsFileWouldRestoreDifferently) {
  sim::VirtualPrinter printer;
  ASSERT_TRUE(printer.Running()) << printer.Error();
  printer.SetWord(0x06, 0x0000);
  TempFolder folder;
  const std::string file = (folder.path() / "backup.ini").string();

  const CliRun read = RunCli({"--port", printer.DevicePath(), "config", "read", file});
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.err.find("kestra-cli: TPH_Sensor_F: the printer holds 0000; this file restores "
                          "00E4\n"),
            std::string::npos)
      << read.err;

  const CliRun json = RunCli({"--port", printer.DevicePath(), "--json", "config", "read", file});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json document = nlohmann::json::parse(json.out, nullptr, false);
  ASSERT_FALSE(document.is_discarded()) << json.out;
  EXPECT_EQ(document["ports"][0]["data"]["restoresDifferently"],
            nlohmann::json::parse(
                R"([{"address": 6, "entry": "TPH_Sensor_F", "printer": "0000", "file": "00E4"}])"));

  // A printer whose words a file carries whole gets no such note.
  printer.SetWord(0x06, 0x00E4);
  const CliRun whole = RunCli({"--port", printer.DevicePath(), "config", "read", file});
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(whole.err.find("this file restores"), std::string::npos) << whole.err;
}

}  // namespace
}  // namespace kestra::test
