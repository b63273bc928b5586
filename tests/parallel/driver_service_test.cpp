// The port-I/O driver service steps of OpenParallel and CloseParallel,
// against the in-memory service manager.

#include <gmock/gmock.h>

#include <filesystem>

#include "parallel_fixture.h"
#include "support/own_link.h"

namespace kestra::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// The service name keys the fake's service table and appears in every logged call, as in "Stop
// DLPortIO".
constexpr const char* kDriver = "DLPortIO";

class DriverServiceTest : public ParallelTest {
 protected:
  // Indexing the table adds an entry, so a test that sets anything through Driver() starts with
  // the driver installed. DriverInstalled() only counts and adds nothing, which is why the checks
  // below call it before Driver().
  FakeService& Driver() { return fakes.services.services[kDriver]; }
  bool DriverInstalled() { return fakes.services.services.count(kDriver) != 0; }
  // What the port dialog does to open a parallel link.
  void DialogOpensParallel(std::uint16_t base) {
    // Two open-and-close pairs in a row, each on the same base address.
    link::OpenParallel(PrinterLink(), base);
    link::CloseParallel(PrinterLink());
    link::OpenParallel(PrinterLink(), base);
    link::CloseParallel(PrinterLink());
  }
};

TEST_F(DriverServiceTest, OutsideTheNtFamilyOnlyTheBaseAddressChanges) {
  // With this flag off, opening and closing reach no service call at all.
  fakes.services.windowsNT = false;

  EXPECT_TRUE(link::OpenParallel(PrinterLink(), link::kLpt2Base));
  EXPECT_EQ(LinkState().LptBase, link::kLpt2Base);
  EXPECT_TRUE(link::CloseParallel(PrinterLink()));
  EXPECT_FALSE(PrinterLink().Parallel().IsWindowsNT);
  EXPECT_THAT(fakes.services.Calls(), IsEmpty());
}

TEST_F(DriverServiceTest, CloseBeforeAnyOpenDoesNothing) {
  // A running driver alone is not enough: with no open before it, close makes no call.
  Driver().status = link::ServiceStatus::kRunning;
  EXPECT_TRUE(link::CloseParallel(PrinterLink()));
  EXPECT_THAT(fakes.services.Calls(), IsEmpty());
}

TEST_F(DriverServiceTest, OpenInstallsAndStartsAMissingDriverAndCloseTakesItAwayAgain) {
  // Open reports success, and the call log shows the whole install path: connect, existence check,
  // create, status query, start.
  EXPECT_TRUE(link::OpenParallel(PrinterLink(), link::kLpt1Base));
  // The leading stop and delete find no manager connection yet and fail.
  EXPECT_THAT(fakes.services.Calls(),
              ElementsAre("Stop DLPortIO", "OpenManager 0x17", "Exists DLPortIO", "Create DLPortIO",
                          "Query DLPortIO", "Start DLPortIO"));
  ASSERT_TRUE(DriverInstalled());
  EXPECT_EQ(Driver().status, link::ServiceStatus::kRunning);
  EXPECT_EQ(Driver().displayName, "DriverLINX Port I/O Driver");
  // The driver file is looked for in the current working directory, not beside the test binary.
  EXPECT_EQ(std::filesystem::path(Driver().binaryPath),
            std::filesystem::current_path() / "DLPortIO.SYS");
  EXPECT_TRUE(fakes.services.ManagerOpen());

  // Clearing the log leaves only the close's own calls to compare.
  fakes.services.ClearCalls();
  EXPECT_TRUE(link::CloseParallel(PrinterLink()));
  EXPECT_THAT(fakes.services.Calls(),
              ElementsAre("Stop DLPortIO", "Delete DLPortIO", "CloseManager"));
  EXPECT_FALSE(DriverInstalled());
  EXPECT_FALSE(fakes.services.ManagerOpen());
}

TEST_F(DriverServiceTest, TheDialogsOpenSequenceLeavesNoDriverBehind) {
  // Whatever the first open installs, each close removes again, so the second open installs afresh
  // and the second close leaves nothing.
  DialogOpensParallel(link::kLpt1Base);
  EXPECT_FALSE(DriverInstalled());
  EXPECT_FALSE(fakes.services.ManagerOpen());
}

TEST_F(DriverServiceTest, ADriverAlreadyRunningIsNeverStoppedOrRemoved) {
  // The driver counts as already running because it was put in running before any open.
  Driver().status = link::ServiceStatus::kRunning;

  DialogOpensParallel(link::kLpt1Base);
  DialogOpensParallel(link::kLpt2Base);
  link::CloseParallel(PrinterLink());

  EXPECT_TRUE(PrinterLink().Parallel().DriverRunning);
  EXPECT_THAT(fakes.services.Calls(), Not(Contains("Delete DLPortIO")));
  // Only the stop before the first connection reaches the manager, and that
  // one fails for want of a connection.
  const auto calls = fakes.services.Calls();
  // Three dialog sequences and a final close each open and close, yet only one stop appears in the
  // log.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Stop DLPortIO"), 1);
  ASSERT_TRUE(DriverInstalled());
  EXPECT_EQ(Driver().status, link::ServiceStatus::kRunning);
}

