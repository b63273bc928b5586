#include "config/config_file.h"

namespace kestra::config {

SaveOutcome SaveConfigFile(const std::string&, RegisterEngine&) {
  return {};
}
LoadOutcome LoadConfigFile(const std::string&, RegisterEngine&) {
  return {};
}
std::string CompleteIniFileName(std::string name, int) {
  return name;
}

}  // namespace kestra::config
