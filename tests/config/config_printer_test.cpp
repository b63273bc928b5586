// A full read and a full update against the virtual printer through the real
// serial link on a pseudo-terminal: after the update the printer's words hold
// exactly what the engine built, and the command frame went out around them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "config/config_sequences.h"
#include "config/full_register_map.h"
#include "config/legacy_register_map.h"
#include "config/value_text.h"
#include "engine_fixture.h"
#include "link/clock.h"
#include "link/link_state.h"
#include "link/serial_channel.h"
#include "link/workers.h"
#include "protocol/commands.h"
#include "sim/virtual_printer.h"
#include "support/printer_link_fixture.h"

namespace kestra::config {
namespace {

using test::FullDialog;

class ConfigOnPrinter : public ::kestra::test::PrinterLinkTest {
 protected:
  ConfigOnPrinter() : PrinterLinkTest(115200) {}

  FullDialog dialog;
};

TEST_F(ConfigOnPrinter, ReadsEveryWordAndWritesBackWhatWasBuilt) {
  printer.SetWord(0x40, 0x0212);
  printer.SetWord(0x21, 0x000C);
  printer.SetWord(0x1D, 0xAB0F);
  printer.SetWord(0x0A, 0x0001);
  printer.SetWord(0x0B, 0x0001);
  printer.SetWord(0x4A, 0xFFFF);
  printer.SetWord(0x4B, 0xFFFF);
  printer.SetWord(0x78, 0x0301);

  const auto started = std::chrono::steady_clock::now();
  const ReadOutcome read = ReadAllWords(Channel(), dialog.engine);
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(read.complete) << read.failedAddress;
  EXPECT_TRUE(read.unreadable.empty());
  // Whole replies end each wait early: far less than 94 x 250 ms.
  EXPECT_LT(took, std::chrono::seconds(12));
  EXPECT_EQ(dialog["RgBaudeRate"].index, 5);
  EXPECT_EQ(dialog["PrintTicketNumber"].text, "65537");
  EXPECT_EQ(dialog["TPHDISTANCERECORD"].text, "0000");
  EXPECT_EQ(dialog["USB_DEVICE_ID"].text, "0212");
  EXPECT_EQ(dialog["RgLCDType"].index, 1);
  EXPECT_EQ(dialog["RgControlType"].index, 1);
  EXPECT_EQ(dialog["Edhengxiangdayin"].text, "0000");

  // Change a few settings the way a technician would.
  dialog["LabelLen"].text = "0a10";
  dialog["RgPrnMode"].index = 1;
  dialog["CbSerilCheck"].checked = false;
  dialog["RgBaudeRate"].index = 7;
  dialog["RgTPHType"].index = 1;
  dialog["PrintTicketNumber"].text = "4294967296";
  dialog["FLAG4"].text = "";
  dialog["EXTEND_FLASH_NAME"].text = "F";
  printer.ClearReceived();

  const UpdateOutcome update = UpdateAllWords(Channel(), dialog.engine);
  ASSERT_EQ(update.result, UpdateResult::kDone);
  EXPECT_EQ(update.wordsWritten, 87);

  for (const WordRow& word : FullRegisterMap().words) {
    const std::optional<std::string> built = dialog.engine.BuildWord(word.address);
    if (!built) continue;
    const std::string sent = protocol::FixedWidthField(*built, 4);
    EXPECT_EQ(printer.Word(word.address), *ParseHexWord(sent)) << AddressText(word.address);
  }
  EXPECT_EQ(printer.Word(0x00), 0x0A10);
  EXPECT_EQ(printer.Word(0x1D), 0xAB8F);
  EXPECT_EQ(printer.Word(0x21), 0x000B);
  EXPECT_EQ(printer.Word(0x0A), 0x0000);
  EXPECT_EQ(printer.Word(0x0B), 0x0000);
  EXPECT_EQ(printer.Word(0x7F), 0x55AA);
  EXPECT_EQ(printer.Word(0x4E), 0x000F);
  EXPECT_EQ(printer.Word(0x4A), 0xFFFF);  // read only: never written

  const std::string received = printer.Received();
  EXPECT_EQ(received.rfind(protocol::CommandCheckPrefixCmd() + protocol::CommandCheckCmd(1), 0),
            0u);
  EXPECT_TRUE(received.ends_with(protocol::ConfigUpdateEndCmd() + protocol::CommandCheckCmd(0)));
}

TEST_F(ConfigOnPrinter, AnOlderPrinterTakesTheLegacyWordsBetweenTwoChecksOn) {
  printer.SetVersionText("VKTA 2.10");
  printer.SetWord(0x0A, 0x0001);
  printer.SetWord(0x0B, 0x0001);
  printer.SetWord(0x0C, 0x1F40);
  printer.SetWord(0x0E, 0x0050);
  printer.SetWord(0x20, 0x0018);
  printer.SetWord(0x21, 0x0003);
  printer.SetWord(0x33, 0x12FF);
  test::LegacyDialog legacy;

  const ReadOutcome read = ReadAllWords(Channel(), legacy.engine);
  ASSERT_TRUE(read.complete) << read.failedAddress;
  EXPECT_EQ(read.wordsRead, 43);
  EXPECT_EQ(legacy["PrintTicketNumber"].text, "65537");
  EXPECT_EQ(legacy["PrintDistanceRecord"].text, "1");
  EXPECT_EQ(legacy["RgStopBit"].index, 1);
  EXPECT_EQ(legacy["RgParity"].index, 2);
  EXPECT_EQ(legacy["RgBaudeRate"].index, -1);

  legacy["LabelLen"].text = "400";
  legacy["RgStopBit"].index = 0;
  legacy["RgCSMode"].index = 0;
  legacy["PrintTicketNumber"].text = "4294967297";
  printer.ClearReceived();
  const UpdateOutcome update = UpdateAllWords(Channel(), legacy.engine);
  ASSERT_EQ(update.result, UpdateResult::kDone);
  EXPECT_EQ(update.wordsWritten, 40);  // no rate selected: 0x21 skipped
  const std::string checkOn = protocol::CommandCheckPrefixCmd() + protocol::CommandCheckCmd(1);
  // No settle wait ends this update: let the line deliver the last words.
  ASSERT_TRUE(printer.WaitForReceived(2 * checkOn.size() + 40 * 9, std::chrono::seconds(5)));
  EXPECT_EQ(printer.Word(0x00), 0x0400);
  EXPECT_EQ(printer.Word(0x0A), 0x0001);
  EXPECT_EQ(printer.Word(0x0B), 0x0000);
  EXPECT_EQ(printer.Word(0x0C), 0x1F40);  // never written
  EXPECT_EQ(printer.Word(0x20), 0x0008);  // stop bit kept, parity 01 -> 00
  EXPECT_EQ(printer.Word(0x21), 0x0003);
  EXPECT_EQ(printer.Word(0x33), 0x12BF);

  const std::string received = printer.Received();
  EXPECT_EQ(received.rfind(checkOn, 0), 0u);
  EXPECT_TRUE(received.ends_with(checkOn));
  EXPECT_EQ(received.find(protocol::ConfigUpdateEndCmd()), std::string::npos);
}

TEST_F(ConfigOnPrinter, ASilentPrinterFailsTheFirstRead) {
  printer.SetSilent(true);
  const ReadOutcome read = ReadAllWords(Channel(), dialog.engine);
  EXPECT_FALSE(read.complete);
  EXPECT_EQ(read.failedAddress, "00");
  EXPECT_EQ(read.wordsRead, 0);
}

}  // namespace
}  // namespace kestra::config
