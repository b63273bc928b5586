// kestra-cli ports: where a printer could be, and whether this user may
// reach it. Each entry gives the name to pass to --port, the kind of link
// and, when the user may not open it, why and what to do about it ("add
// yourself to the group dialout, then log in again").
//
// Serial devices are listed by their /dev names with their stable
// /dev/serial/by-id names beside them (those survive replugging, so they are
// the names to put in a script), then the COMn names that KESTRA_COMn maps;
// then the printer-class nodes, the API-mode USB printers that
// KESTRA_USB_IDS finds, and the parallel ports.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_command.h"

namespace kestra::cli {

struct PortEntry {
  std::string name;  // for --port
  std::string kind;  // "serial", "usb printer-class", "usb api", "parallel"
  std::string device;
  std::string alias;  // a stable name of the same device (/dev/serial/by-id/...)
  bool mayOpen = false;
  std::string reason;  // when not: why, and the fix
};

// The ports found under devFolder (normally /dev).
std::vector<PortEntry> FindPorts(const std::string& devFolder = "/dev");

int RunPorts(const GlobalOptions& options, const std::vector<std::string>& args);

}  // namespace kestra::cli
