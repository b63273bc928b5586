/*
 * Builds the copy in the constructor: it opens the temporary folder to 0755, copies the program in
 * under its own file name and opens the copy to 0755 as well. It then records either the copy's
 * path or a message saying why not.
 */
#include "support/reachable_copy.h"

#include <system_error>

namespace kestra::test {

namespace fs = std::filesystem;

ReachableCopy::ReachableCopy(const fs::path& program) {
  constexpr fs::perms kOpen = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec;
  if (folder_.path().empty()) {
    error_ = "no temporary folder for a copy of " + program.string();
    return;
  }
  const fs::path copy = folder_.path() / program.filename();
  std::error_code error;
  fs::permissions(folder_.path(), kOpen, error);
  // Each step runs only while no earlier one failed, so the message names the first failure.
  if (!error) fs::copy_file(program, copy, error);
  if (!error) fs::permissions(copy, kOpen, error);
  if (error) {
    error_ = "cannot copy " + program.string() + " to " + copy.string() + ": " + error.message();
    return;
  }
  path_ = copy.string();
}

}  // namespace kestra::test
