// The built `kestra` as a desktop or a script starts it, with no display:
// a command line it refuses and a log it cannot write end it with their exit
// statuses before Qt looks for a display, and Qt's own options reach Qt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "ui/app/run_kestra.h"

namespace kestra::app {
namespace {

using testing::RunKestra;

TEST(ProgramStart, ACommandLineItRefusesEndsWithStatusTwoAndItsReason) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const Case cases[] = {
      {{"--bogus"}, "kestra: unknown option '--bogus' (see --help)\n"},
      {{"--demo", "--demo-version"}, "kestra: missing value after '--demo-version' (see --help)\n"},
      {{"-platform", "offscreen", "printer.ini"},
       "kestra: unexpected argument 'printer.ini' (see --help)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    // Without a display a QApplication would abort the program instead.
    const test::ProgramRun run = RunKestra(c.arguments);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

TEST(ProgramStart, ALogItCannotWriteEndsWithStatusThreeAndTheReason) {
  const test::TempFolder folder;  // a folder, which no log can be written to
  const std::string path = folder.path().string();
  const test::ProgramRun run = RunKestra({"--service", "--log", path});
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_TRUE(run.err.starts_with("kestra: cannot write the log " + path + ": ")) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  EXPECT_EQ(run.out, "");
}

// QT_QPA_PLATFORM names a platform plugin that does not exist, so the window
// comes up only when -platform reaches QApplication; Qt then names the
// unknown -style it was handed (and goes on with its default style).
TEST(ProgramStart, QtsOwnOptionsReachQtAmongOurs) {
  const std::string styleWarning = "invalid style override 'kestra-test-absent-style'";
  const test::ProgramRun run =
      RunKestra({"--service", "-platform", "offscreen", "-style", "kestra-test-absent-style",
                 "-qwindowtitle", "--demo"},
                {"QT_QPA_PLATFORM=kestra-test-absent-platform"}, styleWarning);
  EXPECT_TRUE(run.stopped) << "status " << run.status << ": " << run.err;
  EXPECT_NE(run.err.find(styleWarning), std::string::npos) << run.err;
  // "--demo" was the window title: no demo printer started.
  EXPECT_EQ(run.err.find("demo printer"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace kestra::app
