// kestra-cli --reconnect SECONDS: a download or a send whose port goes away
// midway waits for it, opens it again (the link test included) and goes on
// from the byte where it stopped, so the printer ends up with every byte
// once; standard error says when it waits and when the port is back. A port
// that stays away fails the command as it would have at once (exit 1, the
// lost-port message) once SECONDS have gone. Run in this process: the serial
// adapter and the USB printer that can be pulled out are backends, which
// another process cannot be handed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "cli/cli_command.h"
#include "cli/cli_download.h"
#include "cli/cli_send.h"
#include "link/link.h"
#include "link/link_check.h"
#include "sim/virtual_printer.h"
#include "support/captured_stderr.h"
#include "support/fake_usb_libraries.h"
#include "support/plain_text.h"
#include "support/temp_folder.h"
#include "support/unpluggable_serial.h"
#include "support/unpluggable_usb.h"

namespace kestra::cli {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// What the printer received with every link test taken out, and how many
// there were: the page or file itself must remain, each byte once.
struct WithoutLinkTests {
  std::string bytes;
  int linkTests = 0;
};
WithoutLinkTests StripLinkTests(std::string received) {
  WithoutLinkTests result;
  const std::string test = link::LinkTestCmd();
  for (std::size_t at = received.find(test); at != std::string::npos;
       at = received.find(test, at)) {
    received.erase(at, test.size());
    ++result.linkTests;
  }
  result.bytes = std::move(received);
  return result;
}

class ReconnectCli : public ::testing::Test {
 protected:
  ReconnectCli() : saved_(link::InstalledLinkBackends()), serial_(*saved_.serial) {
    link::LinkBackends backends = saved_;
    backends.serial = &serial_;
    backends.usbApi = &api_;
    link::InstallLinkBackends(backends);
    ::setenv("KESTRA_COM1", printer_.DevicePath().c_str(), 1);
    options_.ports = {"COM1"};
    fakeApi_.AddDevice(0).identity = "1fc9:2016:KT0042";
    bytes_ = test::PlainPrinterText(64 * 1024);
    path_ = (folder_.path() / "image.bin").string();
    std::ofstream(path_, std::ios::binary) << bytes_;
  }
  ~ReconnectCli() override {
    if (pull_.joinable()) pull_.join();
    ::unsetenv("KESTRA_COM1");
    link::InstallLinkBackends(saved_);
  }

  // Pulls the adapter out once the printer has received moreBytes more, and
  // plugs it back in after away (never, when away is zero).
  void PullOutAfter(std::size_t moreBytes, std::chrono::milliseconds away) {
    const std::size_t target = printer_.Received().size() + moreBytes;
    pull_ = std::thread([this, target, away] {
      if (!printer_.WaitForReceived(target, 60s)) return;
      serial_.SetUnplugged(true);
      if (away == 0ms) return;
      std::this_thread::sleep_for(away);
      serial_.SetUnplugged(false);
    });
  }

