#include "config/ini_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace kestra::config {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The section a line opens, if it is a section line.
std::optional<std::string_view> SectionName(std::string_view line) {
  // Most lines are entries: one look at their first character tells.
  if (line.empty() || (line.front() != '[' && kBlanks.find(line.front()) == kBlanks.npos)) {
    return std::nullopt;
  }
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
  const auto close = trimmed.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(trimmed.substr(1, close - 1));
}

struct Entry {
  std::string_view key;
  std::string_view value;
};

std::optional<Entry> EntryOf(std::string_view line) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Entry{Trim(line.substr(0, equals)), line.substr(equals + 1)};
}

std::string Reason(int error) {
  return std::strerror(error);
}

// Moves the complete new file over the old one. The C library's rename
// refuses to replace a file on Windows ("File exists"); the filesystem
// library replaces it there as rename does on POSIX.
bool MoveOver(const std::string& from, const std::string& to) {
  std::error_code error;
  std::filesystem::rename(from, to, error);
  if (error) errno = error.default_error_condition().value();
  return !error;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenFile(const std::string& path, const char* mode) {
  return File(std::fopen(path.c_str(), mode));
}

// Writes everything and closes the file; false (errno set) when any step fails.
bool WriteAndClose(File file, std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
  if (std::fflush(file.get()) != 0) return false;
  return std::fclose(file.release()) == 0;
}

}  // namespace

IniFile::IniFile(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines_.emplace_back(text.substr(start));
      break;
    }
    lines_.emplace_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}

Result<IniFile> IniFile::Load(const std::string& path) {
  const File file = OpenFile(path, "rb");
  if (!file) {
    if (errno == ENOENT) return IniFile();
    return Fail(path + ": " + Reason(errno));
  }
  std::string text;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, got);
  if (std::ferror(file.get())) return Fail(path + ": " + Reason(errno));
  return IniFile(text);
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  // Only the first section of the name counts, as for writing.
  bool inSection = false;
  bool seen = false;
  for (const std::string& line : lines_) {
    if (const auto name = SectionName(line)) {
      if (seen) break;
      inSection = seen = SameName(*name, section);
      continue;
    }
    if (!inSection) continue;
    const auto entry = EntryOf(line);
    if (!entry || !SameName(entry->key, key)) continue;
    std::string_view value = Trim(entry->value);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, kIniValueMaxChars));
  }
  return std::nullopt;
}

std::string IniFile::Get(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const {
  if (auto value = Find(section, key)) return *value;
  return std::string(defaultValue.substr(0, kIniValueMaxChars));
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string line = std::string(key) + "=" + std::string(value);
  std::optional<std::size_t> sectionAt;
  std::size_t lastContent = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (const auto name = SectionName(lines_[i])) {
      if (sectionAt) break;  // the section ended
      if (SameName(*name, section)) {
        sectionAt = i;
        lastContent = i;
      }
      continue;
    }
    if (!sectionAt) continue;
    if (const auto entry = EntryOf(lines_[i]); entry && SameName(entry->key, key)) {
      lines_[i] = std::move(line);
      return;
    }
    if (!Trim(lines_[i]).empty()) lastContent = i;
  }
  if (sectionAt) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastContent + 1), std::move(line));
    return;
  }
  // Appended, not "[" + ...: see EntryWhere in config_file.cpp.
  std::string header = "[";
  header.append(section).append("]");
  lines_.push_back(std::move(header));
  lines_.push_back(std::move(line));
}

std::string IniFile::Text() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

Result<void> IniFile::Save(const std::string& path) const {
  // The new text goes to a file of its own beside the old one and replaces it
  // only when it is complete, so a full disk never leaves half a file. Where
  // the folder takes no new file (but the file itself may be written), the
  // file is rewritten in place.
  const std::string text = Text();
  const std::string temporary = path + ".kestra-new";
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  // Replacing the file must not get round its being read-only.
  if (exists && ::access(path.c_str(), W_OK) != 0) return Fail(path + ": " + Reason(errno));
  if (File file = OpenFile(temporary, "wb")) {
    if (exists) ::chmod(temporary.c_str(), existing.st_mode & 07777);
    if (WriteAndClose(std::move(file), text) && MoveOver(temporary, path)) {
      return {};
    }
    const int reason = errno;
    ::unlink(temporary.c_str());
    return Fail(path + ": " + Reason(reason));
  }
  File file = OpenFile(path, "wb");
  if (!file || !WriteAndClose(std::move(file), text)) return Fail(path + ": " + Reason(errno));
  return {};
}

Result<void> WriteIniEntry(const std::string& path, std::string_view section, std::string_view key,
                           std::string_view value) {
  Result<IniFile> file = IniFile::Load(path);
  if (!file) return Fail(file.error());
  file->Set(section, key, value);
  return file->Save(path);
}

}  // namespace kestra::config
