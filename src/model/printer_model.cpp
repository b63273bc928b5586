/*
 * PrinterModel plays a printer fed the tool's byte stream. Feed sends each byte either into the
 * firmware image, while an upgrade is running, or to Take. Take groups bytes that start with STX
 * or SOH into commands, records each one in commands_, and runs Execute, which appends any answer
 * to the reply that Feed returns. Bytes outside a command go to plainText_; in label mode they
 * also build label lines, and an "E" line adds the copies to a label counter kept in two config
 * words. pending_, fixedLength_, lineCommand_ and swallowLf_ carry an unfinished command from one
 * Feed call to the next.
 */
#include "model/printer_model.h"

#include <cstdio>

#include "codec/hex_digits.h"
#include "config/value_text.h"
#include "protocol/commands.h"
#include "protocol/register_word.h"

namespace kestra::model {

namespace {

constexpr char kStx = protocol::kStx;
constexpr char kSoh = protocol::kSoh;
constexpr char kCr = '\r';
constexpr char kLf = '\n';

// The label counter is one 32-bit count split over two 16-bit config words: the low half and the
// high half.
constexpr int kLabelCounterLowWord = 0x0A;
constexpr int kLabelCounterHighWord = 0x0B;

bool IsLineEnd(char c) {
  return c == kCr || c == kLf;
}

// Two hex characters (either case) as a number, or -1.
int HexPair(char high, char low) {
  const int h = codec::HexDigitValue(high);
  const int l = codec::HexDigitValue(low);
  // For example, 'A' and 'f' give 10 * 16 + 15 = 175.
  return (h < 0 || l < 0) ? -1 : h * 16 + l;
}

// Empty text counts as all digits, so a bare "Q" passes the check in TakeLabelLine.
bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

const char* CommandKindName(CommandKind kind) {
  switch (kind) {
    case CommandKind::kReset:
      return "Reset";
    case CommandKind::kLinkTest:
      return "LinkTest";
    case CommandKind::kVersion:
      return "Version";
    case CommandKind::kSelfTest:
      return "SelfTest";
    case CommandKind::kFontList:
      return "FontList";
    case CommandKind::kGraphicsList:
      return "GraphicsList";
    case CommandKind::kClearFonts:
      return "ClearFonts";
    case CommandKind::kUpgrade:
      return "Upgrade";
    case CommandKind::kRegisterRead:
      return "RegisterRead";
    case CommandKind::kRegisterWrite:
      return "RegisterWrite";
    case CommandKind::kCommandCheckPrefix:
      return "CommandCheckPrefix";
    case CommandKind::kCommandCheck:
      return "CommandCheck";
    case CommandKind::kConfigUpdateEnd:
      return "ConfigUpdateEnd";
    case CommandKind::kAuthenticate:
      return "Authenticate";
    case CommandKind::kAmountQuery:
      return "AmountQuery";
    case CommandKind::kAmountClear:
      return "AmountClear";
    case CommandKind::kDeviceNumberRead:
      return "DeviceNumberRead";
    case CommandKind::kDeviceNumberWrite:
      return "DeviceNumberWrite";
    case CommandKind::kFirmwareQuery:
      return "FirmwareQuery";
    case CommandKind::kLabelStart:
      return "LabelStart";
    case CommandKind::kLabelPrint:
      return "LabelPrint";
    case CommandKind::kOther:
      return "Other";
  }
  // Reached only for a value that is none of the enumerators.
  return "Other";
}

PrinterModel::PrinterModel(PrinterProfile profile)
    : profile_(std::move(profile)), words_(DefaultConfigWords()) {}

std::uint32_t PrinterModel::LabelCounter() const {
  // For example, a high word of 0x0001 and a low word of 0x0002 give 0x00010002, which is 65538.
  return (static_cast<std::uint32_t>(words_[kLabelCounterHighWord]) << 16) |
         words_[kLabelCounterLowWord];
}

void PrinterModel::AddLabels(std::uint32_t copies) {
  // Unsigned addition wraps modulo 2^32 before the sum is split back into the two words.
  const std::uint32_t counter = LabelCounter() + copies;
  words_[kLabelCounterLowWord] = static_cast<std::uint16_t>(counter & 0xFFFFu);
  words_[kLabelCounterHighWord] = static_cast<std::uint16_t>(counter >> 16);
}

std::string PrinterModel::Feed(std::string_view bytes, std::int64_t nowMs) {
  std::string reply;
  // Checked once per call against this call's time, so a quiet gap only counts between Feed calls.
  // A mode that kUpgrade started with no image byte yet (firmwareStarted_ false) stays on.
  if (firmwareMode_ && firmwareStarted_ && nowMs - lastFirmwareByteMs_ >= profile_.firmwareIdleMs) {
    firmwareMode_ = false;
  }
  for (char byte : bytes) {
    // Once an upgrade command finishes partway through a chunk, the rest of that same chunk
    // already goes into the image.
    if (firmwareMode_) {
      firmwareImage_ += byte;
      firmwareStarted_ = true;
      lastFirmwareByteMs_ = nowMs;
      continue;
    }
    Take(byte, reply);
  }
  return reply;
}

void PrinterModel::Take(char byte, std::string& reply) {
  // A new lead byte cuts off any unfinished command, which is recorded as kOther. It also cancels
  // a pending LF swallow.
  if (byte == kStx || byte == kSoh) {
    if (!pending_.empty()) FinishCommand(CommandKind::kOther, reply);
    pending_.assign(1, byte);
    swallowLf_ = false;
    return;
  }
  if (!pending_.empty()) {
    pending_ += byte;
    // For 'K' and '#', DecideShape may leave both unset until the third byte arrives, so it runs
    // again on that byte.
    if (!lineCommand_ && fixedLength_ == 0) DecideShape();
    // For example, STX 'J' sets a length of 5, counting the STX, so the command ends on its fifth
    // byte. A line command ends at its first CR or LF.
    if (lineCommand_ ? IsLineEnd(byte) : pending_.size() == fixedLength_) {
      // Remembers a CR so that an LF right after it joins the same command instead of becoming
      // text.
      swallowLf_ = lineCommand_ && byte == kCr;
      FinishCommand(Classify(), reply);
    }
    return;
  }
  // The LF is appended to the bytes of the last recorded command; with nothing recorded, it falls
  // through to text.
  if (swallowLf_ && byte == kLf && !commands_.empty()) {
    commands_.back().bytes += byte;
    swallowLf_ = false;
    return;
  }
  swallowLf_ = false;
  TakeText(byte);
}

// Fixes how long the pending command is, from its first letters: a fixed
// length for the commands the tool builds, else the rest of the line.
void PrinterModel::DecideShape() {
  const std::size_t size = pending_.size();
  // Called only once at least two bytes are pending, so index 1 exists.
  const char second = pending_[1];
  if (pending_[0] == kSoh) {
    if (second == '#') {
      fixedLength_ = 2;
    } else {
      lineCommand_ = true;
    }
    return;
  }
  switch (second) {
    case 'k':
    case 'v':
    case 'Z':
    case 'Q':
      fixedLength_ = 2;
      return;
    case 'W':
      fixedLength_ = 3;
      return;
    case '!':
      fixedLength_ = 7;
      return;
    case 'J':
      fixedLength_ = 5;
      return;
    case '&':
      fixedLength_ = 10;
      return;
    case 'K':
      // STX K e plus two address characters makes 5 bytes; STX K E plus two address and four value
      // characters makes 9. Execute reads exactly these positions.
      if (size < 3) return;
      if (pending_[2] == 'e') {
        fixedLength_ = 5;
      } else if (pending_[2] == 'E') {
        fixedLength_ = 9;
      } else {
        lineCommand_ = true;
      }
      return;
    case '#':
      if (size < 3) return;
      // These lengths match Classify's body sizes. For example, '#S' is 15 bytes, so its body
      // without the STX is 14.
      switch (pending_[2]) {
        case 'S':
          fixedLength_ = 15;
          return;
        case 'Z':
        case 'N':
        case 'V':
          fixedLength_ = 3;
          return;
        case 'T':
          fixedLength_ = 11;
          return;
        case 'M':
          fixedLength_ = 18;
          return;
        default:
          lineCommand_ = true;
          return;
      }
    default:
      lineCommand_ = true;
      return;
  }
}

CommandKind PrinterModel::Classify() const {
  std::string_view body(pending_);
  // The body drops the lead byte. Line commands also lose their trailing CR/LF. Fixed-length
  // commands keep every byte, so the 7-byte '!' body compares with its CR.
  body.remove_prefix(1);
  if (lineCommand_) {
    while (!body.empty() && IsLineEnd(body.back())) body.remove_suffix(1);
  }
  if (pending_[0] == kSoh) return body == "#" ? CommandKind::kReset : CommandKind::kOther;
  if (body == "k") return CommandKind::kLinkTest;
  if (body == "v") return CommandKind::kVersion;
  if (body == "Z") return CommandKind::kSelfTest;
  if (body == "Q") return CommandKind::kClearFonts;
  if (body == "WF") return CommandKind::kFontList;
  if (body == "WG") return CommandKind::kGraphicsList;
  if (body == "!\xAA\x55\xA5\x5A\r") return CommandKind::kUpgrade;
  // The size checks keep Execute's fixed index reads inside pending_.
  if (body.size() == 4 && body.substr(0, 2) == "Ke") return CommandKind::kRegisterRead;
  if (body.size() == 8 && body.substr(0, 2) == "KE") return CommandKind::kRegisterWrite;
  if (body == "j34000") return CommandKind::kCommandCheckPrefix;
  if (body == "JX01" || body == "JX00") return CommandKind::kCommandCheck;
  if (body == "&05000100") return CommandKind::kConfigUpdateEnd;
  if (body.size() == 14 && body.substr(0, 2) == "#S") return CommandKind::kAuthenticate;
  if (body == "#Z") return CommandKind::kAmountQuery;
  if (body.size() == 10 && body.substr(0, 2) == "#T") return CommandKind::kAmountClear;
  if (body == "#N") return CommandKind::kDeviceNumberRead;
  if (body.size() == 17 && body.substr(0, 5) == "#MNQZ") return CommandKind::kDeviceNumberWrite;
  if (body == "#V") return CommandKind::kFirmwareQuery;
  if (body == "L") return CommandKind::kLabelStart;
  return CommandKind::kOther;
}

void PrinterModel::FinishCommand(CommandKind kind, std::string& reply) {
  // Recorded and executed before pending_ is cleared, because Execute reads its characters from
  // pending_. The state then resets so the next byte starts fresh.
  commands_.push_back(SimCommand{kind, pending_});
  Execute(kind, reply);
  pending_.clear();
  fixedLength_ = 0;
  lineCommand_ = false;
}

void PrinterModel::Execute(CommandKind kind, std::string& reply) {
  switch (kind) {
    case CommandKind::kLinkTest:
      reply += protocol::kLinkTestAnswer;
      break;
    case CommandKind::kVersion:
      reply += profile_.versionText;
      break;
    case CommandKind::kFontList:
      reply += profile_.fontListText;
      break;
    case CommandKind::kGraphicsList:
      reply += profile_.graphicsListText;
      break;
    case CommandKind::kFirmwareQuery:
      reply += profile_.firmwareText;
      break;
    case CommandKind::kDeviceNumberRead:
      reply += profile_.deviceNumber;
      break;
    case CommandKind::kRegisterRead: {
      // The address comes from the two characters after STX K e. A non-hex address, or one at or
      // beyond kConfigWordCount, gets no answer at all.
      const int address = HexPair(pending_[3], pending_[4]);
      if (address >= 0 && address < kConfigWordCount) {
        reply += config::Hex4(words_[static_cast<std::size_t>(address)]) + "\r\n";
      }
      break;
    }
    case CommandKind::kRegisterWrite: {
      const int address = HexPair(pending_[3], pending_[4]);
      // Characters 5 to 8 hold the value. The write is dropped without an answer when the address
      // is bad, the value does not parse, or the address is the profile's ignoredWriteAddress.
      const std::string_view valueText = std::string_view(pending_).substr(5, 4);
      const auto value = protocol::TryParseRegisterWord(valueText);
      if (address >= 0 && address < kConfigWordCount && value &&
          address != profile_.ignoredWriteAddress) {
        words_[static_cast<std::size_t>(address)] = *value;
      }
      break;
    }
    case CommandKind::kAuthenticate: {
      // An authentic device answers its fixed 8 bytes to the right challenge;
      // to any other challenge this one answers the same bytes inverted, which
      // can never pass the comparison.
      std::string answer = profile_.auth.expectedAnswer;
      // The challenge is everything after STX '#' 'S'.
      if (pending_.substr(3) != profile_.auth.challenge) {
        for (char& c : answer) c = static_cast<char>(~c);
      }
      reply += answer;
      break;
    }
    case CommandKind::kAmountQuery: {
      // Every slot as eight decimal digits, blank-separated, then CR LF.
      std::string text;
      for (std::uint32_t amount : profile_.amounts) {
        char field[16];
        // For example, slots 42 and 7 give "00000042 00000007" and then CR LF. With no slots the
        // reply is CR LF alone.
        std::snprintf(field, sizeof field, "%08u", static_cast<unsigned>(amount));
        if (!text.empty()) text += ' ';
        text += field;
      }
      reply += text + "\r\n";
      break;
    }
    case CommandKind::kAmountClear: {
      // An out-of-range or non-hex slot is ignored.
      const int slot = HexPair(pending_[5], pending_[6]);
      if (slot >= 0 && slot < protocol::kAmountSlotCount) {
        profile_.amounts[static_cast<std::size_t>(slot)] = 0;
      }
      break;
    }
    case CommandKind::kDeviceNumberWrite:
      // The new number is everything after STX and "#MNQZ".
      profile_.deviceNumber = pending_.substr(6);
      break;
    case CommandKind::kUpgrade:
      // firmwareStarted_ false stops Feed's idle check from ending the mode before the first image
      // byte arrives.
      firmwareMode_ = true;
      firmwareStarted_ = false;
      break;
    case CommandKind::kReset:
      labelMode_ = false;
      labelLine_.clear();
      break;
    case CommandKind::kLabelStart:
      labelMode_ = true;
      labelLine_.clear();
      // Copies reset to 1 for each label; a Q line may change them before the E.
      labelCopies_ = 1;
      break;
    case CommandKind::kSelfTest:
    case CommandKind::kClearFonts:
    case CommandKind::kCommandCheckPrefix:
    case CommandKind::kCommandCheck:
    case CommandKind::kConfigUpdateEnd:
    case CommandKind::kLabelPrint:
    case CommandKind::kOther:
      break;
  }
}

void PrinterModel::TakeText(char byte) {
  // Every byte outside a command is kept here, whether or not label mode is on.
  plainText_ += byte;
  if (!labelMode_) return;
  // CR and LF each end a line, so CR LF also yields an empty line, which matches neither E nor Q
  // and changes nothing.
  if (IsLineEnd(byte)) {
    TakeLabelLine();
  } else {
    labelLine_ += byte;
  }
}

void PrinterModel::TakeLabelLine() {
  // Swapped out rather than moved: g++ 12 at -O2 takes the moved-from short
  // string's bytes for uninitialized in the comparison below.
  std::string line;
  line.swap(labelLine_);
  // "E" is recorded as kLabelPrint with its bare text and no lead byte. The counter then grows by
  // labelCopies_, and label mode ends, so later lines are plain text only.
  if (line == "E") {
    commands_.push_back(SimCommand{CommandKind::kLabelPrint, line});
    AddLabels(labelCopies_);
    labelMode_ = false;
    return;
  }
  // Q followed by up to nine digits sets the copies: "Q3" gives 3, "Q" gives 1 and "Q0" gives 0.
  // Other lines are ignored.
  if (!line.empty() && line[0] == 'Q' && line.size() <= 10 && AllDigits(line.substr(1))) {
    labelCopies_ = line.size() == 1 ? 1 : static_cast<std::uint32_t>(std::stoul(line.substr(1)));
  }
}

}  // namespace kestra::model
