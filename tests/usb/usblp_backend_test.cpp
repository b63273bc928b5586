// The usblp backend against a folder of pseudo-terminals standing in for the
// kernel's lpN nodes: numbering, opening, reads that never wait long, writes
// that wait up to their time-out, and a printer that hangs up.

#include "platform/usblp_printer.h"

#include <gmock/gmock.h>
#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "support/pty_peer.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

// Printers lp0, lp2 and lp10 (pseudo-terminals linked into a temporary
// folder named by KESTRA_USBLP_DIR), and names the backend must ignore.
class UsblpBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"lp10", "lp0", "lp2"}) {
      printers_[name] = std::make_unique<PtyPeer>();
      fs::create_symlink(printers_[name]->path(), folder_.path() / name);
    }
    for (const char* name : {"lp", "lpx", "lp1a", "parport0", "lp-3"}) {
      std::ofstream(folder_.path() / name) << "not a printer";
    }
    ::setenv("KESTRA_USBLP_DIR", folder_.path().c_str(), 1);
  }
  void TearDown() override { ::unsetenv("KESTRA_USBLP_DIR"); }

  PtyPeer& Printer(const std::string& name) { return *printers_.at(name); }

  TempFolder folder_;
  std::map<std::string, std::unique_ptr<PtyPeer>> printers_;
  platform::UsblpPrinterLibrary library_;
};

TEST_F(UsblpBackendTest, PrintersAreTheLpNodesInNumericOrder) {
  EXPECT_THAT(platform::UsblpNodes(folder_.path().string()),
              ElementsAre((folder_.path() / "lp0").string(), (folder_.path() / "lp2").string(),
                          (folder_.path() / "lp10").string()));
  EXPECT_EQ(library_.EnumQzUSBPrinter(), 3);
}

TEST_F(UsblpBackendTest, AMissingFolderHasNoPrinters) {
  ::setenv("KESTRA_USBLP_DIR", (folder_.path() / "gone").c_str(), 1);
  EXPECT_EQ(library_.EnumQzUSBPrinter(), 0);
  EXPECT_EQ(library_.OpenQzUSBPrinter(1), 0);
}

TEST_F(UsblpBackendTest, PrinterNumberNOpensTheNthNode) {
  struct Case {
    std::int32_t number;
    const char* node;
  };
  for (const Case& c : {Case{1, "lp0"}, Case{2, "lp2"}, Case{3, "lp10"}}) {
    SCOPED_TRACE(c.node);
    ASSERT_NE(library_.OpenQzUSBPrinter(c.number), 0);
    EXPECT_EQ(library_.WriteQzUSBPrinter("~!T", 3), 3);
    EXPECT_EQ(Printer(c.node).ReceiveExactly(3), "~!T");
  }
  for (std::int32_t number : {0, 4, -1}) EXPECT_EQ(library_.OpenQzUSBPrinter(number), 0) << number;
}

TEST_F(UsblpBackendTest, ReadsTakeWhatArrivedAndReturnZeroSoonWhenNothingDid) {
  ASSERT_NE(library_.OpenQzUSBPrinter(2), 0);
  library_.SetPortTimeout(45000, 100);
  char buffer[450];

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(library_.ReadQzUSBPrinter(buffer, 450), 0);
  // A short poll, not the write time-out: generous bound for a loaded machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

  ASSERT_TRUE(Printer("lp2").Send(std::string("V1.0\r\n\0", 7)));
  std::string got;
  for (int tries = 0; tries < 100 && got.size() < 7; ++tries) {
    const std::int32_t n = library_.ReadQzUSBPrinter(buffer, 450);
    ASSERT_GE(n, 0);
    got.append(buffer, static_cast<std::size_t>(n));
  }
  EXPECT_EQ(got, std::string("V1.0\r\n\0", 7));
}

TEST_F(UsblpBackendTest, AReadNeverTakesMoreThanTheBufferHolds) {
  ASSERT_NE(library_.OpenQzUSBPrinter(1), 0);
  ASSERT_TRUE(Printer("lp0").Send(std::string(1000, 'x')));
  char buffer[450];
  std::size_t total = 0;
  for (int tries = 0; tries < 200 && total < 1000; ++tries) {
    const std::int32_t n = library_.ReadQzUSBPrinter(buffer, 450);
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 450);
    total += static_cast<std::size_t>(n);
  }
  EXPECT_EQ(total, 1000u);
}

