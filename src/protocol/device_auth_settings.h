// The two fixed values of device authentication: the 12-character challenge
// sent inside AuthenticateCmd, and the 8 bytes an authentic printer answers
// with first. They are the same for every device of a build, so they live here
// as settings with defaults of our own rather than as literals in the dialog
// and the virtual printer, which both read them from LoadDeviceAuthSettings().
//
// A site whose printers were programmed with other values overrides them with
// environment variables:
//   KESTRA_AUTH_CHALLENGE  12 ASCII letters or digits
//   KESTRA_AUTH_ANSWER     16 hex digits (the 8 answer bytes in order)
// A value that does not have that form is ignored and the default stays.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestra::protocol {

struct DeviceAuthSettings {
  std::string challenge = "KESTRA20AUTH";
  // Eight bytes, compared with the first eight bytes of the reply.
  std::string expectedAnswer = std::string("\x4B\x53\xA5\x5A\x32\x30\xC3\x3C", 8);
};

inline constexpr const char* kAuthChallengeVariable = "KESTRA_AUTH_CHALLENGE";
inline constexpr const char* kAuthAnswerVariable = "KESTRA_AUTH_ANSWER";

// The defaults with the given override texts applied (nullptr: not set).
DeviceAuthSettings DeviceAuthSettingsFrom(const char* challengeText, const char* answerText);

// The defaults with the environment's overrides applied.
DeviceAuthSettings LoadDeviceAuthSettings();

// A challenge of exactly 12 ASCII letters and digits, or nothing.
std::optional<std::string> ParseAuthChallenge(std::string_view text);
// 16 hex digits (either case) as 8 bytes, or nothing.
std::optional<std::string> ParseAuthAnswer(std::string_view text);

}  // namespace kestra::protocol
