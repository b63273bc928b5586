#include "protocol/device_auth_settings.h"

#include <cstdlib>

#include "protocol/commands.h"

namespace kestra::protocol {

namespace {

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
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
  if (text.size() != 2 * kAnswerBytes) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexValue(text[i]);
    const int low = HexValue(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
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
