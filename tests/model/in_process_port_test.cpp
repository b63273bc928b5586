// The printer inside the program, reached through the tool's own serial link
// as the demo reaches it: the link test, queries and the configuration
// engines on it, its words kept across a close, one open at a time, and the
// device's promises to the link's three threads.
#include "model/in_process_port.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "config/config_sequences.h"
#include "config/full_register_map.h"
#include "config/register_engine.h"
#include "config/value_text.h"
#include "link/clock.h"
#include "link/link.h"
#include "link/link_io.h"
#include "link/port_open.h"
#include "protocol/commands.h"
#include "protocol/exchange.h"

namespace kestra::model {
namespace {

// A path no real device has on any system, so nothing but the printer
// answers to it (a /dev/ path is taken as typed on every system).
constexpr char kPath[] = "/dev/in-process-printer";
constexpr char kVersion[] = "KESTRA in-process 1.0";

// The backend the printer's opener hands other paths to: it notes them and
// refuses, as a system without such a port would.
class RecordingOpener final : public link::SerialDeviceOpener {
 public:
  std::unique_ptr<link::SerialDevice> Open(const std::string& path, std::string& error) override {
    asked.push_back(path);
    error = "No such file or directory";
    return nullptr;
  }
  std::vector<std::string> asked;
};

PrinterProfile TestProfile() {
  PrinterProfile profile;
  profile.versionText = kVersion;
  // Short, so that the firmware image's end comes soon.
  profile.firmwareIdleMs = 20;
  return profile;
}

class InProcessPortTest : public ::testing::Test {
 protected:
  link::LinkBackends Backends() {
    link::LinkBackends backends = link::InstalledLinkBackends();
    backends.serial = &opener;
    return backends;
  }

  // As the port dialog opens COM1 with its defaults, the link test ticked.
  link::OpenResult OpenLink(link::Link& printerLink) {
    return link::OpenSerialLink(printerLink, kPath, link::SerialListPositions{}, true);
  }

  protocol::ExchangeChannel Channel(link::Link& printerLink) {
    protocol::ExchangeChannel channel;
    channel.io = link::RealLinkIo(printerLink);
    channel.io.clock = &link::SystemClock();
    return channel;
  }

  std::unique_ptr<link::SerialDevice> OpenDevice() {
    std::string error;
    auto device = opener.Open(kPath, error);
    EXPECT_TRUE(device) << error;
    return device;
  }

  RecordingOpener others;
  InProcessPrinterOpener opener{kPath, TestProfile(), others};
  link::Link printerLink{Backends()};
};

// The engines' view of the printer: a fresh dialog record read from it.
struct ReadDialog {
  config::Settings settings = config::RegisterEngine::InitialSettings(config::FullRegisterMap());
  config::PreservedWords preserved;
  config::RegisterEngine engine{config::FullRegisterMap(), settings, preserved};
};

TEST_F(InProcessPortTest, PassesTheLinkTestAndAnswersTheVersionQuery) {
  const link::OpenResult opened = OpenLink(printerLink);
  // The link test ran: a printer that stays silent to it leaves the link
  // closed and the open failed.
  ASSERT_TRUE(opened) << opened.error().reason;
  EXPECT_TRUE(printerLink.IsOpen());
  EXPECT_TRUE(others.asked.empty());

  const protocol::ExchangeResult version =
      protocol::RunExchange(Channel(printerLink), protocol::VersionExchange());
  EXPECT_TRUE(version.written);
  EXPECT_EQ(version.reply, kVersion);
}

TEST_F(InProcessPortTest, KeepsTheWordsTheEnginesWroteAcrossACloseAndReopen) {
  ASSERT_TRUE(OpenLink(printerLink));
  ReadDialog first;
  const config::ReadOutcome read = config::ReadAllWords(Channel(printerLink), first.engine);
  ASSERT_TRUE(read.complete) << read.failure;
  EXPECT_TRUE(read.unreadable.empty());
  const std::string defaultLength = first.settings["LabelLen"].text;

  first.settings["LabelLen"].text = "0a10";
  first.settings["RgPrnMode"].index = 1;
  const config::UpdateOutcome update = config::UpdateAllWords(Channel(printerLink), first.engine);
  ASSERT_EQ(update.result, config::UpdateResult::kDone) << update.failedAddress;
  link::CloseCurrentLink(printerLink);
  ASSERT_FALSE(printerLink.IsOpen());

  // A link of its own, as the port dialog makes the next open.
  link::Link reopened{Backends()};
  ASSERT_TRUE(OpenLink(reopened));
  ReadDialog second;
  ASSERT_TRUE(config::ReadAllWords(Channel(reopened), second.engine).complete);
  EXPECT_NE(second.settings["LabelLen"].text, defaultLength);
  // Compared as numbers: the texts read back are upper-case hex.
  const auto wordValue = [](const std::optional<std::string>& built) {
    return built ? config::ParseHexWord(*built) : std::nullopt;
  };
  for (const config::WordRow& word : config::FullRegisterMap().words) {
    EXPECT_EQ(wordValue(second.engine.BuildWord(word.address)),
              wordValue(first.engine.BuildWord(word.address)))
        << config::AddressText(word.address);
  }
}

TEST_F(InProcessPortTest, IsOpenToOneDeviceAtATime) {
  auto first = OpenDevice();
  ASSERT_TRUE(first);
  std::string error;
  EXPECT_FALSE(opener.Open(kPath, error));
  EXPECT_NE(error.find("busy"), std::string::npos) << error;

  // A second link is refused the same way and says why.
  link::Link secondLink{Backends()};
  const link::OpenResult refused = OpenLink(secondLink);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, link::OpenFailureKind::kSerialNotOpened);
  EXPECT_NE(refused.error().reason.find("busy"), std::string::npos) << refused.error().reason;

