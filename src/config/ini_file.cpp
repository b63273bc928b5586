#include "config/ini_file.h"

namespace kestra::config {

IniFile::IniFile(std::string_view) {}
std::optional<IniFile> IniFile::Load(const std::string&, std::string*) {
  return IniFile();
}
std::optional<std::string> IniFile::Find(std::string_view, std::string_view) const {
  return {};
}
std::string IniFile::Get(std::string_view, std::string_view, std::string_view d) const {
  return std::string(d);
}
void IniFile::Set(std::string_view, std::string_view, std::string_view) {}
std::string IniFile::Text() const {
  return {};
}
bool IniFile::Save(const std::string&, std::string*) const {
  return false;
}
bool WriteIniEntry(const std::string&, std::string_view, std::string_view, std::string_view,
                   std::string*) {
  return false;
}

}  // namespace kestra::config