  link::LinkBackends saved_;
  test::UnpluggableSerialOpener serial_;
  test::FakeUsbApiLibrary fakeApi_;
  test::UnpluggableUsbApi api_{fakeApi_};
  sim::VirtualPrinter printer_;
  test::TempFolder folder_;
  GlobalOptions options_;
  std::string bytes_;
  std::string path_;
  std::thread pull_;
};

TEST_F(ReconnectCli, ADownloadWhosePortComesBackCompletesByteForByte) {
  options_.command = "download";
  options_.reconnectSeconds = 30;
  PullOutAfter(16 * 1024, 800ms);
  const test::CommandOutcome done =
      test::RunCapturingStderr([&] { return RunDownload(options_, {path_}); });
  pull_.join();
  EXPECT_EQ(done.status, kExitSuccess) << done.err;
  EXPECT_NE(done.err.find("lost the port COM1"), std::string::npos) << done.err;
  EXPECT_NE(done.err.find("waiting up to 30 s"), std::string::npos) << done.err;
  EXPECT_NE(done.err.find("is back"), std::string::npos) << done.err;
  ASSERT_TRUE(printer_.WaitForReceived(bytes_.size() + 2 * link::LinkTestCmd().size(), 30s));
  const WithoutLinkTests received = StripLinkTests(printer_.Received());
  EXPECT_EQ(received.linkTests, 2) << "the reopen did not run the link test";
  EXPECT_TRUE(received.bytes == bytes_)
      << "the printer got " << received.bytes.size() << " bytes of the file's " << bytes_.size();
}

TEST_F(ReconnectCli, ADownloadWhosePortStaysAwayFailsOnceTheTimeIsUp) {
  options_.command = "download";
  options_.reconnectSeconds = 1;
  PullOutAfter(16 * 1024, 0ms);
  const test::CommandOutcome lost =
      test::RunCapturingStderr([&] { return RunDownload(options_, {path_}); });
  pull_.join();
  EXPECT_EQ(lost.status, kExitLinkFailure);
  EXPECT_NE(lost.err.find("lost the port COM1"), std::string::npos) << lost.err;
  EXPECT_NE(lost.err.find("(No such device): the device went away during the command"),
            std::string::npos)
      << lost.err;
  EXPECT_NE(lost.err.find("did not come back within 1 s"), std::string::npos) << lost.err;
  EXPECT_EQ(lost.err.find("is back"), std::string::npos) << lost.err;
  EXPECT_LT(printer_.Received().size(), bytes_.size());
}

TEST_F(ReconnectCli, WithoutTheOptionALostPortFailsAtOnce) {
  options_.command = "download";
  PullOutAfter(16 * 1024, 300ms);
  const SteadyClock::time_point start = SteadyClock::now();
  const test::CommandOutcome lost =
      test::RunCapturingStderr([&] { return RunDownload(options_, {path_}); });
  pull_.join();
  EXPECT_EQ(lost.status, kExitLinkFailure);
  EXPECT_NE(lost.err.find("lost the port COM1"), std::string::npos) << lost.err;
  EXPECT_EQ(lost.err.find("waiting"), std::string::npos) << lost.err;
  EXPECT_LT(SteadyClock::now() - start, 30s);
}

TEST_F(ReconnectCli, ASendWhosePortComesBackSendsThePageOnce) {
  options_.command = "send";
  options_.reconnectSeconds = 30;
  // Letters and digits only: the page is taken in the send pages' notation.
  std::string page;
  for (int i = 0; page.size() < 6000; ++i) page += "label" + std::to_string(i) + ";";
  const SendPageBytes bytes = PageBytesFromText(page, false);
  ASSERT_TRUE(bytes.ok) << bytes.problem;
  ASSERT_EQ(bytes.bytes, page);
  PullOutAfter(1500, 500ms);
  const test::CommandOutcome done =
      test::RunCapturingStderr([&] { return RunSend(options_, {page}); });
  pull_.join();
  EXPECT_EQ(done.status, kExitSuccess) << done.err;
  ASSERT_TRUE(printer_.WaitForReceived(page.size() + 2 * link::LinkTestCmd().size(), 30s));
  const WithoutLinkTests received = StripLinkTests(printer_.Received());
  EXPECT_EQ(received.linkTests, 2);
  EXPECT_TRUE(received.bytes == page)
      << "the printer got " << received.bytes.size() << " bytes of the page's " << page.size();
}

TEST_F(ReconnectCli, AUsbDownloadGoesOnAfterTheBytesThePrinterTook) {
  options_.command = "download";
  options_.ports = {"QZUSB-1"};
  options_.reconnectSeconds = 30;
  api_.plug.UnplugAfter(16 * 1024 + 123);
  std::thread plugBack([this] {
    while (!api_.plug.Unplugged()) std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(500ms);
    api_.plug.SetUnplugged(false);
  });
  const test::CommandOutcome done =
      test::RunCapturingStderr([&] { return RunDownload(options_, {path_}); });
  plugBack.join();
  EXPECT_EQ(done.status, kExitSuccess) << done.err;
  EXPECT_NE(done.err.find("lost the port QZUSB-1"), std::string::npos) << done.err;
  EXPECT_TRUE(fakeApi_.Written(0) == bytes_) << "the printer got " << fakeApi_.Written(0).size()
                                             << " bytes of the file's " << bytes_.size();
  // The download's own time-outs again after the reopen, not the open's.
  EXPECT_EQ(fakeApi_.Device(0).timeouts, (std::pair<std::int32_t, std::int32_t>{50, 120}));
}

}  // namespace
}  // namespace kestra::cli
