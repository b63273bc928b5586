/*
 * Checks the device-authentication settings in two parts. The defaults must already have the shape
 * that the challenge parser and AuthenticateCmd accept. DeviceAuthSettingsFrom takes a challenge
 * text and an answer text and keeps each one only if it is well formed; otherwise that one field
 * falls back to its default. The two fields are judged separately, so a bad answer text does not
 * cost a good challenge, and the reverse also holds. The answer arrives as hex text and is stored
 * as the raw bytes it spells.
 */
#include "protocol/device_auth_settings.h"

#include <gtest/gtest.h>

#include "protocol/commands.h"

namespace kestra::protocol {
namespace {

TEST(DeviceAuthSettings, DefaultsHaveTheWidthsTheCommandNeeds) {
  const DeviceAuthSettings defaults;
  // The default challenge must parse and must go out unchanged after "\x02#S", so AuthenticateCmd
  // neither pads nor refuses it.
  EXPECT_TRUE(ParseAuthChallenge(defaults.challenge).has_value());
  EXPECT_EQ(defaults.expectedAnswer.size(), 8u);
  EXPECT_EQ(AuthenticateCmd(defaults.challenge), "\x02#S" + defaults.challenge);
}

struct OverrideCase {
  const char* name;
  const char* challengeText;
  const char* answerText;
  bool challengeTaken;
  bool answerTaken;
};

class DeviceAuthOverrides : public testing::TestWithParam<OverrideCase> {};

TEST_P(DeviceAuthOverrides, TakeOnlyWellFormedValues) {
  const OverrideCase& c = GetParam();
  const DeviceAuthSettings defaults;
  const DeviceAuthSettings settings = DeviceAuthSettingsFrom(c.challengeText, c.answerText);
  EXPECT_EQ(settings.challenge,
            c.challengeTaken ? std::string(c.challengeText) : defaults.challenge);
  if (c.answerTaken) {
    // Two hex digits make one byte, and lower- and upper-case digits decode alike, so both
    // accepted answer texts give these same eight bytes.
    EXPECT_EQ(settings.expectedAnswer, std::string("\x01\x23\x45\x67\x89\xAB\xCD\xEF", 8));
  } else {
    EXPECT_EQ(settings.expectedAnswer, defaults.expectedAnswer);
  }
}

// Shown rules: only the 12-character challenge is taken, while 3 and 13 characters and one with a
// blank are refused. The answer must be 16 hex digits, so 15 digits or a 'G' are refused. Null or
// empty texts keep both defaults.
INSTANTIATE_TEST_SUITE_P(
    Environment, DeviceAuthOverrides,
    testing::Values(OverrideCase{"NoneSet", nullptr, nullptr, false, false},
                    OverrideCase{"BothSet", "abcDEF123456", "0123456789abcdef", true, true},
                    OverrideCase{"UpperCaseHex", nullptr, "0123456789ABCDEF", false, true},
                    OverrideCase{"ChallengeTooShort", "ABC", nullptr, false, false},
                    OverrideCase{"ChallengeTooLong", "ABCDEFGHIJKLM", nullptr, false, false},
                    OverrideCase{"ChallengeWithBlank", "ABCDEF 12345", nullptr, false, false},
                    OverrideCase{"AnswerOddLength", nullptr, "0123456789ABCDE", false, false},
                    OverrideCase{"AnswerNotHex", nullptr, "0123456789ABCDEG", false, false},
                    OverrideCase{"EmptyTexts", "", "", false, false}),
    [](const testing::TestParamInfo<OverrideCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestra::protocol
