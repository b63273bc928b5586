// The device test's printer work, without any window: the test label job, the
// device number's rule, the authentication's judgement and the exchanges
// themselves. The dialog (ui/devicetest) only words what these report.
//
// The device-test commands go out with whatever write time limit the last
// exchange left in force on the channel's link (read from it on purpose:
// Link::LimitInForce) and without a drain (the main window drained the line
// before it opened the dialog); a query waits 100 ms and reads once.
//
// The test label is a fixed format in the printer's label language: it opens
// a label (STX "L"), places four text fields, two Chinese words in GBK and a
// barcode, sets the copy count with a "Q" record and prints with "E". Every
// line ends in CR LF and one NUL closes the job. It goes to the printer one
// byte per WriteData, as the send pages do, so a printer that stops taking
// bytes stops the job at that byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "protocol/device_auth_settings.h"
#include "protocol/exchange.h"

namespace kestra::protocol {

// The copy count record: "Q" and the copy count as four digits. The count's
// text is padded with '0' only when it has one to three characters; any other
// length (none, or four) is appended to "Q" as it stands.
std::string CopyCountRecord(std::string_view copiesText);

// The whole job as bytes: the eighteen lines with CR LF and the closing NUL.
// With copies "1" it is 232 bytes.
std::string TestLabelJob(std::string_view copiesText);

// The device number goes out only when it is exactly twelve characters (bytes:
// the printer keeps twelve and the command is eighteen bytes long).
bool IsDeviceNumberAcceptable(std::string_view number);

// The authentication reply judged against the expected answer.
enum class AuthVerdict {
  kNoData,        // fewer than 8 bytes: nothing to compare
  kAuthentic,     // the first 8 bytes are the expected answer
  kNotAuthentic,  // they are not
};
AuthVerdict JudgeAuthReply(std::string_view reply, std::string_view expectedAnswer);

// Every byte of the reply as a blank and two upper-case hex digits:
// " 4B 53 A5".
std::string AuthReplyHexList(std::string_view reply);

// ---- The exchanges ----

struct AuthOutcome {
  bool written = false;
  AuthVerdict verdict = AuthVerdict::kNoData;
  std::string reply;
};
// STX '#' 'S' + the challenge; 100 ms; one read; the reply judged.
AuthOutcome RunAuthentication(const ExchangeChannel& channel, const DeviceAuthSettings& auth);

// A three-byte query (AmountQueryCmd, DeviceNumberReadCmd, FirmwareQueryCmd):
// written, 100 ms, one read.
ExchangeResult RunDeviceQuery(const ExchangeChannel& channel, const std::string& command);

// The 24 slot clears 00 to 17, with no wait and no reply, stopping at the first
// write that fails. Returns how many went out (24: all of them).
int ClearAmountSlots(const ExchangeChannel& channel);

// The job one byte per write, stopping at the first failure; true when every
// byte went. The whole loop runs as one blocking call of the channel, so a
// window that runs blocking calls off its thread keeps painting throughout.
bool SendBytewise(const ExchangeChannel& channel, std::string_view bytes);

// DeviceNumberWriteCmd with the number; no reply is read. The caller has
// checked the number with IsDeviceNumberAcceptable.
bool WriteDeviceNumber(const ExchangeChannel& channel, std::string_view number);

}  // namespace kestra::protocol
