#include "config/register_engine.h"

namespace kestra::config {

PreservedWords& FullConfigWords() {
  static PreservedWords words;
  return words;
}

bool& BaudList56000() {
  static bool listed = false;
  return listed;
}

RegisterEngine::RegisterEngine(const RegisterMap& map, Settings& settings,
                               PreservedWords& preserved, bool& optionalItemListed)
    : map_(map),
      settings_(settings),
      preserved_(preserved),
      optionalItemListed_(optionalItemListed) {}

Settings RegisterEngine::InitialSettings(const RegisterMap&) {
  return {};
}
void RegisterEngine::DecodeWord(int, std::string_view) {}
std::optional<std::string> RegisterEngine::BuildWord(int) {
  return std::nullopt;
}
void RegisterEngine::FillEmptyMarker(int) {}
std::vector<ValueProblem> RegisterEngine::CheckBeforeUpdate() const {
  return {};
}
bool RegisterEngine::DeviceWordListsOptionalItem(std::string_view) const {
  return false;
}
void RegisterEngine::SetOptionalItemListed(bool) {}
void RegisterEngine::SetExtendedGroupEnabled(bool) {}
void RegisterEngine::DecodeCodeFromFile(int, std::string_view, std::string_view) {}
void RegisterEngine::DecodeBaudFromFile(std::string_view, std::string_view) {}
std::optional<std::string> RegisterEngine::BaudFileCode() const {
  return std::nullopt;
}
void RegisterEngine::LoadCounterText(std::string_view, std::string_view, std::string_view) {}
void RegisterEngine::DecodeWordFromFile(int, std::string_view, std::string_view) {}
std::vector<ValueProblem> RegisterEngine::TakeProblems() {
  return std::move(problems_);
}

std::string AddressText(int) {
  return {};
}

}  // namespace kestra::config
