// The virtual printer over a real pseudo-terminal: its answers, what it
// records, and each fault it can be told to show.
#include "sim/virtual_printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "protocol/commands.h"
#include "protocol/device_auth_settings.h"
#include "slave_line.h"
#include "support/test_label.h"

namespace kestra::sim {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using model::CommandKind;
using model::kConfigWordCount;
using model::PrinterProfile;
using model::SimCommand;
using testing::SlaveLine;

// Generous limits: the machine running the tests may be loaded and slowed by
// sanitizers. Nothing below waits this long unless something is broken.
constexpr auto kPatience = 10s;
// How long a test listens to be sure that nothing comes.
constexpr auto kQuietSpell = 300ms;

class VirtualPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp ends the test before its body runs; the streamed Error() text says
    // why the printer did not start.
    ASSERT_TRUE(printer_.Running()) << printer_.Error();
    line_ = std::make_unique<SlaveLine>(printer_.DevicePath());
    ASSERT_TRUE(line_->Valid());
  }

  // Sends a command and returns the answer of the expected length.
  std::string Ask(const std::string& command, std::size_t replyLength) {
    // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions that
    // return void.
    EXPECT_EQ(line_->Write(command), command.size());
    // The exact reply length lets ReadUntil return as soon as the whole answer is in, rather than
    // waiting out kPatience.
    return line_->ReadUntil(replyLength, kPatience);
  }

  // Declared before line_, so it is destroyed after it: the slave side closes while the printer
  // still exists.
  VirtualPrinter printer_;
  std::unique_ptr<SlaveLine> line_;
};

struct QueryCase {
  const char* name;
  std::string command;
  std::string reply;
};

class VirtualPrinterQueries : public VirtualPrinterTest,
                              public ::testing::WithParamInterface<QueryCase> {};

TEST_P(VirtualPrinterQueries, AnswerExactlyTheirReply) {
  const QueryCase& c = GetParam();
  EXPECT_EQ(Ask(c.command, c.reply.size()), c.reply);
  // The reply must also be the whole answer: nothing more may follow within the quiet spell.
  EXPECT_EQ(line_->ReadFor(kQuietSpell), "");
}

// A default-constructed profile supplies the expected texts and amounts for the catalogue below.
const PrinterProfile kProfile;

