#include "protocol/device_service.h"

#include "codec/escape_hex.h"
#include "protocol/commands.h"

namespace kestra::protocol {

namespace {

constexpr std::size_t kAuthAnswerBytes = 8;
constexpr std::size_t kCopyDigits = 4;
constexpr const char* kLineEnd = "\r\n";

// The fixed label format up to the copy count record. The label date, the
// field positions and the barcode are the maker's test pattern; lines 9 and
// 10 print "本埠平信" and "克" in GBK.
constexpr const char* kLabelLinesBeforeCopies[] = {
    "\x02"
    "f150",
    "\x02"
    "Kw0600",
    "\x02"
    "L",
    "z",
    "g00",
    "1911I03015003701999.12.15.20",
    "1911I040045023000044",
    "1911I05010000900001.80",
    "1911B0000500070\xB1\xBE\xB2\xBA\xC6\xBD\xD0\xC5",
    "1911B0000500340\xBF\xCB",
    "z",
    "#C0",
    "g20",
    "#H-30",
    "1911I0602550075727775767A77777A070602707C737302",
    "#R",
};
constexpr const char* kPrintLine = "E";

// The device test has no limits of its own: each command goes on with the
// one the last exchange left in force.
Exchange DeviceCommand(const ExchangeChannel& channel, std::string command, bool replyExpected) {
  return DeviceTestExchange(std::move(command), replyExpected, LimitInForce(channel));
}

void RunBlocking(const ExchangeChannel& channel, const std::function<void()>& call) {
  if (channel.runBlocking) {
    channel.runBlocking(call);
  } else {
    call();
  }
}

}  // namespace

std::string CopyCountRecord(std::string_view copiesText) {
  std::string record = "Q";
  if (!copiesText.empty() && copiesText.size() < kCopyDigits) {
    record.append(kCopyDigits - copiesText.size(), '0');
  }
  record += copiesText;
  return record;
}

std::string TestLabelJob(std::string_view copiesText) {
  std::string text;
  for (const char* line : kLabelLinesBeforeCopies) text += std::string(line) + kLineEnd;
  text += CopyCountRecord(copiesText) + kLineEnd;
  text += std::string(kPrintLine) + kLineEnd;
  // The fixed lines hold no escapes; a copy count pasted with one is read the
  // way every other text bound for the printer is.
  std::string job = codec::EscapesToBytes(text);
  job += '\0';
  return job;
}

bool IsDeviceNumberAcceptable(std::string_view number) {
  return number.size() == kDeviceNumberChars;
}

AuthVerdict JudgeAuthReply(std::string_view reply, std::string_view expectedAnswer) {
  if (reply.size() < kAuthAnswerBytes) return AuthVerdict::kNoData;
  return reply.substr(0, kAuthAnswerBytes) == expectedAnswer ? AuthVerdict::kAuthentic
                                                             : AuthVerdict::kNotAuthentic;
}

std::string AuthReplyHexList(std::string_view reply) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string list;
  list.reserve(reply.size() * 3);
  for (char c : reply) {
    const auto byte = static_cast<unsigned char>(c);
    list += ' ';
    list += kHex[byte >> 4];
    list += kHex[byte & 0x0Fu];
  }
  return list;
}

AuthOutcome RunAuthentication(const ExchangeChannel& channel, const DeviceAuthSettings& auth) {
  const ExchangeResult result =
      RunExchange(channel, DeviceCommand(channel, AuthenticateCmd(auth.challenge), true));
  AuthOutcome outcome;
  outcome.written = result.written;
  outcome.reply = result.reply;
  outcome.verdict = JudgeAuthReply(result.reply, auth.expectedAnswer);
  return outcome;
}

ExchangeResult RunDeviceQuery(const ExchangeChannel& channel, const std::string& command) {
  return RunExchange(channel, DeviceCommand(channel, command, true));
}

int ClearAmountSlots(const ExchangeChannel& channel) {
  for (int slot = 0; slot < kAmountSlotCount; ++slot) {
    if (!RunExchange(channel, DeviceCommand(channel, AmountClearCmd(slot), false)).written) {
      return slot;
    }
  }
  return kAmountSlotCount;
}

bool SendBytewise(const ExchangeChannel& channel, std::string_view bytes) {
  bool allSent = true;
  const std::uint32_t limit = LimitInForce(channel);
  RunBlocking(channel, [&] {
    for (const char& byte : bytes) {
      if (!channel.io.write(&byte, 1, limit)) {
        allSent = false;
        return;
      }
    }
  });
  return allSent;
}

bool WriteDeviceNumber(const ExchangeChannel& channel, std::string_view number) {
  return RunExchange(channel, DeviceCommand(channel, DeviceNumberWriteCmd(number), false)).written;
}

}  // namespace kestra::protocol
