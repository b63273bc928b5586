// Configuration words a virtual printer is told to hold instead of the
// defaults, written as a line engineer writes them: "1E=0340" (address and
// value in hex, "0x" allowed before either).
//
// They let a test or a line set up printers that differ, down to bits that
// no control of the dialogs shows. A file of them holds one such setting a
// line; blank lines and lines whose first character (after blanks) is '#'
// are skipped, and blanks around the text and the '=' do not count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace kestra::model {

struct WordSetting {
  int address = 0;  // 0x00 to 0x7F
  std::uint16_t value = 0;
};

// A configuration word's address: one or two hex digits, 00 to 7F.
Result<int> ParseWordAddress(std::string_view text);

// "ADDR=VALUE": VALUE one to four hex digits. The failure quotes the part
// at fault ("'80' is no word address (hex 00 to 7F)").
Result<WordSetting> ParseWordSetting(std::string_view text);

// Every setting of a words file, in its order. The failure names the file,
// and for a bad line its number ("words.txt, line 3: ...").
Result<std::vector<WordSetting>> ReadWordSettingsFile(const std::string& path);

}  // namespace kestra::model
