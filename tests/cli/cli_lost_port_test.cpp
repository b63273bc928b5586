// kestra-cli when the USB serial adapter is pulled out in the middle of a
// download or a configuration read: exit 1, one message that names the port
// and says it was lost, at once (within a register answer's wait of the
// pull), no descriptor left open, and the next command on the adapter, once
// it is back, works. Run in this process: the adapter that can be pulled out
// is a serial backend (every call then fails with ENODEV), which another
// process cannot be handed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_config.h"
#include "cli/cli_download.h"
#include "link/link.h"
#include "sim/virtual_printer.h"
#include "support/captured_stderr.h"
#include "support/plain_text.h"
#include "support/pty_peer.h"
#include "support/temp_folder.h"
#include "support/unpluggable_serial.h"

namespace kestra::cli {
namespace {

using namespace std::chrono_literals;

// Every link the command line makes from here on reaches its serial ports
// through an adapter that can be pulled out; the installed backends come back
// at the end.
class LostPortCli : public ::testing::Test {
 protected:
  LostPortCli() : saved_(link::InstalledLinkBackends()), serial_(*saved_.serial) {
    link::LinkBackends backends = saved_;
    backends.serial = &serial_;
    link::InstallLinkBackends(backends);
    ::setenv("KESTRA_COM1", printer_.DevicePath().c_str(), 1);
    options_.ports = {"COM1"};
  }
  ~LostPortCli() override {
    if (pull_.joinable()) pull_.join();
    ::unsetenv("KESTRA_COM1");
    link::InstallLinkBackends(saved_);
  }

  void PullOutAfter(std::size_t moreBytes) {
    const std::size_t target = printer_.Received().size() + moreBytes;
    pull_ = std::thread([this, target] {
      if (printer_.WaitForReceived(target, 60s)) {
        serial_.SetUnplugged(true);
        pulledAt_ = std::chrono::steady_clock::now();
      }
    });
  }
  // How long the command went on after the adapter was pulled out: a read
  // waiting for its word's answer finishes that wait, nothing waits longer.
  void ExpectEndedSoonAfterThePull(std::chrono::steady_clock::time_point ended) {
    ASSERT_NE(pulledAt_, std::chrono::steady_clock::time_point{}) << "never pulled out";
    EXPECT_LE(ended - pulledAt_, 250ms + 1500ms);
  }

  link::LinkBackends saved_;
  test::UnpluggableSerialOpener serial_;
  sim::VirtualPrinter printer_;
  GlobalOptions options_;
  std::thread pull_;
  std::chrono::steady_clock::time_point pulledAt_{};
  test::TempFolder folder_;
};

TEST_F(LostPortCli, ADownloadCutShortByAPulledAdapterSaysThePortWasLost) {
  const std::string bytes = test::PlainPrinterText(256 * 1024);
  const std::string path = (folder_.path() / "image.bin").string();
  std::ofstream(path, std::ios::binary) << bytes;
  options_.command = "download";

  const int descriptors = test::OpenDescriptorCount();
  PullOutAfter(16 * 1024);
  const test::CommandOutcome lost =
      test::RunCapturingStderr([&] { return RunDownload(options_, {path}); });
  const auto ended = std::chrono::steady_clock::now();
  pull_.join();
  ExpectEndedSoonAfterThePull(ended);
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors) << "a descriptor leaked";
  EXPECT_EQ(lost.status, kExitLinkFailure);
  EXPECT_NE(lost.err.find("lost the port COM1"), std::string::npos) << lost.err;
  EXPECT_NE(lost.err.find("No such device"), std::string::npos) << lost.err;
  EXPECT_NE(lost.err.find("did not take the data"), std::string::npos) << lost.err;
  EXPECT_LT(printer_.Received().size(), bytes.size());

  serial_.SetUnplugged(false);
  printer_.ClearReceived();
  const test::CommandOutcome again =
      test::RunCapturingStderr([&] { return RunDownload(options_, {path}); });
  EXPECT_EQ(again.status, kExitSuccess) << again.err;
  EXPECT_TRUE(printer_.WaitForReceived(bytes.size(), 30s));
}

TEST_F(LostPortCli, AConfigurationReadCutShortByAPulledAdapterSaysThePortWasLost) {
  const std::string path = (folder_.path() / "printer.ini").string();
  options_.command = "config read";

  // The link test has gone by then; some ten words are read.
  const int descriptors = test::OpenDescriptorCount();
  PullOutAfter(120);
  const test::CommandOutcome lost = test::RunCapturingStderr([&] {
    return RunConfig(options_, {"read", path});
  });
  const auto ended = std::chrono::steady_clock::now();
  pull_.join();
  ExpectEndedSoonAfterThePull(ended);
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors) << "a descriptor leaked";
  EXPECT_EQ(lost.status, kExitLinkFailure);
  EXPECT_NE(lost.err.find("lost the port COM1"), std::string::npos) << lost.err;
  EXPECT_FALSE(std::filesystem::exists(path)) << "a read cut short left a file";

  serial_.SetUnplugged(false);
  const test::CommandOutcome again = test::RunCapturingStderr([&] {
    return RunConfig(options_, {"read", path});
  });
  EXPECT_EQ(again.status, kExitSuccess) << again.err;
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace kestra::cli
