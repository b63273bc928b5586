// The virtual printer through the tool's own serial link: the path every
// window takes to the printer.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "link/link.h"
#include "link/serial_channel.h"
#include "protocol/commands.h"
#include "sim/virtual_printer.h"

namespace kestra::sim {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using model::CommandKind;

constexpr std::int32_t kFlowNone = 2;
constexpr auto kPatience = 10s;

class SerialLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(printer_.Running()) << printer_.Error();
    ASSERT_TRUE(link::OpenSerial(printerLink_, printer_.DevicePath(), 9600, 8, 1, kFlowNone, 0))
        << printerLink_.LastSerialError();
  }

  bool Write(const std::string& bytes, std::uint32_t limitMs) {
    return link::WriteData(printerLink_, bytes.data(), static_cast<std::int32_t>(bytes.size()),
                           limitMs);
  }

  // Reads until length bytes came, as a receive pane would, chunk by chunk.
  std::string ReadReply(std::size_t length) {
    std::string reply;
    const Clock::time_point deadline = Clock::now() + kPatience;
    while (reply.size() < length && Clock::now() < deadline) {
      reply += link::ReadData(printerLink_).text;
      std::this_thread::sleep_for(10ms);
    }
    return reply;
  }

  VirtualPrinter printer_;
  link::Link printerLink_;
};

TEST_F(SerialLinkTest, LinkTestAndConfigurationWordsGoThroughTheLink) {
  printerLink_.PutLimitInForce(2000);
  EXPECT_TRUE(link::VerifyConnection(printerLink_));

  ASSERT_TRUE(Write(protocol::RegisterWriteCmd("1D", "00F1"), 5000));
  ASSERT_TRUE(Write(protocol::RegisterReadCmd("1D"), 50000));
  EXPECT_EQ(ReadReply(6), "00F1\r\n");
  EXPECT_EQ(printer_.Word(0x1D), 0x00F1);
}

TEST_F(SerialLinkTest, ChunkedLateAnswerArrivesWholeOverSeveralReads) {
  printer_.SetReplyDelay(100ms);
  printer_.SetReplyChunks(3, 30ms);
  const std::string fonts = printer_.Profile().fontListText;
  ASSERT_TRUE(Write(protocol::FontListCmd(), 2000));
  EXPECT_EQ(ReadReply(fonts.size()), fonts);
}

TEST_F(SerialLinkTest, WriteTimesOutWhenThePrinterStopsReading) {
  printer_.SetReading(false);
  const std::string block(1024 * 1024, 'x');
  EXPECT_FALSE(Write(block, 500));
  printer_.SetReading(true);
  // The line is usable again once the printer reads.
  EXPECT_TRUE(Write(protocol::LinkTestCmd(), 2000));
  ASSERT_TRUE(printer_.WaitForCommands(1, kPatience));
  EXPECT_EQ(printer_.Commands().back().kind, CommandKind::kLinkTest);
}

}  // namespace
}  // namespace kestra::sim
