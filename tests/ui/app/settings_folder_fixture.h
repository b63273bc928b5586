// A test of settings files in a fresh folder of its own: names a file there
// and writes one as the user or a crash might have left it.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace kestra::app::testing {

class SettingsFolderTest : public ::testing::Test {
 protected:
  QString PathOf(const std::string& name) const {
    return QString::fromStdString((folder_.path() / name).string());
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(folder_.path() / name, std::ios::binary) << text;
  }

  test::TempFolder folder_;
};

}  // namespace kestra::app::testing
