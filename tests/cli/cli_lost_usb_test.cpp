// kestra-cli when a USB printer is unplugged in the middle of a download, on
// both USB kinds: exit 1, one message that names the port and says it was
// lost, as for a pulled serial adapter, and the same command, once the
// printer is back, works. Printer-class mode runs on the usblp backend with
// the virtual printer's pseudo-terminal as its lp0 node, API mode on the
// in-memory library; each is wrapped so the printer can be pulled out at a
// chosen byte. Run in this process, which alone can be handed those.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_download.h"
#include "link/link.h"
#include "sim/virtual_printer.h"
#include "support/captured_stderr.h"
#include "support/fake_usb_libraries.h"
#include "support/plain_text.h"
#include "support/temp_folder.h"
#include "support/unpluggable_usb.h"

namespace kestra::cli {
namespace {

using namespace std::chrono_literals;

class LostUsbPortCli : public ::testing::Test {
 protected:
  LostUsbPortCli() : saved_(link::InstalledLinkBackends()), printerClass_(*saved_.usbPrinter) {
    link::LinkBackends backends = saved_;
    backends.usbApi = &api_;
    backends.usbPrinter = &printerClass_;
    link::InstallLinkBackends(backends);
    std::filesystem::create_directory(folder_.path() / "usb");
    std::filesystem::create_symlink(printer_.DevicePath(), folder_.path() / "usb" / "lp0");
    ::setenv("KESTRA_USBLP_DIR", (folder_.path() / "usb").c_str(), 1);
    fakeApi_.AddDevice(0);
    options_.command = "download";

    bytes_ = test::PlainPrinterText(256 * 1024);
    path_ = (folder_.path() / "image.bin").string();
    std::ofstream(path_, std::ios::binary) << bytes_;
  }
  ~LostUsbPortCli() override {
    ::unsetenv("KESTRA_USBLP_DIR");
    link::InstallLinkBackends(saved_);
  }

  test::CommandOutcome Download() {
    return test::RunCapturingStderr([&] { return RunDownload(options_, {path_}); });
  }

  link::LinkBackends saved_;
  test::FakeUsbApiLibrary fakeApi_;
  test::UnpluggableUsbApi api_{fakeApi_};
  test::UnpluggableUsbPrinter printerClass_;
  sim::VirtualPrinter printer_;
  test::TempFolder folder_;
  GlobalOptions options_;
  std::string bytes_;
  std::string path_;
};

TEST_F(LostUsbPortCli, APrinterClassDownloadCutShortByTheUnplugSaysThePortWasLost) {
  options_.ports = {"1"};
  printerClass_.plug.UnplugAfter(16 * 1024);
  const test::CommandOutcome lost = Download();
  EXPECT_EQ(lost.status, kExitLinkFailure);
  EXPECT_NE(lost.err.find("lost the port USB printer 1 (No such device)"), std::string::npos)
      << lost.err;
  EXPECT_NE(lost.err.find("did not take the data"), std::string::npos) << lost.err;
  EXPECT_TRUE(printer_.WaitForReceived(16 * 1024, 30s));
  EXPECT_EQ(printer_.Received(), bytes_.substr(0, 16 * 1024)) << "nothing after the unplug";

  printerClass_.plug.SetUnplugged(false);
  printer_.ClearReceived();
  const test::CommandOutcome again = Download();
  EXPECT_EQ(again.status, kExitSuccess) << again.err;
  EXPECT_TRUE(printer_.WaitForReceived(bytes_.size(), 30s));
}

TEST_F(LostUsbPortCli, AnApiModeDownloadCutShortByTheUnplugSaysThePortWasLost) {
  options_.ports = {"QZUSB-1"};
  api_.plug.UnplugAfter(16 * 1024);
  const test::CommandOutcome lost = Download();
  EXPECT_EQ(lost.status, kExitLinkFailure);
  EXPECT_NE(lost.err.find(std::string("lost the port QZUSB-1 (") + test::kLibusbNoDevice + ")"),
            std::string::npos)
      << lost.err;
  EXPECT_EQ(fakeApi_.Written(0), bytes_.substr(0, 16 * 1024)) << "nothing after the unplug";

  api_.plug.SetUnplugged(false);
  const test::CommandOutcome again = Download();
  EXPECT_EQ(again.status, kExitSuccess) << again.err;
  EXPECT_EQ(fakeApi_.Written(0), bytes_.substr(0, 16 * 1024) + bytes_);
}

}  // namespace
}  // namespace kestra::cli
