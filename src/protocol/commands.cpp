#include "protocol/commands.h"

namespace kestra::protocol {

namespace {

std::string Stx(std::string_view rest) {
  std::string command(1, kStx);
  command.append(rest);
  return command;
}

}  // namespace

std::string FixedWidthField(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  field.insert(0, width - field.size(), '0');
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
