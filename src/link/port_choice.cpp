/*
 * Turns the port dialog's text and list positions into the names, line settings and port base the
 * link opens with, as pure functions with no state. A typed serial name is first normalized, then
 * checked; the opened path is shown without its namespace prefix. List positions are looked up in
 * small tables that reorder the dialog's lists into the open's codes, and a position outside a
 * table falls back to a default.
 */
#include "link/port_choice.h"

#include <algorithm>
#include <array>

#include "link/parallel_channel.h"

namespace kestra::link {
namespace {

constexpr char kDevicePrefix[] = "/dev/";
constexpr char kNamespacePrefix[] = "\\\\.\\";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

template <typename T, std::size_t N>
T AtOr(const std::array<T, N>& table, int position, T fallback) {
  // A position outside the table gives the fallback; for example, baud position 8 or -1 gives rate
  // 0.
  if (position < 0 || static_cast<std::size_t>(position) >= N) return fallback;
  return table[static_cast<std::size_t>(position)];
}

}  // namespace

bool IsDevicePathName(const std::string& name) {
  // The same prefix test decides both normalizing and validating, so a /dev/ path is never
  // upper-cased and skips the COM rule.
  return name.starts_with(kDevicePrefix);
}

std::string NormalizePortName(const std::string& typed) {
  if (IsDevicePathName(typed)) return typed;
  std::string upper = typed;
  // Only ASCII a to z are changed, so "com3" becomes "COM3" and other bytes pass through.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  });
  return upper;
}

bool IsValidPortName(const std::string& name) {
  // The path must have something after "/dev/"; sizeof counts the terminating zero, hence the
  // minus one.
  if (IsDevicePathName(name)) return name.size() > sizeof(kDevicePrefix) - 1;
  if (name.size() < 4 || !name.starts_with("COM")) return false;
  // "COM10" passes: '1' here, then only digits. "COM0" and "COM" (too short) fail.
  if (name[3] < '1' || name[3] > '9') return false;
  return std::all_of(name.begin() + 4, name.end(), IsDigit);
}

std::string SerialDisplayName(const std::string& path) {
  // The prefix is four characters, so "\\.\COM12" is shown as "COM12".
  if (path.starts_with(kNamespacePrefix)) return path.substr(sizeof(kNamespacePrefix) - 1);
  return path;
}

SerialOpenValues OpenValuesFor(const SerialListPositions& positions) {
  static constexpr std::array<std::uint8_t, 2> kDataBits = {7, 8};
  static constexpr std::array<std::int32_t, 2> kStopBits = {1, 2};
  // The list reads odd, even, none; the open takes none 0, odd 1, even 2.
  static constexpr std::array<std::uint8_t, 3> kParities = {1, 2, 0};
  // The list reads hardware, software.
  static constexpr std::array<std::int32_t, 2> kFlows = {1, 0};

  SerialOpenValues settings;
  settings.baud = AtOr(kBaudRates, positions.baud, 0);
  settings.dataBits = AtOr(kDataBits, positions.dataBits, std::uint8_t{8});
  settings.stopBits = AtOr(kStopBits, positions.stopBits, 1);
  settings.parity = AtOr(kParities, positions.parity, std::uint8_t{0});
  settings.flow = AtOr(kFlows, positions.flow, 1);
  return settings;
}

ParallelChoice ParallelChoiceFor(const std::string& lptText) {
  // The match is exact, so any other text, "lpt1" included, picks the second port.
  if (lptText == "LPT1") return {"LPT1", kLpt1Base};
  return {"Lpt2", kLpt2Base};
}

}  // namespace kestra::link