// Formats each amount as eight zero-padded digits, separated by spaces, with a final CRLF; amounts
// {5, 120} give "00000005 00000120\r\n". Sixteen bytes hold a space, up to ten digits of a uint32
// and the NUL.
std::string AllAmounts() {
  std::string text;
  for (std::uint32_t amount : kProfile.amounts) {
    char field[16];
    std::snprintf(field, sizeof field, "%s%08u", text.empty() ? "" : " ", amount);
    text += field;
  }
  return text + "\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, VirtualPrinterQueries,
    ::testing::Values(
        QueryCase{"LinkTest", protocol::LinkTestCmd(), "Y"},
        QueryCase{"Version", protocol::VersionCmd(), kProfile.versionText},
        QueryCase{"FontList", protocol::FontListCmd(), kProfile.fontListText},
        QueryCase{"GraphicsList", protocol::GraphicsListCmd(), kProfile.graphicsListText},
        QueryCase{"RegisterRead", protocol::RegisterReadCmd("03"), "0340\r\n"},
        QueryCase{"RegisterReadLowerCase", protocol::RegisterReadCmd("2f"), "0000\r\n"},
        QueryCase{"Authenticate",
                  protocol::AuthenticateCmd(protocol::LoadDeviceAuthSettings().challenge),
                  protocol::LoadDeviceAuthSettings().expectedAnswer},
        QueryCase{"AmountQuery", protocol::AmountQueryCmd(), AllAmounts()},
        QueryCase{"DeviceNumberRead", protocol::DeviceNumberReadCmd(), kProfile.deviceNumber},
        QueryCase{"FirmwareQuery", protocol::FirmwareQueryCmd(), kProfile.firmwareText}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

TEST(VirtualPrinterProfile, DefaultVersionDoesNotSelectTheLegacyDialog) {
  // The default version text must not begin with "VKTA", the prefix the next test sets on purpose.
  EXPECT_NE(PrinterProfile{}.versionText.substr(0, 4), "VKTA");
}

TEST_F(VirtualPrinterTest, AnswersTheVersionTextItIsGiven) {
  printer_.SetVersionText("VKTA 1.05");
  EXPECT_EQ(Ask(protocol::VersionCmd(), 9), "VKTA 1.05");
}

TEST_F(VirtualPrinterTest, TakesCommandsWithoutAnswersSilently) {
  // The last part, a 0x02 byte and "xyz\r\n", matches no known command and is expected to be
  // recorded as kOther.
  const std::string commands =
      protocol::ResetCmd() + protocol::SelfTestCmd() + protocol::ClearFontsCmd() +
      protocol::CommandCheckPrefixCmd() + protocol::CommandCheckCmd(1) +
      protocol::RegisterWriteCmd("01", "0003") + protocol::ConfigUpdateEndCmd() +
      protocol::CommandCheckCmd(0) + protocol::AmountClearCmd(5) +
      protocol::DeviceNumberWriteCmd("555566667777") +
      "\x02"
      "xyz\r\n";
  // The link test answered last proves that none of the others answered.
  EXPECT_EQ(Ask(commands + protocol::LinkTestCmd(), 1), "Y");
  // The quiet spell confirms that no answer to an earlier command arrives late.
  EXPECT_EQ(line_->ReadFor(kQuietSpell), "");

  // Commands are recorded in the order they arrived, the final link test included.
  std::vector<CommandKind> kinds;
  for (const SimCommand& command : printer_.Commands()) kinds.push_back(command.kind);
  const std::vector<CommandKind> expected = {
      CommandKind::kReset,           CommandKind::kSelfTest,
      CommandKind::kClearFonts,      CommandKind::kCommandCheckPrefix,
      CommandKind::kCommandCheck,    CommandKind::kRegisterWrite,
      CommandKind::kConfigUpdateEnd, CommandKind::kCommandCheck,
      CommandKind::kAmountClear,     CommandKind::kDeviceNumberWrite,
      CommandKind::kOther,           CommandKind::kLinkTest};
  EXPECT_EQ(kinds, expected);
  // Silent commands still take effect: the register write, the cleared amount 5 and the new device
  // number.
  EXPECT_EQ(printer_.Word(0x01), 0x0003);
  EXPECT_EQ(printer_.Profile().amounts[5], 0u);
  EXPECT_EQ(printer_.Profile().deviceNumber, "555566667777");
}

TEST_F(VirtualPrinterTest, ReadsBackEveryWordWritten) {
  std::string writes;
  // Writes every address with its own value, 0xA500 plus the address; address 0x2E gets "2E" and
  // "A52E".
  for (int address = 0; address < kConfigWordCount; ++address) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", address);
    char value[8];
    std::snprintf(value, sizeof value, "%04X", 0xA500 + address);
    writes += protocol::RegisterWriteCmd(text, value);
  }
  ASSERT_EQ(line_->Write(writes), writes.size());
  // Reads back a sample, including the first and last addresses (0x00 and 0x7F), using lower-case
  // addresses; each reply is four hex digits plus CRLF, 6 bytes.
  for (int address : {0x00, 0x0A, 0x2E, 0x55, 0x7F}) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x", address);
    char expected[8];
    std::snprintf(expected, sizeof expected, "%04X", 0xA500 + address);
    EXPECT_EQ(Ask(protocol::RegisterReadCmd(text), 6), std::string(expected) + "\r\n") << text;
  }
  // Address 0x40 is checked through the printer's own state instead of over the line.
  EXPECT_EQ(printer_.Word(0x40), 0xA540);
}

