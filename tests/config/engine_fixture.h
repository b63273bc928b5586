// A fresh dialog record and engine over memory of the test's own, so
// that no test sees the preserved words another test left.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "config/config_file.h"
#include "config/full_register_map.h"
#include "config/legacy_register_map.h"
#include "config/register_engine.h"
#include "support/temp_folder.h"

namespace kestra::config::test {

struct FullDialog {
  Settings settings = RegisterEngine::InitialSettings(FullRegisterMap());
  PreservedWords preserved;
  RegisterEngine engine{FullRegisterMap(), settings, preserved};

  ControlState& operator[](std::string_view name) { return settings[name]; }
};

// The same for the legacy dialog's map.
struct LegacyDialog {
  Settings settings = RegisterEngine::InitialSettings(LegacyRegisterMap());
  PreservedWords preserved;
  RegisterEngine engine{LegacyRegisterMap(), settings, preserved};

  ControlState& operator[](std::string_view name) { return settings[name]; }
};

// Replies decoded in order; then one control's index or tick is checked and
// one word built.
struct WordCase {
  const char* name;
  std::vector<std::pair<int, std::string>> replies;
  std::string control;
  std::optional<int> index;
  std::optional<bool> checked;
  int buildAddress;
  std::optional<std::string> built;
};

// A dialog's settings saved to and loaded from files in a folder of the
// test's own.
template <typename Dialog>
class FileTest : public testing::Test {
 protected:
  std::string Write(const std::string& text, const char* name = "in.ini") {
    const std::string path = (folder.path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The entries whose value could not be used.
  std::vector<ValueProblem> Load(const std::string& text) {
    const kestra::Result<std::vector<ValueProblem>> unreadable =
        LoadConfigFile(Write(text), dialog.engine);
    EXPECT_TRUE(unreadable.has_value()) << unreadable.error();
    return unreadable.value_or(std::vector<ValueProblem>{});
  }
  std::string Saved() {
    const std::string path = (folder.path() / "out.ini").string();
    const kestra::Result<void> saved = SaveConfigFile(path, dialog.engine);
    EXPECT_TRUE(saved.has_value()) << saved.error();
    return Read(path);
  }

  kestra::test::TempFolder folder;
  Dialog dialog;
};

template <typename Dialog>
void ExpectWordRoundTrip(const WordCase& c) {
  Dialog dialog;
  for (const auto& [address, reply] : c.replies) dialog.engine.DecodeWord(address, reply);
  if (c.index) {
    EXPECT_EQ(dialog[c.control].index, *c.index);
  }
  if (c.checked) {
    EXPECT_EQ(dialog[c.control].checked, *c.checked);
  }
  EXPECT_EQ(dialog.engine.BuildWord(c.buildAddress), c.built);
  EXPECT_TRUE(dialog.engine.TakeProblems().empty());
}

}  // namespace kestra::config::test
