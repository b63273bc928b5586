// INI files with the behaviour of the Windows private-profile functions the
// configuration files were always written with, so files move freely between
// this tool and the older one:
//  - "[name]" opens a section; "key=value" lines belong to it; anything else
//    (blank lines, comments) is kept but never read;
//  - sections and keys match without regard to ASCII letter case;
//  - a value read loses the blanks around it and one pair of enclosing double
//    quotes, and at most 2047 characters of it are used;
//  - writing replaces an entry in place, adds a new key at the end of its
//    section (after its last entry) and a new section at the end of the file;
//    nothing is ever removed;
//  - lines end in CR LF when written; bytes are kept as they are (GBK/ANSI).
// The file is read whole and written whole; a save is one entry at a time,
// as the private-profile functions did, so that a refused write leaves the
// entries before it on disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace kestra::config {

inline constexpr std::size_t kIniValueMaxChars = 2047;

class IniFile {
 public:
  IniFile() = default;
  // Parses text (lines may end in CR LF, LF or CR).
  explicit IniFile(std::string_view text);

  // The file at path; an absent file gives an empty IniFile. Fails, naming
  // the file and the reason, when the file exists but cannot be read.
  static Result<IniFile> Load(const std::string& path);

  // The value of an entry, or nothing when its section or key is absent.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // The value, or defaultValue when the entry is absent.
  std::string Get(std::string_view section, std::string_view key,
                  std::string_view defaultValue) const;

  void Set(std::string_view section, std::string_view key, std::string_view value);

  std::string Text() const;
  // Writes the whole file; fails, naming the file and the reason, when the
  // file system refuses.
  Result<void> Save(const std::string& path) const;

 private:
  std::vector<std::string> lines_;
};

// Writes one entry into the file at path, as WritePrivateProfileString does:
// read, change, write back. Fails when reading or writing does.
Result<void> WriteIniEntry(const std::string& path, std::string_view section, std::string_view key,
                           std::string_view value);

}  // namespace kestra::config