TEST_F(VirtualPrinterTest, PrintingTheTestLabelCountsItsCopies) {
  const std::string job = model::testing::TestLabelJob("Q0025");
  ASSERT_EQ(line_->Write(job), job.size());
  // Two 6-byte replies make 12 bytes; 0x0019 is 25, the same count that LabelCounter reports.
  EXPECT_EQ(Ask(protocol::RegisterReadCmd("0A") + protocol::RegisterReadCmd("0B"), 12),
            "0019\r\n0000\r\n");
  EXPECT_EQ(printer_.LabelCounter(), 25u);
}

TEST_F(VirtualPrinterTest, RecordsEveryByteWithItsTime) {
  std::string bytes;
  // Every byte value, NUL and control bytes included, must be recorded unchanged.
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  bytes += "plain text\r\n";
  const Clock::time_point before = Clock::now();
  ASSERT_EQ(line_->Write(bytes), bytes.size());
  ASSERT_TRUE(printer_.WaitForReceived(bytes.size(), kPatience));
  const Clock::time_point after = Clock::now();

  EXPECT_EQ(printer_.Received(), bytes);
  // Starting from the moment before the write, so the first chunk cannot be stamped earlier than
  // the bytes were sent.
  Clock::time_point previous = before;
  for (const LineChunk& chunk : printer_.ReceivedChunks()) {
    EXPECT_GE(chunk.at, previous);
    EXPECT_LE(chunk.at, after);
    previous = chunk.at;
  }
  // Only checks that the text run shows up in PlainText, not what PlainText makes of the other
  // bytes.
  EXPECT_NE(printer_.PlainText().find("plain text\r\n"), std::string::npos);

  printer_.ClearReceived();
  EXPECT_EQ(printer_.Received(), "");
  // After clearing, nothing counts towards a wait, so even one byte times out after 50 ms.
  EXPECT_FALSE(printer_.WaitForReceived(1, 50ms));
}

TEST_F(VirtualPrinterTest, KeepsAnsweringAfterThePortIsClosedAndOpenedAgain) {
  EXPECT_EQ(Ask(protocol::LinkTestCmd(), 1), "Y");
  // Closes the slave side before opening it again.
  line_.reset();
  line_ = std::make_unique<SlaveLine>(printer_.DevicePath());
  ASSERT_TRUE(line_->Valid());
  EXPECT_EQ(Ask(protocol::LinkTestCmd(), 1), "Y");
}

TEST_F(VirtualPrinterTest, TakesAFirmwareImageAfterTheUpgradeCommand) {
  // The explicit length is needed, or the string would stop at the embedded 0x00.
  const std::string image = std::string("\x02k\x00\xFF image \x02v", 14);
  // The upgrade command is taken to be 7 bytes long, so all of the rest is the image.
  ASSERT_EQ(line_->Write(protocol::UpgradeCmd() + image), 7 + image.size());
  ASSERT_TRUE(printer_.WaitForReceived(7 + image.size(), kPatience));
  EXPECT_EQ(printer_.FirmwareImage(), image);
  EXPECT_EQ(line_->ReadFor(kQuietSpell), "");  // the "commands" inside were not answered
}

TEST_F(VirtualPrinterTest, SilentPrinterTakesCommandsButNeverAnswers) {
  printer_.SetSilent(true);
  // 11 bytes: the 2-byte link test plus the 9-byte register write.
  ASSERT_EQ(line_->Write(protocol::LinkTestCmd() + protocol::RegisterWriteCmd("00", "0111")), 11u);
  ASSERT_TRUE(printer_.WaitForCommands(2, kPatience));
  EXPECT_EQ(line_->ReadFor(kQuietSpell), "");
  // Silence only suppresses answers; the write still changes the register.
  EXPECT_EQ(printer_.Word(0x00), 0x0111);

  printer_.SetSilent(false);
  EXPECT_EQ(Ask(protocol::LinkTestCmd(), 1), "Y");
}

