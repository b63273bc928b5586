#include "protocol/commands.h"

#include <stdexcept>
#include <string>

namespace kestra::protocol {

namespace {

std::string Stx(std::string_view rest) {
  std::string command(1, kStx);
  command.append(rest);
  return command;
}

}  // namespace

std::string FixedWidthField(std::string_view text, std::size_t width) {
  // A longer value would lose its leading characters here and reach the
  // printer as another number ("00400" as 0040): the callers make every value
  // fit (the configuration update refuses what does not), so one that does
  // not is a fault in the program, never in what the user gave.
  if (text.size() > width) {
    throw std::logic_error("a " + std::to_string(text.size()) + "-character value for a " +
                           std::to_string(width) + "-character command field: \"" +
                           std::string(text) + "\"");
  }
  std::string field(width - text.size(), '0');
  field.append(text);
  return field;
}

std::string ResetCmd() {
  return std::string{kSoh, '#'};
}
std::string VersionCmd() {
  return Stx("v");
}
std::string SelfTestCmd() {
  return Stx("Z");
}
std::string FontListCmd() {
  return Stx("WF");
}
std::string GraphicsListCmd() {
  return Stx("WG");
}
std::string ClearFontsCmd() {
  return Stx("Q");
}

// The four fixed bytes are a pattern the boot loader looks for before it
// accepts a firmware image; the CR ends the command.
std::string UpgradeCmd() {
  return Stx("!\xAA\x55\xA5\x5A\r");
}

std::string RegisterReadCmd(std::string_view address) {
  return Stx("Ke") + FixedWidthField(address, kRegisterAddressChars);
}

std::string RegisterWriteCmd(std::string_view address, std::string_view value) {
  return Stx("KE") + FixedWidthField(address, kRegisterAddressChars) +
         FixedWidthField(value, kRegisterValueChars);
}

std::string CommandCheckPrefixCmd() {
  return Stx("j34000\r\n");
}
std::string CommandCheckCmd(int flag) {
  return Stx(flag == 1 ? "JX01" : "JX00");
}
std::string ConfigUpdateEndCmd() {
  return Stx("&05000100");
}

std::string AuthenticateCmd(std::string_view challenge) {
  return Stx("#S") + FixedWidthField(challenge, kChallengeChars);
}

std::string AmountQueryCmd() {
  return Stx("#Z");
}

std::string AmountClearCmd(int slot) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const unsigned byte = static_cast<unsigned>(slot) & 0xFFu;
  std::string command = Stx("#T00");
  command += kHex[byte >> 4];
  command += kHex[byte & 0x0Fu];
  command += "0000";
  return command;
}

std::string DeviceNumberReadCmd() {
  return Stx("#N");
}

std::string DeviceNumberWriteCmd(std::string_view number) {
  return Stx("#MNQZ") + FixedWidthField(number, kDeviceNumberChars);
}

std::string FirmwareQueryCmd() {
  return Stx("#V");
}

}  // namespace kestra::protocol
