// Long runs of the link: whole downloads of random bytes over a serial link
// and a printer-class link, byte-exact, and many open -> link test -> close
// cycles with the printer, with nothing left open and memory flat. The test
// programs run them at a size of a few seconds; scripts/soak at full size
// (tests/support/soak.h).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "link/file_download.h"
#include "link/link_state.h"
#include "link/port_open.h"
#include "link/serial_channel.h"
#include "sim/virtual_printer.h"
#include "support/own_link.h"
#include "support/pty_peer.h"
#include "support/soak.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

constexpr std::int32_t kFlowNone = 2;

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class DownloadSoak : public ::testing::Test, protected test::OwnLink {
 protected:
  void TearDown() override {
    link::CloseCurrentLink(PrinterLink());
    ::unsetenv("KESTRA_USBLP_DIR");
  }

  std::string WriteFile(const std::string& bytes) {
    const std::string path = (files_.path() / "download.bin").string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Runs the download while the far end collects everything it is sent.
  void DownloadAndCompare(PtyPeer& printer, const std::string& bytes,
                          link::DownloadOutcome expected, const char* linkName) {
    const std::string path = WriteFile(bytes);
    const auto started = std::chrono::steady_clock::now();
    auto arrived =
        std::async(std::launch::async, [&] { return printer.ReceiveExactly(bytes.size()); });
    const link::DownloadResult result =
        link::DownloadFile(path, RealIo(), link::DownloadObserver{});
    const std::string received = arrived.get();
    const double seconds = SecondsSince(started);
    EXPECT_EQ(result.outcome, expected);
    EXPECT_EQ(result.bytesSent, bytes.size());
    EXPECT_EQ(received.size(), bytes.size());
    EXPECT_TRUE(received == bytes) << "the printer received other bytes";
    ReportSoak(std::string(linkName) + " download: " + std::to_string(bytes.size()) +
               " bytes byte-exact in " + std::to_string(seconds) + " s");
  }

  TempFolder files_;
};

TEST_F(DownloadSoak, RandomFileArrivesByteExactOverASerialLink) {
  PtyPeer printer;
  ASSERT_TRUE(link::OpenSerial(PrinterLink(), printer.path(), 115200, 8, 1, kFlowNone, 0))
      << PrinterLink().LastSerialError();
  LinkState().PortKind = link::kPortSerial;
  LinkState().PortOpen = true;
  // One write per byte on a serial link: the short form stays small.
  DownloadAndCompare(printer, RandomBytes(SoakBytes(32 * 1024), 7),
                     link::DownloadOutcome::kDoneLinkOpen, "serial");
}

TEST_F(DownloadSoak, RandomFileArrivesByteExactOverAPrinterClassLink) {
  PtyPeer printer;
  TempFolder nodes;
  std::filesystem::create_symlink(printer.path(), nodes.path() / "lp0");
  ::setenv("KESTRA_USBLP_DIR", nodes.path().c_str(), 1);
  ASSERT_TRUE(link::OpenUsbPrinterLink(PrinterLink(), "1", 0));
  DownloadAndCompare(printer, RandomBytes(SoakBytes(512 * 1024), 11),
                     link::DownloadOutcome::kDoneLinkClosed, "printer-class");
}

TEST(LinkCycleSoak, OpenLinkTestCloseLeavesNothingOpenAndMemoryFlat) {
  sim::VirtualPrinter printer;
  ASSERT_TRUE(printer.Running()) << printer.Error();
  link::Link printerLink;
  link::SerialListPositions positions;  // what the dialog shows first
  const int cycles = SoakCycles(20);
  const auto started = std::chrono::steady_clock::now();
  int descriptorsAfterFirst = 0;
  long residentAfterFirstTenth = 0;
  for (int cycle = 0; cycle < cycles; ++cycle) {
    const link::OpenResult opened =
        link::OpenSerialLink(printerLink, printer.DevicePath(), positions, true);
    ASSERT_TRUE(opened) << "cycle " << cycle << ": " << opened.error().reason;
    ASSERT_TRUE(printerLink.IsOpen());
    link::CloseCurrentLink(printerLink);
    ASSERT_FALSE(printerLink.IsOpen());
    if (cycle == 0) descriptorsAfterFirst = OpenDescriptorCount();
    if (cycle == cycles / 10) residentAfterFirstTenth = ResidentKiB();
    ASSERT_EQ(OpenDescriptorCount(), descriptorsAfterFirst) << "cycle " << cycle << " leaked";
  }
  const long residentAtEnd = ResidentKiB();
  ReportSoak("link cycles: " + std::to_string(cycles) + " open/link test/close in " +
             std::to_string(SecondsSince(started)) + " s, " +
             std::to_string(descriptorsAfterFirst) + " descriptors throughout; resident " +
             std::to_string(residentAfterFirstTenth) + " KiB after the first tenth, " +
             std::to_string(residentAtEnd) + " KiB at the end");
  if (SoakMeasuresMemory()) {
    EXPECT_LE(residentAtEnd, residentAfterFirstTenth + residentAfterFirstTenth / 10)
        << "memory grew over the cycles";
  }
  // The printer saw every link test.
  EXPECT_GE(printer.Received().size(), static_cast<std::size_t>(cycles) * 2);
}

}  // namespace
}  // namespace kestra::test