TEST_F(VirtualPrinterTest, LateAnswerComesNoSoonerThanTheDelay) {
  constexpr auto kDelay = 400ms;
  printer_.SetReplyDelay(kDelay);
  const Clock::time_point asked = Clock::now();
  EXPECT_EQ(Ask(protocol::LinkTestCmd(), 1), "Y");
  // The delay is checked from the tool's side first, then from the printer's own timestamps.
  EXPECT_GE(Clock::now() - asked, kDelay);

  const std::vector<LineChunk> received = printer_.ReceivedChunks();
  const std::vector<LineChunk> sent = printer_.Sent();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_FALSE(received.empty());
  // Measured from the last received chunk, which carried the end of the command, to the single
  // reply write.
  EXPECT_GE(sent[0].at - received.back().at, kDelay);
}

TEST_F(VirtualPrinterTest, ChunkedAnswerArrivesWholeInSpacedPieces) {
  constexpr auto kGap = 80ms;
  printer_.SetReplyChunks(4, kGap);
  const std::string version = printer_.Profile().versionText;
  EXPECT_EQ(Ask(protocol::VersionCmd(), version.size()), version);

  const std::vector<LineChunk> sent = printer_.Sent();
  const Clock::time_point asked = printer_.ReceivedChunks().back().at;
  // Ceiling division: a 10-byte version gives 3 pieces of 4, 4 and 2 bytes.
  ASSERT_EQ(sent.size(), (version.size() + 3) / 4);
  std::string joined;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_LE(sent[i].bytes.size(), 4u);
    // Piece i leaves no sooner than i gaps after the command arrived: piece 0 at once or later,
    // piece 2 at least 160 ms after.
    EXPECT_GE(sent[i].at - asked, kGap * static_cast<int>(i)) << i;
    joined += sent[i].bytes;
  }
  EXPECT_EQ(joined, version);
}

// A paced line at 1200 baud, 10 bit times a character: 8.3 ms each. The
// printer hears a command only once its last character has crossed, and each
// character of the answer leaves no sooner than one character time after the
// one before.
TEST_F(VirtualPrinterTest, PacedLineCarriesNoFasterThanItsRate) {
  // Integer microseconds: 10 * 1000000 / 1200 is 8333.
  constexpr auto kCharacter = std::chrono::microseconds(10 * 1000000 / 1200);
  printer_.SetLinePace(1200, 10);
  const std::string version = printer_.Profile().versionText;
  const std::string command = protocol::VersionCmd();
  EXPECT_EQ(Ask(command, version.size()), version);

  // Measured from the first byte's arrival, because the command still has to cross the paced line.
  const Clock::time_point asked = printer_.ReceivedChunks().front().at;
  const std::vector<LineChunk> sent = printer_.Sent();
  // A paced line sends each character of the answer as its own write.
  ASSERT_EQ(sent.size(), version.size());
  std::string joined;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    // Byte i cannot leave before the command's characters and i+1 answer characters have crossed;
    // with a 3-byte command, byte 0 comes at least 4 × 8333 µs after the first byte.
    EXPECT_GE(sent[i].at - asked, kCharacter * static_cast<int>(command.size() + i + 1)) << i;
    joined += sent[i].bytes;
  }
  EXPECT_EQ(joined, version);
}

TEST_F(VirtualPrinterTest, ChunkedLinkTestAnswerCanEndInY) {
  // The link test accepts a chunk that ends in 'Y': a version text sent in
  // pieces may do that too, which is what the link's own tests rely on.
  printer_.SetVersionText("XY\r\n");
  printer_.SetReplyChunks(2, 100ms);
  EXPECT_EQ(Ask(protocol::VersionCmd(), 4), "XY\r\n");
  const std::vector<LineChunk> sent = printer_.Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].bytes, "XY");
}