  ASSERT_TRUE(first->Close());
  EXPECT_TRUE(OpenDevice()) << "free again once closed";
  EXPECT_TRUE(others.asked.empty());
}

TEST_F(InProcessPortTest, AnOpenStartsWithoutTheAnswersOfTheLastOne) {
  {
    auto device = OpenDevice();
    const std::string query = protocol::VersionCmd();
    ASSERT_EQ(device->Write(query.data(), static_cast<std::int32_t>(query.size())),
              static_cast<std::int32_t>(query.size()));
    ASSERT_GT(device->InQueue(), 0);
  }  // destroyed unread and unclosed, as a link dropped on an error path
  auto device = OpenDevice();
  ASSERT_TRUE(device);
  EXPECT_EQ(device->InQueue(), 0);
}

TEST_F(InProcessPortTest, HandsEveryOtherPathToTheWrappedBackend) {
  const link::OpenResult opened =
      link::OpenSerialLink(printerLink, "/dev/ttyUSB3", link::SerialListPositions{}, false);
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().reason, "No such file or directory");
  std::string error;
  EXPECT_FALSE(opener.Open("COM7", error));
  EXPECT_EQ(others.asked, (std::vector<std::string>{"/dev/ttyUSB3", "COM7"}));
}

TEST_F(InProcessPortTest, AnswersWaitToBeReadAndAPurgeDropsThem) {
  auto device = OpenDevice();
  EXPECT_FALSE(device->WaitReadable(0)) << "nothing was asked";
  EXPECT_TRUE(device->WaitWritable(0));
  const std::string query = protocol::VersionCmd();
  ASSERT_EQ(device->Write(query.data(), static_cast<std::int32_t>(query.size())),
            static_cast<std::int32_t>(query.size()));
  EXPECT_EQ(device->OutQueue(), 0);
  ASSERT_TRUE(device->WaitReadable(0));
  ASSERT_EQ(device->InQueue(), static_cast<std::int32_t>(std::string(kVersion).size()));

  // In pieces, as the receive worker reads with a small buffer.
  char piece[6];
  ASSERT_EQ(device->Read(piece, sizeof piece), 6);
  EXPECT_EQ(std::string(piece, 6), "KESTRA");
  EXPECT_EQ(device->InQueue(), static_cast<std::int32_t>(std::string(kVersion).size() - 6));

  ASSERT_TRUE(device->PurgeInput());
  EXPECT_EQ(device->InQueue(), 0);
  EXPECT_EQ(device->Read(piece, sizeof piece), 0);
}

// After the upgrade command every byte is the firmware image, until the line
// has been quiet for the profile's idle time; then commands count again.
// The printer needs the time each write came to see the quiet.
TEST_F(InProcessPortTest, ParsesAgainOnceTheFirmwareImageHasEnded) {
  auto device = OpenDevice();
  const auto write = [&](const std::string& bytes) {
    return device->Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  };
  ASSERT_GT(write(protocol::UpgradeCmd()), 0);
  ASSERT_GT(write("image bytes"), 0);
  ASSERT_GT(write(protocol::VersionCmd()), 0);
  EXPECT_EQ(device->InQueue(), 0) << "a query inside the image is image too";

  const auto quietFrom = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - quietFrom <
         std::chrono::milliseconds(TestProfile().firmwareIdleMs * 2)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GT(write(protocol::VersionCmd()), 0);
  EXPECT_EQ(device->InQueue(), static_cast<std::int32_t>(std::string(kVersion).size()));
}

TEST_F(InProcessPortTest, CloseWakesAReaderWaitingOnAnotherThread) {
  auto device = OpenDevice();
  std::atomic<bool> returned{false};
  bool readable = true;
  // Without the wake the wait would run for weeks: the test would hang and
  // meet ctest's time limit.
  std::thread reader([&] {
    readable = device->WaitReadable(std::numeric_limits<std::uint32_t>::max());
    returned = true;
  });
  // Most likely the reader is waiting by now; if not, it finds the device
  // closed when it starts, which the contract answers the same way.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(returned);
  ASSERT_TRUE(device->Close());
  reader.join();
  EXPECT_FALSE(readable);
  EXPECT_FALSE(device->LastError().empty());
}

// After Close every call fails, and a second Close too.
TEST_F(InProcessPortTest, EveryCallFailsAfterClose) {
  auto device = OpenDevice();
  ASSERT_TRUE(device->Close());
  char byte = 'x';
  const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
      {"Configure", [&] { return device->Configure({}); }},
      {"Write", [&] { return device->Write(&byte, 1) >= 0; }},
      {"WaitWritable", [&] { return device->WaitWritable(0); }},
      {"OutQueue", [&] { return device->OutQueue() >= 0; }},
      {"Read", [&] { return device->Read(&byte, 1) >= 0; }},
      {"WaitReadable", [&] { return device->WaitReadable(0); }},
      {"InQueue", [&] { return device->InQueue() >= 0; }},
      {"PurgeOutput", [&] { return device->PurgeOutput(); }},
      {"PurgeInput", [&] { return device->PurgeInput(); }},
      {"Close", [&] { return device->Close(); }},
  };
  for (const auto& [name, call] : calls) {
    EXPECT_FALSE(call()) << name;
  }
  EXPECT_FALSE(device->LastError().empty());
}

}  // namespace
}  // namespace kestra::model
