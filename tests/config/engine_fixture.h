// A fresh dialog record and engine over memory of the test's own, so
// that no test sees the preserved words another test left.
#pragma once

#include "config/full_register_map.h"
#include "config/legacy_register_map.h"
#include "config/register_engine.h"

namespace kestra::config::test {

struct FullDialog {
  Settings settings = RegisterEngine::InitialSettings(FullRegisterMap());
  PreservedWords preserved;
  bool listed56000 = false;
  RegisterEngine engine{FullRegisterMap(), settings, preserved, listed56000};

  ControlState& operator[](std::string_view name) { return settings[name]; }
};

// The same for the legacy dialog's map.
struct LegacyDialog {
  Settings settings = RegisterEngine::InitialSettings(LegacyRegisterMap());
  PreservedWords preserved;
  bool noOptionalItem = false;
  RegisterEngine engine{LegacyRegisterMap(), settings, preserved, noOptionalItem};

  ControlState& operator[](std::string_view name) { return settings[name]; }
};

}  // namespace kestra::config::test