// Keeps writing single bytes until the line refuses them or time runs out.
bool LineRefusesWrites(SlaveLine& line) {
  // Other errors, or writes that are still accepted, keep the loop trying until the deadline.
  const Clock::time_point deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    // EAGAIN is the line refusing output; errno is only read after a negative return.
    if (line.TryWrite("x") < 0 && errno == EAGAIN) return true;
    ::usleep(5000);
  }
  return false;
}

TEST_F(VirtualPrinterTest, XoffHoldsTheToolsOutputUntilXon) {
  // Replaces the fixture's line with one that obeys XON/XOFF, closing the first one.
  line_ = std::make_unique<SlaveLine>(printer_.DevicePath(), /*obeyXonXoff=*/true);
  ASSERT_TRUE(printer_.SendXoff());
  // Waits until the held output actually stops accepting writes.
  ASSERT_TRUE(LineRefusesWrites(*line_));
  ::usleep(200000);
  // After a further 200 ms with no XON, writes are still refused.
  EXPECT_LT(line_->TryWrite("x"), 0);  // still held

  // A baseline, so that the wait counts only the bytes written after XON.
  const std::size_t before = printer_.Received().size();
  ASSERT_TRUE(printer_.SendXon());
  EXPECT_EQ(line_->Write(protocol::LinkTestCmd()), 2u);
  EXPECT_TRUE(printer_.WaitForReceived(before + 2, kPatience));
  EXPECT_EQ(line_->ReadUntil(1, kPatience), "Y");
}

TEST_F(VirtualPrinterTest, XoffIsAPlainByteToALineWithoutFlowControl) {
  ASSERT_TRUE(printer_.SendXoff());
  ASSERT_TRUE(printer_.SendXon());
  // Without flow control, XOFF (0x13) and XON (0x11) reach the reader as ordinary data.
  EXPECT_EQ(line_->ReadUntil(2, kPatience), "\x13\x11");
}

TEST_F(VirtualPrinterTest, StoppedReaderFillsTheLineAndResumesWithNothingLost) {
  printer_.SetReading(false);
  // Writes in 4 KiB blocks until the line refuses one.
  const std::string block(4096, 'D');
  std::size_t written = 0;
  // A pseudo-terminal holds some tens of kilobytes; stop well beyond that.
  while (written < 16u * 1024 * 1024) {
    const long count = line_->TryWrite(block);
    if (count < 0) break;
    written += static_cast<std::size_t>(count);
  }
  EXPECT_EQ(errno, EAGAIN);
  EXPECT_LT(written, 16u * 1024 * 1024);
  // With reading stopped, the printer records nothing, although the bytes were accepted into the
  // line.
  EXPECT_EQ(printer_.Received(), "");

  printer_.SetReading(true);
  // Every byte that was accepted must arrive once reading resumes.
  ASSERT_TRUE(printer_.WaitForReceived(written, kPatience));
  EXPECT_EQ(printer_.Received(), std::string(written, 'D'));
}

TEST_F(VirtualPrinterTest, HangUpMakesTheLineFail) {
  printer_.HangUp();
  EXPECT_TRUE(printer_.HungUp());
  EXPECT_LT(line_->TryWrite("x"), 0);
  // After a hang-up, writes on the slave side fail with EIO.
  EXPECT_EQ(errno, EIO);
  // SendXoff reports failure on a hung-up line.
  EXPECT_FALSE(printer_.SendXoff());
  EXPECT_EQ(line_->ReadFor(100ms), "");
}

// A pseudo-terminal cannot come back once dropped: the drop is a hang-up,
// after exactly the bytes counted.
TEST_F(VirtualPrinterTest, DropAfterHangsUpAfterExactlyThoseBytes) {
  // Only the first 5 of the 10 bytes are taken before the line drops.
  printer_.SetDropAfter(5);
  ASSERT_EQ(line_->Write("0123456789"), 10u);
  ASSERT_TRUE(printer_.WaitForReceived(5, kPatience));
  EXPECT_TRUE(printer_.HungUp());
  EXPECT_EQ(printer_.Received(), "01234");
  EXPECT_LT(line_->TryWrite("x"), 0);
  EXPECT_EQ(errno, EIO);
}