TEST_F(DriverServiceTest, WithoutTheCreateRightTheManagerConnectsWithReducedRights) {
  fakes.services.createRightRefused = true;

  // An installed, stopped driver can then be started...
  Driver().status = link::ServiceStatus::kStopped;
  link::OpenParallel(PrinterLink(), link::kLpt1Base);
  EXPECT_THAT(fakes.services.Calls(), Contains("OpenManager 0x15"));
  EXPECT_EQ(fakes.services.ManagerRights(), 0x15u);
  EXPECT_EQ(Driver().status, link::ServiceStatus::kRunning);
  link::CloseParallel(PrinterLink());

  // ...but a missing one cannot be installed: the connection is dropped and
  // nothing is started.
  ASSERT_FALSE(DriverInstalled());
  // The close above deleted the driver this open started, so it is missing now.
  fakes.services.ClearCalls();
  link::OpenParallel(PrinterLink(), link::kLpt1Base);
  EXPECT_THAT(fakes.services.Calls(),
              ElementsAre("Stop DLPortIO", "OpenManager 0x17", "OpenManager 0x15",
                          "Exists DLPortIO", "Create DLPortIO", "CloseManager"));
  EXPECT_FALSE(fakes.services.ManagerOpen());
}

TEST_F(DriverServiceTest, StepOutcomes) {
  struct Case {
    const char* what;
    void (*arrange)(FakeServiceControl&);
    std::vector<std::string> openCalls;  // after the leading failed stop
    bool installedAfter;
    bool managerOpenAfter;
  };
  // Each case sets one failure or state on a fresh set of fakes.
  const Case cases[] = {
      {"manager unavailable",
       [](FakeServiceControl& s) { s.managerUnavailable = true; },
       {"OpenManager 0x17"},
       false,
       false},
      {"install fails",
       [](FakeServiceControl& s) { s.createFails = true; },
       {"OpenManager 0x17", "Exists DLPortIO", "Create DLPortIO", "CloseManager"},
       false,
       false},
      {"start fails: the driver we installed is removed again",
       [](FakeServiceControl& s) { s.services[kDriver].startFails = true; },
       {"OpenManager 0x17", "Exists DLPortIO", "Query DLPortIO", "Start DLPortIO",
        "Delete DLPortIO", "CloseManager"},
       false,
       false},
      {"status cannot be queried",
       [](FakeServiceControl& s) { s.services[kDriver].queryFails = true; },
       {"OpenManager 0x17", "Exists DLPortIO", "Query DLPortIO", "Delete DLPortIO", "CloseManager"},
       false,
       false},
      {"start pending counts as started",
       [](FakeServiceControl& s) { s.services[kDriver].status = link::ServiceStatus::kPending; },
       {"OpenManager 0x17", "Exists DLPortIO", "Query DLPortIO"},
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Local fakes keep a case's service state and call log from leaking into the next case.
    FakeLinkBackends local;
    UseFakes(local);
    c.arrange(local.services);

    // Open returns true in every case, even when the manager is unreachable or no driver ends up
    // running.
    EXPECT_TRUE(link::OpenParallel(PrinterLink(), link::kLpt1Base));
    // Every expected log begins with the leading stop, which fails for want of a connection.
    std::vector<std::string> expected{"Stop DLPortIO"};
    expected.insert(expected.end(), c.openCalls.begin(), c.openCalls.end());
    EXPECT_EQ(local.services.Calls(), expected);
    EXPECT_EQ(local.services.services.count(kDriver) != 0, c.installedAfter);
    EXPECT_EQ(local.services.ManagerOpen(), c.managerOpenAfter);
    // Puts the fixture's fakes back so later cases and teardown use them.
    UseFakes(fakes);
  }
}

TEST_F(DriverServiceTest, AConnectionKeptByAFailedCloseIsReleasedBeforeTheNextConnect) {
  link::OpenParallel(PrinterLink(), link::kLpt1Base);
  Driver().stopFails = true;
  // The failed stop keeps the manager connection open instead of closing it.
  link::CloseParallel(PrinterLink());  // the stop fails, so the connection stays
  ASSERT_TRUE(fakes.services.ManagerOpen());

  fakes.services.ClearCalls();
  link::OpenParallel(PrinterLink(), link::kLpt1Base);
  const auto calls = fakes.services.Calls();
  const auto connect = std::find(calls.begin(), calls.end(), "OpenManager 0x17");
  ASSERT_NE(connect, calls.end());
  // Searching only the calls before the connect shows the stale connection is closed first.
  EXPECT_NE(std::find(calls.begin(), connect, "CloseManager"), connect);
}

}  // namespace
}  // namespace kestra::test
