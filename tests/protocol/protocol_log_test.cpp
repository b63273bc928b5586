// The protocol log: the catalogue's names for the bytes of a write, and the
// lines as they land in the file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "codec/escape_hex.h"
#include "link/link.h"
#include "link/transfer_log.h"
#include "protocol/command_names.h"
#include "protocol/commands.h"
#include "protocol/protocol_log.h"
#include "support/temp_folder.h"

namespace kestra::protocol {
namespace {

using link::TransferDirection;

TEST(CommandName, NamesEveryCommandOfTheCatalogueAndNothingElse) {
  // Only complete catalogue commands get a name; a bare "\x02", unknown bytes or a register read
  // cut short give "". Register reads and writes carry the address as sent, case kept, after "0x",
  // and a write adds "=value". CommandCheckCmd carries its flag. Authentication, slot clearing and
  // device number writes are named without their parameters.
  const std::pair<std::string, const char*> cases[] = {
      {LinkTestCmd(), "LinkTestCmd"},
      {ResetCmd(), "ResetCmd"},
      {VersionCmd(), "VersionCmd"},
      {SelfTestCmd(), "SelfTestCmd"},
      {FontListCmd(), "FontListCmd"},
      {GraphicsListCmd(), "GraphicsListCmd"},
      {ClearFontsCmd(), "ClearFontsCmd"},
      {UpgradeCmd(), "UpgradeCmd"},
      {RegisterReadCmd("1E"), "RegisterReadCmd 0x1E"},
      {RegisterReadCmd("2e"), "RegisterReadCmd 0x2e"},
      {RegisterWriteCmd("1E", "0123"), "RegisterWriteCmd 0x1E=0123"},
      {CommandCheckPrefixCmd(), "CommandCheckPrefixCmd"},
      {CommandCheckCmd(1), "CommandCheckCmd 1"},
      {CommandCheckCmd(0), "CommandCheckCmd 0"},
      {ConfigUpdateEndCmd(), "ConfigUpdateEndCmd"},
      {AuthenticateCmd("ABCDEF123456"), "AuthenticateCmd"},
      {AmountQueryCmd(), "AmountQueryCmd"},
      {AmountClearCmd(12), "AmountClearCmd"},
      {DeviceNumberReadCmd(), "DeviceNumberReadCmd"},
      {DeviceNumberWriteCmd("202400000001"), "DeviceNumberWriteCmd"},
      {FirmwareQueryCmd(), "FirmwareQueryCmd"},
      {"A", ""},
      {"\x02", ""},
      {"\x02Ke1", ""},  // a register read cut short
      {"\x02L\r\n", ""},
      {"hello", ""},
  };
  for (const auto& [bytes, name] : cases) {
    // Streaming the name tells which case failed.
    EXPECT_EQ(CommandName(bytes), name) << name;
  }
}

TEST(ProtocolLogLine, CarriesTimePortDirectionCountTextHexAndName) {
  struct Case {
    TransferDirection direction;
    std::string bytes;
    bool written;
    const char* line;
  };
  // Line layout: time with three decimals, port, TX or RX, byte count, escaped text, a tab and
  // spaced upper-case hex. A tab and the command name follow only when CommandName finds one, "
  // (failed)" follows the hex when the write did not go through, and a newline ends the line.
  const Case cases[] = {
      {TransferDirection::kSent, LinkTestCmd(), true, "1.500 COM1 TX 2 <\\x02>k\t02 6B\tLinkTestCmd\n"},
      {TransferDirection::kReceived, "Y", true, "1.500 COM1 RX 1 Y\t59\n"},
      {TransferDirection::kSent, RegisterReadCmd("1E"), true,
       "1.500 COM1 TX 5 <\\x02>Ke1E\t02 4B 65 31 45\tRegisterReadCmd 0x1E\n"},
      // CR LF must not break the line.
      {TransferDirection::kReceived, "0400\r\n", true,
       "1.500 COM1 RX 6 0400<\\x0D><\\x0A>\t30 34 30 30 0D 0A\n"},
      {TransferDirection::kSent, "A", false, "1.500 COM1 TX 1 A\t41 (failed)\n"},
      // Single bytes, as a download writes them: escaped as the codec would.
      {TransferDirection::kSent, "\r", true, "1.500 COM1 TX 1 <\\x0D>\t0D\n"},
      {TransferDirection::kSent, "\xB0", true, "1.500 COM1 TX 1 <\\xB0>\tB0\n"},
      {TransferDirection::kSent, "<", true, "1.500 COM1 TX 1 <\t3C\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProtocolLog::FormatLine(1.5, "COM1", c.direction, c.bytes, c.written), c.line);
    if (c.bytes.size() == 1) {
      // The fast way for one byte gives what the codec gives.
      EXPECT_NE(std::string(c.line).find(" 1 " + codec::BytesToEscapes(c.bytes) + "\t"), std::string::npos)
          << c.line;
    }
  }
}

// The lines of one-byte transfers come from a table: every byte value, and
// times of any size.
TEST(ProtocolLogLine, EveryOneByteLineAndEveryTimeIsWhole) {
  constexpr char kHex[] = "0123456789ABCDEF";
  for (int value = 0; value < 256; ++value) {
    const std::string byte(1, static_cast<char>(value));
    const std::string hex{kHex[value >> 4], kHex[value & 0x0F]};
    // Printable bytes from 0x20 to 0x7E appear as themselves, "<" included, and every other byte
    // appears as "<\xHH>" in upper-case hex.
    const std::string text = value >= 0x20 && value < 0x7F ? byte : "<\\x" + hex + ">";
    EXPECT_EQ(ProtocolLog::FormatLine(2.0, "/dev/pts/7", TransferDirection::kReceived, byte, true),
              "2.000 /dev/pts/7 RX 1 " + text + "\t" + hex + "\n")
        << value;
  }
  // Small and large times both print in full with three decimals, with no exponent or cut digits.
  EXPECT_EQ(ProtocolLog::FormatLine(0.001, "p", TransferDirection::kSent, "A", true),
            "0.001 p TX 1 A\t41\n");
  EXPECT_EQ(ProtocolLog::FormatLine(1234567.089, "p", TransferDirection::kSent, "AB", true),
            "1234567.089 p TX 2 AB\t41 42\n");
}

// Returns the file's lines without their newlines; a missing file gives an empty list.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ProtocolLogFile, WritesEachTransferAsItHappensUnderItsLinksName) {
  test::TempFolder folder;
  const std::string path = (folder.path() / "wire.log").string();
  ProtocolLog log(path);
  ASSERT_TRUE(log.Opened()) << log.Error();
  link::Link named;
  named.AttachTransferLog(&log, "/dev/pts/7");
  // Noted from another thread and joined before the file is read, so the line is already queued.
  std::thread([&] { named.NoteTransfer(TransferDirection::kSent, RegisterReadCmd("1E")); }).join();
  // A link attached without a name (the window's) logs under the kind of
  // link the transfer went over.
  link::Link window;
  window.AttachTransferLog(&log);
  window.SetKind(link::kPortUsbApi);
  // With no name given, the line carries the label for the link's kind, here "USB-API".
  window.NoteTransfer(TransferDirection::kReceived, "Y");
  // In the file before the log closes, not only at its end.
  log.Flush();
  std::vector<std::string> lines = Lines(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(" /dev/pts/7 TX 5 "), std::string::npos) << lines[0];
  EXPECT_TRUE(lines[0].ends_with("RegisterReadCmd 0x1E")) << lines[0];
  EXPECT_NE(lines[1].find(" USB-API RX 1 "), std::string::npos) << lines[1];

  // Detaching with nullptr, or never attaching a log, must add no line.
  named.AttachTransferLog(nullptr);
  named.NoteTransfer(TransferDirection::kSent, "ignored");
  link::Link unlogged;
  unlogged.NoteTransfer(TransferDirection::kSent, "ignored too");
  log.Flush();
  EXPECT_EQ(Lines(path).size(), 2u) << "a link without the log got a line";
}

TEST(ProtocolLogFile, LinesOfSeveralThreadsLandWholeAndEveryOneArrives) {
  test::TempFolder folder;
  const std::string path = (folder.path() / "wire.log").string();
  constexpr int kThreads = 4;
  constexpr int kTransfers = 500;
  {
    ProtocolLog log(path);
    ASSERT_TRUE(log.Opened()) << log.Error();
    // One link a thread, as kestra-cli runs its printers.
    std::vector<link::Link> links(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      links[static_cast<std::size_t>(t)].AttachTransferLog(&log, "port" + std::to_string(t));
      threads.emplace_back([&links, t] {
        for (int i = 0; i < kTransfers; ++i) {
          links[static_cast<std::size_t>(t)].NoteTransfer(TransferDirection::kSent,
                                                          RegisterReadCmd("1E"));
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
  }  // closing the log writes the rest
  const std::vector<std::string> lines = Lines(path);
  // 4 threads times 500 transfers make 2000 lines; a lost line or a line split or merged by
  // interleaved writes would change the count or the line ends.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kTransfers));
  std::vector<int> perPort(kThreads, 0);
  for (const std::string& line : lines) {
    ASSERT_TRUE(line.ends_with("\tRegisterReadCmd 0x1E")) << line;
    for (int t = 0; t < kThreads; ++t) {
      if (line.find(" port" + std::to_string(t) + " TX ") != std::string::npos) {
        ++perPort[static_cast<std::size_t>(t)];
      }
    }
  }
  // Each port must own exactly its 500 lines, so no line was filed under another link's name.
  EXPECT_EQ(perPort, std::vector<int>(kThreads, kTransfers)) << "each link's lines under its name";
}

TEST(ProtocolLogFile, AFileThatCannotBeCreatedSaysWhy) {
  // The constructor does not throw: a file that cannot be made shows as Opened() false with a
  // non-empty Error().
  ProtocolLog log("/nonexistent-folder/wire.log");
  EXPECT_FALSE(log.Opened());
  EXPECT_FALSE(log.Error().empty());
}

}  // namespace
}  // namespace kestra::protocol
