/*
 * Parses the two authentication override texts and applies them over the defaults of
 * DeviceAuthSettings; LoadDeviceAuthSettings takes the texts from the environment. An unset or
 * ill-formed text leaves its default in place. Each value is judged on its own, so a valid
 * challenge is kept even when the answer text is rejected.
 */
#include "protocol/device_auth_settings.h"

#include <cstdlib>

#include "codec/hex_digits.h"
#include "protocol/commands.h"

namespace kestra::protocol {

namespace {

// Plain range checks, so only the 62 ASCII letters and digits pass, whatever the locale.
bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::optional<std::string> ParseAuthChallenge(std::string_view text) {
  if (text.size() != kChallengeChars) return std::nullopt;
  for (char c : text) {
    if (!IsAsciiAlnum(c)) return std::nullopt;
  }
  return std::string(text);
}

std::optional<std::string> ParseAuthAnswer(std::string_view text) {
  constexpr std::size_t kAnswerBytes = 8;
  // Only the length is checked here; whether each of the 16 characters is a hex digit is left to
  // codec::ParseHexBytes.
  if (text.size() != 2 * kAnswerBytes) return std::nullopt;
  return codec::ParseHexBytes(text);
}

DeviceAuthSettings DeviceAuthSettingsFrom(const char* challengeText, const char* answerText) {
  DeviceAuthSettings settings;
  if (challengeText != nullptr) {
    if (auto challenge = ParseAuthChallenge(challengeText)) settings.challenge = *challenge;
  }
  if (answerText != nullptr) {
    if (auto answer = ParseAuthAnswer(answerText)) settings.expectedAnswer = *answer;
  }
  return settings;
}

DeviceAuthSettings LoadDeviceAuthSettings() {
  return DeviceAuthSettingsFrom(std::getenv(kAuthChallengeVariable),
                                std::getenv(kAuthAnswerVariable));
}

}  // namespace kestra::protocol