TEST_F(UsblpBackendTest, AWriteToAPrinterThatStoppedReadingEndsWithTheCountItTook) {
  ASSERT_NE(library_.OpenQzUSBPrinter(1), 0);
  library_.SetPortTimeout(300, 100);
  // Far more than the pseudo-terminal buffers; the far end never reads.
  const std::string block(4 << 20, 'D');

  const std::int32_t taken =
      library_.WriteQzUSBPrinter(block.data(), static_cast<std::int32_t>(block.size()));
  EXPECT_GT(taken, 0);
  EXPECT_LT(taken, static_cast<std::int32_t>(block.size()));
  EXPECT_EQ(library_.GoneReason(), "") << "a printer that is only busy is still there";
}

TEST_F(UsblpBackendTest, APrinterThatHungUpFailsWritesAndGivesNoData) {
  ASSERT_NE(library_.OpenQzUSBPrinter(3), 0);
  Printer("lp10").HangUp();
  char buffer[450];
  EXPECT_EQ(library_.WriteQzUSBPrinter("abc", 3), -1);
  EXPECT_LE(library_.ReadQzUSBPrinter(buffer, 450), 0);
}

// What the kernel leaves of a printer unplugged under its open node is a
// node that hangs up and fails with EIO, as the pseudo-terminal does here;
// whichever call meets it first, the printer counts as gone until another
// is opened.
TEST_F(UsblpBackendTest, AHungUpPrinterIsGoneUntilAPrinterIsOpenedAgain) {
  char buffer[450];
  const std::function<void()> firstCalls[] = {
      [&] { EXPECT_EQ(library_.WriteQzUSBPrinter("abc", 3), -1); },
      [&] { EXPECT_EQ(library_.ReadQzUSBPrinter(buffer, 450), -1); },
  };
  for (const auto& firstCall : firstCalls) {
    printers_["lp10"] = std::make_unique<PtyPeer>();
    fs::remove(folder_.path() / "lp10");
    fs::create_symlink(printers_["lp10"]->path(), folder_.path() / "lp10");
    ASSERT_NE(library_.OpenQzUSBPrinter(3), 0);
    library_.SetPortTimeout(1000, 10);
    EXPECT_EQ(library_.GoneReason(), "");
    Printer("lp10").HangUp();
    firstCall();
    EXPECT_EQ(library_.GoneReason(), std::strerror(EIO));
    EXPECT_EQ(library_.WriteQzUSBPrinter("abc", 3), -1);
    EXPECT_EQ(library_.GoneReason(), std::strerror(EIO));

    ASSERT_NE(library_.OpenQzUSBPrinter(1), 0);
    EXPECT_EQ(library_.GoneReason(), "");
    EXPECT_EQ(library_.WriteQzUSBPrinter("~!T", 3), 3);
    EXPECT_EQ(Printer("lp0").ReceiveExactly(3), "~!T");
  }
}

TEST_F(UsblpBackendTest, WithoutAnOpenPrinterEveryTransferFails) {
  char buffer[450];
  EXPECT_EQ(library_.WriteQzUSBPrinter("a", 1), -1);
  EXPECT_EQ(library_.ReadQzUSBPrinter(buffer, 450), -1);
  ASSERT_NE(library_.OpenQzUSBPrinter(1), 0);
  EXPECT_EQ(library_.CloseQzUSBPrinter(), 1);
  EXPECT_EQ(library_.CloseQzUSBPrinter(), 1);  // harmless when none is open
  EXPECT_EQ(library_.WriteQzUSBPrinter("a", 1), -1);
}

TEST_F(UsblpBackendTest, OpeningAnotherPrinterLetsGoOfTheFirst) {
  const int before = OpenDescriptorCount();
  for (int round = 0; round < 20; ++round) {
    ASSERT_NE(library_.OpenQzUSBPrinter(1 + round % 3), 0);
  }
  library_.CloseQzUSBPrinter();
  EXPECT_EQ(OpenDescriptorCount(), before);
}

}  // namespace
}  // namespace kestra::test
