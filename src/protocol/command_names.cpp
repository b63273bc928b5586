/*
 * Turns the bytes of one write into the catalogue's name for the protocol log, by rebuilding
 * candidate commands with the builders of commands.h and comparing them with the bytes. Fixed
 * commands are matched whole against a table of builders. Register reads and writes are recognized
 * by their three-byte head and exact length, and are named with their address and value. The three
 * other parameter commands are matched by head and total length only. Anything else gets an empty
 * name.
 */
#include "protocol/command_names.h"

#include <array>

#include "protocol/commands.h"

namespace kestra::protocol {
namespace {

struct FixedCommand {
  const char* name;
  std::string (*build)();
};

// CommandCheckCmd takes a flag, so each setting gets a no-argument wrapper that fits the table's
// builder pointer.
std::string CommandCheckOn() {
  return CommandCheckCmd(1);
}
std::string CommandCheckOff() {
  return CommandCheckCmd(0);
}

constexpr std::array<FixedCommand, 15> kFixedCommands = {{
    {"LinkTestCmd", &LinkTestCmd},
    {"ResetCmd", &ResetCmd},
    {"VersionCmd", &VersionCmd},
    {"SelfTestCmd", &SelfTestCmd},
    {"FontListCmd", &FontListCmd},
    {"GraphicsListCmd", &GraphicsListCmd},
    {"ClearFontsCmd", &ClearFontsCmd},
    {"UpgradeCmd", &UpgradeCmd},
    {"CommandCheckPrefixCmd", &CommandCheckPrefixCmd},
    {"CommandCheckCmd 1", &CommandCheckOn},
    {"CommandCheckCmd 0", &CommandCheckOff},
    {"ConfigUpdateEndCmd", &ConfigUpdateEndCmd},
    {"AmountQueryCmd", &AmountQueryCmd},
    {"DeviceNumberReadCmd", &DeviceNumberReadCmd},
    {"FirmwareQueryCmd", &FirmwareQueryCmd},
}};

// Commands with parameters: a fixed head, then fields of a fixed total width.
struct ParameterCommand {
  const char* name;
  std::string_view head;
  std::size_t fieldChars;
};

}  // namespace

std::string CommandName(std::string_view bytes) {
  // Most writes of a long transfer are single bytes of data: they are told
  // apart at once, so that naming costs a download nothing.
  if (bytes.size() < 2 || (bytes.front() != kStx && bytes.front() != kSoh)) return {};
  for (const FixedCommand& command : kFixedCommands) {
    // Each builder runs again for every comparison; a write matches only when it equals the whole
    // command byte for byte.
    if (bytes == command.build()) return command.name;
  }
  // With empty fields FixedWidthField pads "" to all '0', so the first three bytes are the head
  // alone.
  const std::string readHead = RegisterReadCmd("").substr(0, 3);    // STX K e
  const std::string writeHead = RegisterWriteCmd("", "").substr(0, 3);  // STX K E
  // A five-byte write STX 'K' 'e' '1' 'E' has the read head and two address characters, and is
  // named "RegisterReadCmd 0x1E".
  if (bytes.size() == readHead.size() + kRegisterAddressChars && bytes.starts_with(readHead)) {
    return "RegisterReadCmd 0x" + std::string(bytes.substr(readHead.size()));
  }
  if (bytes.size() == writeHead.size() + kRegisterAddressChars + kRegisterValueChars &&
      bytes.starts_with(writeHead)) {
    return "RegisterWriteCmd 0x" +
           std::string(bytes.substr(writeHead.size(), kRegisterAddressChars)) + "=" +
           std::string(bytes.substr(writeHead.size() + kRegisterAddressChars));
  }
  const std::array<ParameterCommand, 3> parameterCommands = {{
      {"AuthenticateCmd", "\x02#S", kChallengeChars},
      {"DeviceNumberWriteCmd", "\x02#MNQZ", kDeviceNumberChars},
      {"AmountClearCmd", "\x02#T", AmountClearCmd(0).size() - 3},
  }};
  for (const ParameterCommand& command : parameterCommands) {
    if (bytes.size() == command.head.size() + command.fieldChars &&
        bytes.starts_with(command.head)) {
      // Only the name is given; the field value, such as a challenge or a device number, is left
      // out.
      return command.name;
    }
  }
  return {};
}

}  // namespace kestra::protocol
