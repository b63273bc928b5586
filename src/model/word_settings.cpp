/*
 * Parses "ADDR=VALUE" word settings, singly or from a file. ReadWordSettingsFile trims each line,
 * skips blank and '#' lines, and hands the rest to ParseWordSetting. That function splits at the
 * first '=' and checks the address through ParseWordAddress. Both parts go through Hex, which
 * drops one "0x" and caps the digit count before the hex codec parses them.
 */
#include "model/word_settings.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "codec/hex_digits.h"

namespace kestra::model {
namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  // An all-blank text yields an empty view here; without this check substr would be given npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Hex digits, "0x" allowed before them; at most maxDigits of them.
std::optional<std::uint64_t> Hex(std::string_view text, std::size_t maxDigits) {
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  // The cap counts digits after the prefix, so "0x7F" passes as an address while "123" fails at
  // two digits.
  if (text.size() > maxDigits) return std::nullopt;
  return codec::ParseHexNumber(text);
}

// text in single quotes, for the messages. Appended, not "'" + ...: GCC 12
// warns falsely (-Wrestrict) about a literal put before a temporary string
// when it optimises.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted.append(text).append("'");
  return quoted;
}

}  // namespace

Result<int> ParseWordAddress(std::string_view text) {
  const std::optional<std::uint64_t> address = Hex(text, 2);
  // Two digits reach FF, so this range check is what rejects 80 to FF; "80" fails here.
  if (!address || *address > 0x7F) {
    return Fail(Quoted(text) + " is no word address (hex 00 to 7F)");
  }
  return static_cast<int>(*address);
}

Result<WordSetting> ParseWordSetting(std::string_view text) {
  const std::size_t sign = text.find('=');
  if (sign == std::string_view::npos) return Fail(Quoted(text) + " is not ADDR=VALUE");
  const Result<int> address = ParseWordAddress(Trimmed(text.substr(0, sign)));
  if (!address) return Fail(address.error());
  const std::string_view valueText = Trimmed(text.substr(sign + 1));
  const std::optional<std::uint64_t> value = Hex(valueText, 4);
  if (!value) {
    return Fail(Quoted(valueText) + " is no word value (1 to 4 hex digits)");
  }
  // At most four hex digits fit 16 bits, so the cast loses nothing.
  return WordSetting{*address, static_cast<std::uint16_t>(*value)};
}

Result<std::vector<WordSetting>> ReadWordSettingsFile(const std::string& path) {
  std::ifstream file(path);
  if (!file) return Fail(path + ": " + std::strerror(errno));
  std::vector<WordSetting> settings;
  std::string line;
  // Every line read is counted, skipped ones too, so a failure names the file's own line number.
  for (int number = 1; std::getline(file, line); ++number) {
    const std::string_view text = Trimmed(line);
    if (text.empty() || text.starts_with('#')) continue;
    const Result<WordSetting> setting = ParseWordSetting(text);
    if (!setting) return Fail(path + ", line " + std::to_string(number) + ": " + setting.error());
    settings.push_back(*setting);
  }
  // bad() tells a read error apart from the normal end of file, which sets eof and fail but not
  // bad.
  if (file.bad()) return Fail(path + ": " + std::strerror(errno));
  return settings;
}

}  // namespace kestra::model
