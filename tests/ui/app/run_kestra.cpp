#include "ui/app/run_kestra.h"

#include <string_view>

#include "support/temp_folder.h"

namespace kestra::app::testing {
namespace {

// What the test's own environment may hold that changes how the program
// starts: a display to open, a platform plugin, the tester's settings and
// printers.
bool LeftOut(std::string_view entry) {
  for (std::string_view name :
       {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "XDG_CONFIG_HOME=", "KESTRA_"}) {
    if (entry.starts_with(name)) return true;
  }
  return false;
}

}  // namespace

test::ProgramRun RunKestra(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment,
                           const std::string& stopOnceErrorHolds) {
  const test::TempFolder settings;
  std::vector<std::string> argv = {KESTRA_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> entries(environment);
  entries.push_back("XDG_CONFIG_HOME=" + settings.path().string());
  for (const std::string& entry : test::OwnEnvironment()) {
    if (!LeftOut(entry)) entries.push_back(entry);
  }
  return test::RunProgram(argv, entries, stopOnceErrorHolds);
}

}  // namespace kestra::app::testing
