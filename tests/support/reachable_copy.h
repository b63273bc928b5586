// A copy of a built program in a fresh folder that every user may enter
// (mode 0755), removed with it: for a test that starts the program as
// another user, since the build tree itself may lie in a folder closed to
// others (a clone in root's home, or in a mktemp -d folder).
#pragma once

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace kestra::test {

class ReachableCopy {
 public:
  explicit ReachableCopy(const std::filesystem::path& program);

  // Empty when the copy failed; error() says why.
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  TempFolder folder_;
  std::string path_;
  std::string error_;
};

}  // namespace kestra::test
