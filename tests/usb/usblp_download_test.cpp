// A whole download through the printer-class backend, on a folder of
// pseudo-terminals standing in for the kernel's usblp nodes: the blocks
// arrive byte for byte and in order, and the link is closed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "link/file_download.h"
#include "link/link_state.h"
#include "link/port_open.h"
#include "link/usb_libraries.h"
#include "support/own_link.h"
#include "support/pty_peer.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

class UsblpDownloadTest : public ::testing::Test, protected test::OwnLink {
 protected:
  void SetUp() override {
    std::filesystem::create_symlink(printer_.path(), nodes_.path() / "lp0");
    ::setenv("KESTRA_USBLP_DIR", nodes_.path().c_str(), 1);
  }
  void TearDown() override {
    link::CloseCurrentLink(PrinterLink());
    ::unsetenv("KESTRA_USBLP_DIR");
  }

  std::string WriteFile(const std::string& bytes) {
    const std::string path = (files_.path() / "font.bin").string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  PtyPeer printer_;
  TempFolder nodes_;
  TempFolder files_;
};

TEST_F(UsblpDownloadTest, EveryBlockArrivesInOrderAndTheLinkIsClosedAfterwards) {
  for (std::size_t size : {std::size_t{50}, std::size_t{99999}, std::size_t{234567}}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(link::OpenUsbPrinterLink(PrinterLink(), "1", 0));
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 101 % 253);

    // The far end reads while the blocks go: a pseudo-terminal holds only a
    // few kilobytes.
    auto arrived = std::async(std::launch::async, [&] { return printer_.ReceiveExactly(size); });
    const link::DownloadResult result =
        link::DownloadFile(WriteFile(bytes), RealIo(), link::DownloadObserver{});

    EXPECT_EQ(result.outcome, link::DownloadOutcome::kDoneLinkClosed);
    EXPECT_EQ(result.bytesSent, size);
    EXPECT_TRUE(arrived.get() == bytes) << "the printer received other bytes";
    EXPECT_FALSE(LinkState().PortOpen);
    EXPECT_EQ(LinkState().UsbHandle, -1);
    // The node is really let go: nothing more can be written.
    EXPECT_EQ(PrinterLink().Backends().usbPrinter->WriteQzUSBPrinter("x", 1), -1);
  }
}

}  // namespace
}  // namespace kestra::test
