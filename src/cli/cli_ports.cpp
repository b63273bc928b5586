/*
 * Lists the places a printer could be reached and whether the current user may open each, then
 * prints that list as text or JSON. FindPorts reads five sources in a fixed order: serial nodes
 * under devFolder (matched to serial/by-id links by resolved path), COMn names set by KESTRA_COMn
 * variables, usblp printer-class nodes, API-mode USB entries when KESTRA_USB_IDS is set, and two
 * parallel nodes. RunPorts only formats what FindPorts returns.
 */
#include "cli/cli_ports.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include <nlohmann/json.hpp>

#include "link/port_open.h"
#include "link/usb_calls.h"
#include "platform/device_access.h"
#include "platform/usblp_printer.h"

namespace kestra::cli {
namespace {

namespace fs = std::filesystem;

// The COM numbers the port dialog offers; KESTRA_COMn beyond them is still
// looked at, up to a generous limit.
constexpr int kComNumbersLooked = 32;

// mayOpen is true only when the device exists and may be opened, and the reason then stays empty.
// A missing device is reported ahead of a permission problem, and a known group is put in front of
// the fix text.
void FillAccess(PortEntry& entry) {
  const platform::DeviceAccess access = platform::CheckDeviceAccess(entry.device);
  entry.mayOpen = access.exists && access.mayOpen;
  if (!access.exists) {
    entry.reason = entry.device + " does not exist";
  } else if (!access.mayOpen) {
    entry.reason = access.fix.empty() ? "not allowed" : access.fix;
    if (!access.group.empty()) {
      entry.reason = entry.device + " belongs to the group " + access.group + ": " + entry.reason;
    }
  }
}

// device path -> its /dev/serial/by-id name.
std::map<std::string, std::string> StableSerialNames(const std::string& devFolder) {
  std::map<std::string, std::string> names;
  std::error_code error;
  // With an error code given, a missing by-id folder yields an empty loop rather than an
  // exception, so the map is just empty.
  for (const auto& link : fs::directory_iterator(devFolder + "/serial/by-id", error)) {
    const fs::path target = fs::canonical(link.path(), error);
    // Keys are the links' resolved targets; a link that cannot be resolved is skipped.
    if (!error) names[target.string()] = link.path().string();
  }
  return names;
}

}  // namespace

std::vector<PortEntry> FindPorts(const std::string& devFolder) {
  std::vector<PortEntry> entries;
  const std::map<std::string, std::string> stable = StableSerialNames(devFolder);
  for (const std::string& device : link::ListSerialDevices(devFolder)) {
    PortEntry entry{device, "serial", device, {}, false, {}};
    std::error_code error;
    const std::string real = fs::canonical(device, error).string();
    // The map is keyed by resolved paths, so the device is looked up by its resolved path, or by
    // its listed name when it cannot be resolved.
    if (const auto found = stable.find(error ? device : real); found != stable.end()) {
      entry.alias = found->second;
    }
    FillAccess(entry);
    entries.push_back(entry);
  }
  // KESTRA_COM1 to KESTRA_COM32 are read; unset or empty ones are skipped, and entries are not
  // merged with the serial list above.
  for (int number = 1; number <= kComNumbersLooked; ++number) {
    const std::string variable = "KESTRA_COM" + std::to_string(number);
    const char* device = std::getenv(variable.c_str());
    if (device == nullptr || *device == '\0') continue;
    PortEntry entry{"COM" + std::to_string(number), "serial (" + variable + ")", device, {}, false,
                    {}};
    FillAccess(entry);
    entries.push_back(entry);
  }
  int printer = 0;
  for (const std::string& node : platform::UsblpNodes(platform::UsblpFolder())) {
    PortEntry entry{std::to_string(++printer), "usb printer-class", node, {}, false, {}};
    FillAccess(entry);
    entries.push_back(entry);
  }
  if (const char* ids = std::getenv("KESTRA_USB_IDS"); ids != nullptr && *ids != '\0') {
    // Listing opens each device and closes it again at once: a link of its
    // own, which is never marked open.
    link::Link lister;
    for (const std::string& name : link::ListApiModeEntries(lister)) {
      // These entries skip FillAccess: they are marked openable and carry the variable's name
      // where a device path would be.
      entries.push_back({name, "usb api", "KESTRA_USB_IDS", {}, true, {}});
    }
  }
  // Only parport0 and parport1 are tried, shown as LPT1 and LPT2; a missing node is left out
  // rather than listed as unavailable.
  for (int port = 0; port < 2; ++port) {
    const std::string device = devFolder + "/parport" + std::to_string(port);
    std::error_code error;
    if (!fs::exists(device, error)) continue;
    PortEntry entry{"LPT" + std::to_string(port + 1), "parallel", device, {}, false, {}};
    FillAccess(entry);
    entries.push_back(entry);
  }
  return entries;
}

int RunPorts(const GlobalOptions& options, const std::vector<std::string>& args) {
  if (!args.empty()) {
    PrintError("ports takes no arguments (see --help)");
    return kExitUsage;
  }
  const std::vector<PortEntry> entries = FindPorts();
  if (options.json) {
    nlohmann::json list = nlohmann::json::array();
    for (const PortEntry& entry : entries) {
      list.push_back({{"port", entry.name},
                      {"kind", entry.kind},
                      {"device", entry.device},
                      {"stableName", entry.alias},
                      {"mayOpen", entry.mayOpen},
                      {"reason", entry.reason}});
    }
    const nlohmann::json document = {{"command", "ports"}, {"status", 0}, {"ports", list}};
    std::printf("%s\n", document.dump(2).c_str());
    return kExitSuccess;
  }
  if (entries.empty()) {
    PrintError("no serial, printer-class USB or parallel port was found");
    return kExitSuccess;
  }
  for (const PortEntry& entry : entries) {
    std::string line = entry.name + "  " + entry.kind;
    // For a serial node the name is the device path, so the device column is left out instead of
    // repeating it.
    if (entry.device != entry.name) line += "  " + entry.device;
    if (!entry.alias.empty()) line += "  (" + entry.alias + ")";
    line += entry.mayOpen ? "  ok" : "  cannot open: " + entry.reason;
    std::printf("%s\n", line.c_str());
  }
  return kExitSuccess;
}

}  // namespace kestra::cli