TEST(VirtualPrinterStream, TextIsNumberedLinesThatAnyOffsetContinues) {
  const std::string start = VirtualPrinter::StreamText(0, 130);
  EXPECT_EQ(start.substr(0, 9), "00000000 ");
  EXPECT_EQ(start.substr(62, 2), "\r\n");
  EXPECT_EQ(start.substr(64, 9), "00000001 ");
  EXPECT_EQ(start.substr(126, 2), "\r\n");
  // No byte that the receive pane would show as an escape or read as one.
  EXPECT_EQ(start.find_first_of(std::string("<\\\0", 3)), std::string::npos);
  for (const std::uint64_t offset : {1ull, 63ull, 64ull, 1000ull, 123457ull}) {
    EXPECT_EQ(VirtualPrinter::StreamText(0, offset + 70).substr(offset),
              VirtualPrinter::StreamText(offset, 70))
        << offset;
  }
}

TEST_F(VirtualPrinterTest, StreamSendsItsTextInOrderUntilItsTotalAndAnswersMeanwhile) {
  constexpr std::size_t kTotal = 300000;
  printer_.StartStream(0, kTotal);
  // Half the stream is read before the command is sent, so the answer has to fit into a stream
  // that is still running.
  std::string got = line_->ReadUntil(kTotal / 2, kPatience);
  // A command in the middle of the stream is still answered.
  EXPECT_EQ(line_->Write(protocol::LinkTestCmd()), 2u);
  // One more byte than the total, because the 'Y' answer is mixed into the stream.
  got += line_->ReadUntil(kTotal + 1 - got.size(), kPatience);
  ASSERT_EQ(got.size(), kTotal + 1);
  // The answer sits between two writes of the stream.
  const std::string stream = VirtualPrinter::StreamText(0, kTotal);
  std::size_t answer = 0;
  while (answer < kTotal && got[answer] == stream[answer]) ++answer;
  ASSERT_EQ(got[answer], 'Y');
  got.erase(answer, 1);
  EXPECT_TRUE(got == stream) << "stream lost or reordered";
  // StreamedBytes counts only stream text, not the answer.
  EXPECT_EQ(printer_.StreamedBytes(), kTotal);
  EXPECT_EQ(line_->ReadFor(kQuietSpell), "");  // and then it stops
}

TEST_F(VirtualPrinterTest, StoppedStreamSendsNothingMore) {
  printer_.StartStream(1000);  // a slow printer without end
  EXPECT_FALSE(line_->ReadUntil(10, kPatience).empty());
  printer_.StopStream();
  // Drains whatever was already on its way when the stream stopped.
  line_->ReadFor(kQuietSpell);  // what was on its way
  EXPECT_EQ(line_->ReadFor(kQuietSpell), "");
}

TEST(VirtualPrinterLifetime, StopsPromptlyWhateverTheLineIsDoing) {
  // Round 0 leaves only a pending answer, round 1 also stops reading, and round 2 hangs up.
  for (int round = 0; round < 3; ++round) {
    auto printer = std::make_unique<VirtualPrinter>();
    ASSERT_TRUE(printer->Running());
    SlaveLine line(printer->DevicePath());
    // The 60 s delay keeps the answer queued while the printer is destroyed.
    printer->SetReplyDelay(60s);  // an answer still queued
    ASSERT_EQ(line.Write(protocol::LinkTestCmd()), 2u);
    ASSERT_TRUE(printer->WaitForCommands(1, kPatience));
    if (round == 1) printer->SetReading(false);
    if (round == 2) printer->HangUp();
    // Destruction must return even though the slave is still open and an answer is pending.
    printer.reset();  // must return, with the slave still open
    // The queued answer is never delivered.
    EXPECT_EQ(line.ReadFor(50ms), "");
  }
}

}  // namespace
}  // namespace kestra::sim
