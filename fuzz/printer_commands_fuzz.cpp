// The virtual printer's command parser on any byte stream. The tests lean on
// this printer for every exchange, so a reply it makes up would hide a fault
// in the tool. Properties:
//  - fed one byte at a time, each reply is exactly the answers of the
//    commands that byte finished, in order: "Y" to the link test, four
//    upper-case hex digits and CR LF to a read of an existing word (nothing
//    for any other address), the profile's texts to the queries, the eight
//    authentication bytes, the amounts as blank-separated eight-digit fields
//    and CR LF, nothing to every other command;
//  - fed the same stream whole, it answers, records and keeps the same
//    (the line may cut the stream anywhere).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "codec/hex_digits.h"
#include "config/value_text.h"
#include "fuzz_input.h"
#include "model/printer_model.h"

namespace {

using kestra::fuzz::Check;
using kestra::model::CommandKind;
using kestra::model::PrinterModel;
using kestra::model::SimCommand;

int HexPair(char high, char low) {
  const int h = kestra::codec::HexDigitValue(high);
  const int l = kestra::codec::HexDigitValue(low);
  return (h < 0 || l < 0) ? -1 : h * 16 + l;
}

// What the printer, as it stands after the command, answers to it.
std::string ExpectedAnswer(const PrinterModel& model, const SimCommand& command) {
  const auto& profile = model.Profile();
  const std::string& bytes = command.bytes;
  switch (command.kind) {
    case CommandKind::kLinkTest:
      return "Y";
    case CommandKind::kVersion:
      return profile.versionText;
    case CommandKind::kFontList:
      return profile.fontListText;
    case CommandKind::kGraphicsList:
      return profile.graphicsListText;
    case CommandKind::kFirmwareQuery:
      return profile.firmwareText;
    case CommandKind::kDeviceNumberRead:
      return profile.deviceNumber;
    case CommandKind::kRegisterRead: {
      Check(bytes.size() == 5, "a register read is five bytes");
      const int address = HexPair(bytes[3], bytes[4]);
      if (address < 0 || address >= kestra::model::kConfigWordCount) return "";
      return kestra::config::Hex4(model.Word(address)) + "\r\n";
    }
    case CommandKind::kAuthenticate: {
      Check(bytes.size() == 15, "an authentication is fifteen bytes");
      std::string answer = profile.auth.expectedAnswer;
      if (bytes.substr(3) != profile.auth.challenge) {
        for (char& c : answer) c = static_cast<char>(~c);
      }
      return answer;
    }
    case CommandKind::kAmountQuery: {
      std::string text;
      for (std::uint32_t amount : profile.amounts) {
        char field[16];
        std::snprintf(field, sizeof field, "%08u", static_cast<unsigned>(amount));
        if (!text.empty()) text += ' ';
        text += field;
      }
      return text + "\r\n";
    }
    default:
      return "";
  }
}

bool SameCommands(const PrinterModel& a, const PrinterModel& b) {
  if (a.Commands().size() != b.Commands().size()) return false;
  for (std::size_t i = 0; i < a.Commands().size(); ++i) {
    if (a.Commands()[i].kind != b.Commands()[i].kind) return false;
    if (a.Commands()[i].bytes != b.Commands()[i].bytes) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view stream(reinterpret_cast<const char*>(data), size);
  // The firmware image ends after a quiet spell; the clock stands still here,
  // so an upgrade command keeps the rest of the stream as the image in both
  // feeds alike.
  constexpr std::int64_t kNowMs = 0;

  // A fresh printer works out its configuration words from the register
  // map's file defaults, which costs more than most inputs; every input
  // starts from a copy of one printer made once.
  static const PrinterModel fresh;
  PrinterModel byteByByte = fresh;
  std::string allReplies;
  for (char byte : stream) {
    const std::size_t before = byteByByte.Commands().size();
    const std::string reply = byteByByte.Feed(std::string_view(&byte, 1), kNowMs);
    std::string expected;
    for (std::size_t i = before; i < byteByByte.Commands().size(); ++i) {
      const SimCommand& command = byteByByte.Commands()[i];
      Check(!command.bytes.empty(), "a command holds its bytes");
      if (command.kind != CommandKind::kLabelPrint) {
        Check(command.bytes[0] == '\x02' || command.bytes[0] == '\x01',
              "a command starts with STX or SOH");
      }
      expected += ExpectedAnswer(byteByByte, command);
    }
    Check(reply == expected, "each reply is the answers of the commands just finished");
    allReplies += reply;
  }

  PrinterModel whole = fresh;
  const std::string wholeReply = whole.Feed(stream, kNowMs);
  Check(wholeReply == allReplies, "the same answers however the line cuts the stream");
  Check(SameCommands(whole, byteByByte), "the same commands however the line cuts the stream");
  Check(whole.PlainText() == byteByByte.PlainText(), "the same plain text");
  Check(whole.FirmwareImage() == byteByByte.FirmwareImage(), "the same firmware image");
  Check(whole.LabelCounter() == byteByByte.LabelCounter(), "the same label counter");
  return 0;
}
