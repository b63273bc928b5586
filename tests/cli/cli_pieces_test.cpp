// The command line's pieces alone: which link a PORT names, the dialog's list
// positions behind the serial options, the progress texts, the port list and
// the exit status of a batch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_batch.h"
#include "cli/cli_port.h"
#include "cli/cli_ports.h"
#include "cli/cli_progress.h"
#include "link/port_choice.h"
#include "support/pty_peer.h"
#include "support/temp_folder.h"

namespace kestra::cli {
namespace {

// Typed text maps to a port kind, an entry and a list position. LPT and QZUSB names are
// upper-cased. A USB printer number loses leading zeros and takes position number − 1 ("02" gives
// entry "2", position 1). Text with a slash is a serial path, while 0, LPT3, a bare word and empty
// text give no port.
TEST(ParsePortName, TakesEveryNameThePortDialogTakes) {
  struct Case {
    const char* typed;
    std::optional<PortKindChoice> kind;
    const char* entry;
    int listPosition;
  };
  const Case cases[] = {
      {"COM1", PortKindChoice::kSerial, "COM1", 0},
      {"com12", PortKindChoice::kSerial, "com12", 0},  // upper-cased by the serial open
      {"/dev/ttyUSB0", PortKindChoice::kSerial, "/dev/ttyUSB0", 0},
      {"LPT1", PortKindChoice::kParallel, "LPT1", 0},
      {"Lpt2", PortKindChoice::kParallel, "LPT2", 0},
      {"lpt2", PortKindChoice::kParallel, "LPT2", 0},
      {"QZUSB-3", PortKindChoice::kUsbApi, "QZUSB-3", 0},
      {"qzusb-1", PortKindChoice::kUsbApi, "QZUSB-1", 0},
      {"1", PortKindChoice::kUsbPrinter, "1", 0},
      {"02", PortKindChoice::kUsbPrinter, "2", 1},
      {"0", std::nullopt, "", 0},
      {"LPT3", std::nullopt, "", 0},
      {"printer", std::nullopt, "", 0},
      {"", std::nullopt, "", 0},
      {"/tmp/printer", PortKindChoice::kSerial, "/tmp/printer", 0},  // checked by ResolvePortPath
      {"printers/one", PortKindChoice::kSerial, "printers/one", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<PortName> port = ParsePortName(c.typed);
    // A name either parses or not as the row says; only a parsed name has fields to compare.
    ASSERT_EQ(port.has_value(), c.kind.has_value());
    if (!port) continue;
    EXPECT_EQ(port->kind, *c.kind);
    EXPECT_EQ(port->entry, c.entry);
    EXPECT_EQ(port->listPosition, c.listPosition);
  }
}

// Per-port statuses fold into one. As the rows show, 2 outranks 3, 3 outranks 1, 1 outranks 4 and
// 4 outranks 0, and an empty list gives 0.
TEST(BatchStatus, APrinterThatFailedOutranksSettingsThatDiffer) {
  struct Case {
    std::vector<int> statuses;
    int batch;
  };
  const Case cases[] = {
      {{}, 0},
      {{0, 0, 0}, 0},
      {{0, 4}, 4},
      {{4, 1}, 1},  // one printer differs, another did not answer: a failure
      {{1, 4}, 1},
      {{4, 3, 0}, 3},
      {{3, 1}, 3},
      {{1, 3, 4}, 3},
      {{4, 4}, 4},
      {{2, 3}, 2},  // a port name only the open refused: the command line is wrong
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.statuses));
    EXPECT_EQ(BatchStatus(c.statuses), c.batch);
  }
}

TEST(LinePositions, DefaultsAreTheDialogsFirstShowing) {
  // Default SerialLineOptions must be accepted. The next test changes one field at a time from
  // these values.
  const Result<link::SerialListPositions> positions = LinePositions({});
  ASSERT_TRUE(positions) << positions.error();
  const link::SerialOpenValues values = link::OpenValuesFor(*positions);
  EXPECT_EQ(values.baud, 38400);
  EXPECT_EQ(values.dataBits, 8);
  EXPECT_EQ(values.stopBits, 1);
  EXPECT_EQ(values.parity, 0);  // none
  EXPECT_EQ(values.flow, 1);    // hardware
}

TEST(LinePositions, EverySettingTheDialogOffersOpensWithThatValueAndNothingElseIsTaken) {
  struct Case {
    SerialLineOptions line;
    bool accepted;
    const char* errorStart;
  };
  // Copies the default options with one field changed, so for example baud 2400 still opens with 8
  // data bits and 1 stop bit.
  const auto with = [](auto change) {
    SerialLineOptions line;
    change(line);
    return line;
  };
  // Accepted rows must open with exactly the value set. The refused rows (baud 14400 and 0, 6 data
  // bits, 3 stop bits, mark parity, flow none) fail with an error that starts with the option's
  // name.
  const Case cases[] = {
      {with([](SerialLineOptions& l) { l.baud = 56000; }), true, ""},
      {with([](SerialLineOptions& l) { l.baud = 2400; }), true, ""},
      {with([](SerialLineOptions& l) { l.baud = 115200; }), true, ""},
      {with([](SerialLineOptions& l) { l.baud = 14400; }), false, "--baud"},
      {with([](SerialLineOptions& l) { l.baud = 0; }), false, "--baud"},
      {with([](SerialLineOptions& l) { l.dataBits = 7; }), true, ""},
      {with([](SerialLineOptions& l) { l.dataBits = 6; }), false, "--data-bits"},
      {with([](SerialLineOptions& l) { l.stopBits = 2; }), true, ""},
      {with([](SerialLineOptions& l) { l.stopBits = 3; }), false, "--stop-bits"},
      {with([](SerialLineOptions& l) { l.parity = "odd"; }), true, ""},
      {with([](SerialLineOptions& l) { l.parity = "even"; }), true, ""},
      {with([](SerialLineOptions& l) { l.parity = "mark"; }), false, "--parity"},
      {with([](SerialLineOptions& l) { l.flow = "software"; }), true, ""},
      {with([](SerialLineOptions& l) { l.flow = "none"; }), false, "--flow"},
  };
  for (const Case& c : cases) {
    const Result<link::SerialListPositions> positions = LinePositions(c.line);
    ASSERT_EQ(positions.has_value(), c.accepted) << c.errorStart;
    if (!positions) {
      EXPECT_TRUE(positions.error().starts_with(c.errorStart)) << positions.error();
      continue;
    }
    const link::SerialOpenValues values = link::OpenValuesFor(*positions);
    EXPECT_EQ(values.baud, c.line.baud);
    EXPECT_EQ(values.dataBits, c.line.dataBits);
    EXPECT_EQ(values.stopBits, c.line.stopBits);
    // Parity none, odd and even map to 0, 1 and 2; flow hardware maps to 1 and software to 0, as
    // OpenValuesFor reports them.
    const int parity = c.line.parity == "none" ? 0 : c.line.parity == "odd" ? 1 : 2;
    EXPECT_EQ(values.parity, parity);
    EXPECT_EQ(values.flow, c.line.flow == "hardware" ? 1 : 0);
  }
}

TEST(ProgressTexts, SizesDurationsAndTheBar) {
  // FormatBytes keeps whole bytes below 1024 and one decimal for KiB, MiB and GiB. FormatDuration
  // gives M:SS, or H:MM:SS from an hour up: 3723 s is 1:02:03.
  EXPECT_EQ(FormatBytes(0), "0 B");
  EXPECT_EQ(FormatBytes(1023), "1023 B");
  EXPECT_EQ(FormatBytes(1536), "1.5 KiB");
  EXPECT_EQ(FormatBytes(4u << 20), "4.0 MiB");
  EXPECT_EQ(FormatBytes(5ull << 30), "5.0 GiB");
  EXPECT_EQ(FormatDuration(7), "0:07");
  EXPECT_EQ(FormatDuration(364), "6:04");
  EXPECT_EQ(FormatDuration(3723), "1:02:03");

  // Half of 4 MiB in three minutes: as long again to go.
  EXPECT_EQ(ProgressLine(2u << 20, 4u << 20, 180000, 10),
            "[#####.....]  50%  2.0 MiB / 4.0 MiB  11.4 KiB/s  3:00 left");
  // ProgressLine takes bytes done, the total, elapsed ms and the bar width. 2 MiB in 180000 ms is
  // about 11650 B/s, shown as 11.4 KiB/s. With nothing done the rate and time are dashes, and 1000
  // B in 2000 ms is 500 B/s.
  EXPECT_EQ(ProgressLine(0, 1000, 0, 4), "[....]   0%  0 B / 1000 B  --/s  --:-- left");
  EXPECT_EQ(ProgressLine(1000, 1000, 2000, 4), "[####] 100%  1000 B / 1000 B  500 B/s  0:00 left");
  // 4194304 bytes in 364000 ms is 6:04, and 4194304 / 364 ≈ 11523 B/s, shown as 11.3 KiB/s.
  EXPECT_EQ(SummaryLine(4194304, 364000), "4.0 MiB (4194304 bytes) in 6:04, 11.3 KiB/s");
}

}  // namespace
}  // namespace kestra::cli

