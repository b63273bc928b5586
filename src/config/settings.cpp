/*
 * Keeps each control's state in a map ordered by name with a transparent comparator, so
 * string_view lookups need no temporary string; indexing creates a missing entry, while Find never
 * does.
 */
#include "config/settings.h"

namespace kestra::config {

ControlState& Settings::operator[](std::string_view name) {
  auto found = controls_.find(name);
  if (found != controls_.end()) return found->second;
  return controls_.emplace(std::string(name), ControlState{}).first->second;
}

const ControlState* Settings::Find(std::string_view name) const {
  auto found = controls_.find(name);
  return found == controls_.end() ? nullptr : &found->second;
}

ControlState* Settings::Find(std::string_view name) {
  auto found = controls_.find(name);
  return found == controls_.end() ? nullptr : &found->second;
}

}  // namespace kestra::config