namespace kestra::cli {
namespace {

TEST(FindPorts, ListsSerialDevicesWithTheirStableNamesAndComMappings) {
  test::PtyPeer adapter;
  test::TempFolder dev;
  // The temporary folder stands in for the device folder: a ttyUSB0 link plus a serial/by-id link
  // to the same pseudo-terminal.
  std::filesystem::create_symlink(adapter.path(), dev.path() / "ttyUSB0");
  std::filesystem::create_directories(dev.path() / "serial" / "by-id");
  std::filesystem::create_symlink(adapter.path(),
                                  dev.path() / "serial" / "by-id" / "usb-Kestra_KP-420-if00");
  ::setenv("KESTRA_COM7", adapter.path().c_str(), 1);
  const std::vector<PortEntry> ports = FindPorts(dev.path().string());
  ::unsetenv("KESTRA_COM7");

  const auto named = [&](const std::string& name) -> const PortEntry* {
    for (const PortEntry& port : ports) {
      if (port.name == name) return &port;
    }
    return nullptr;
  };
  const PortEntry* usb = named((dev.path() / "ttyUSB0").string());
  ASSERT_NE(usb, nullptr);
  EXPECT_EQ(usb->kind, "serial");
  // The by-id link to the same device becomes the entry's alias.
  EXPECT_EQ(usb->alias, (dev.path() / "serial" / "by-id" / "usb-Kestra_KP-420-if00").string());
  // The pseudo-terminal can be opened, so mayOpen holds; otherwise reason says why.
  EXPECT_TRUE(usb->mayOpen) << usb->reason;
  const PortEntry* com = named("COM7");
  ASSERT_NE(com, nullptr);
  EXPECT_EQ(com->device, adapter.path());
  EXPECT_EQ(named("LPT1"), nullptr) << "no parport0 in this folder";
}

}  // namespace
}  // namespace kestra::cli
