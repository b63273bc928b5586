// What the user is told about a device node they may not open. The nodes are
// plain files with the modes and groups of real ones (permissions are checked
// before anything looks at the kind of file), looked at by a child process
// with the rights of an ordinary user, since root may open anything.
#include "platform/device_access.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "link/access_refusal.h"
#include "link/serial_device.h"
#include "platform/posix_serial.h"
#include "platform/usblp_printer.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace kestra::platform {
namespace {

namespace fs = std::filesystem;

constexpr char kFixForGroup[] = ", then log in again";

class DeviceAccessTest : public ::testing::Test {
 protected:
  DeviceAccessTest() {
    // The child looks into the folder as another user.
    fs::permissions(folder_.path(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
  }

  // A node with these modes, owned by group when it is not empty (root only).
  std::string MakeNode(const std::string& name, mode_t mode, const std::string& group = "") {
    const std::string path = (folder_.path() / name).string();
    std::ofstream(path).put('\n');
    if (!group.empty()) {
      const struct group* entry = ::getgrnam(group.c_str());
      if (entry == nullptr || ::chown(path.c_str(), 0, entry->gr_gid) != 0) return {};
    }
    ::chmod(path.c_str(), mode);
    return path;
  }

  // Runs work as "nobody", who needs to enter the folder of the nodes; where
  // the temporary folder lies in one closed to others, the run says so.
  test::UnprivilegedRun AsNobody(const std::function<std::string()>& work) {
    return test::RunUnprivileged(work, {{folder_.path().string(), X_OK}});
  }

  // A node of the group the system gives serial ports or printers, which
  // "nobody" is not a member of; skips where that cannot be set up.
  std::string GroupNode(const std::string& name, const std::string& group) {
    if (!test::RunningAsRoot()) return {};
    return MakeNode(name, 0660, group);
  }

  test::TempFolder folder_;
};

TEST_F(DeviceAccessTest, ANodeNobodyMayOpenSendsTheUserToTheAdministrator) {
  const std::string path = MakeNode("ttyLocked", 0000);
  const test::UnprivilegedRun run = AsNobody([&] {
    const DeviceAccess access = CheckDeviceAccess(path);
    return std::string(access.exists ? "exists " : "missing ") +
           (access.mayOpen ? "open" : "shut") + "|" + DeviceAccessHint(path);
  });
  if (!run.ran) GTEST_SKIP() << run.output;
  const std::string group = CheckDeviceAccess(path).group;
  EXPECT_EQ(run.output, "exists shut|" + path + " belongs to the group " + group +
                            ": ask the administrator to give you read and write access to " + path);
}

TEST_F(DeviceAccessTest, AGroupNodeNamesTheGroupAndHowToJoinIt) {
  const std::string path = GroupNode("ttyUSB0", "dialout");
  if (path.empty()) GTEST_SKIP() << "needs root (to give a node to the group dialout)";
  const test::UnprivilegedRun run = AsNobody([&] {
    const DeviceAccess access = CheckDeviceAccess(path);
    return access.group + "|" + access.fix + "|" + DeviceAccessHint(path);
  });
  if (!run.ran) GTEST_SKIP() << run.output;
  EXPECT_EQ(run.output,
            "dialout|add yourself to the group dialout" + std::string(kFixForGroup) + "|" + path +
                " belongs to the group dialout: add yourself to the group dialout" + kFixForGroup);
}

TEST_F(DeviceAccessTest, NodesThatOpenOrDoNotExistGiveNoHint) {
  const std::string open = MakeNode("ttyOpen", 0666);
  const std::string missing = (folder_.path() / "ttyNone").string();
  const test::UnprivilegedRun run = AsNobody([&] {
    const DeviceAccess access = CheckDeviceAccess(open);
    return std::string(access.mayOpen ? "open" : "shut") + "|" + DeviceAccessHint(open) + "|" +
           (CheckDeviceAccess(missing).exists ? "exists" : "missing") + "|" +
           DeviceAccessHint(missing);
  });
  if (!run.ran) GTEST_SKIP() << run.output;
  EXPECT_EQ(run.output, "open||missing|");
}

TEST_F(DeviceAccessTest, OnlyARefusalIsNoted) {
  link::TakeAccessRefusal();
  const std::string path = MakeNode("ttyOther", 0666);
  EXPECT_EQ(NoteIfAccessRefused(path, ENOENT), "");
  EXPECT_EQ(NoteIfAccessRefused(path, EBUSY), "");
  EXPECT_EQ(link::TakeAccessRefusal(), "");
  // Refused although the modes allow it (a security module said no).
  const std::string hint = NoteIfAccessRefused(path, EPERM);
  EXPECT_EQ(hint, path + ": ask the administrator to give you read and write access to it");
  EXPECT_EQ(link::TakeAccessRefusal(), hint);
  EXPECT_EQ(link::TakeAccessRefusal(), "") << "a note is taken once";
}

TEST_F(DeviceAccessTest, ASerialPortTheUserMayNotOpenSaysWhyInItsError) {
  const std::string path = GroupNode("ttyUSB1", "dialout");
  if (path.empty()) GTEST_SKIP() << "needs root (to give a node to the group dialout)";
  const test::UnprivilegedRun run = AsNobody([&] {
    std::string error;
    const auto device = PosixSerialOpener().Open(path, error);
    return std::string(device ? "opened" : "refused") + "|" + error + "|" +
           link::TakeAccessRefusal();
  });
  if (!run.ran) GTEST_SKIP() << run.output;
  const std::string hint =
      path + " belongs to the group dialout: add yourself to the group dialout" + kFixForGroup;
  EXPECT_EQ(run.output, "refused|Permission denied (" + hint + ")|" + hint);
}

TEST_F(DeviceAccessTest, APrinterClassNodeTheUserMayNotOpenIsNoted) {
  const std::string path = GroupNode("lp0", "lp");
  if (path.empty()) GTEST_SKIP() << "needs root (to give a node to the group lp)";
  const test::UnprivilegedRun run = AsNobody([&] {
    ::setenv("KESTRA_USBLP_DIR", folder_.path().c_str(), 1);
    UsblpPrinterLibrary printers;
    const std::int32_t opened = printers.OpenQzUSBPrinter(1);
    return std::to_string(opened) + "|" + link::TakeAccessRefusal();
  });
  if (!run.ran) GTEST_SKIP() << run.output;
  EXPECT_EQ(run.output,
            "0|" + path + " belongs to the group lp: add yourself to the group lp" + kFixForGroup);
}

}  // namespace
}  // namespace kestra::platform
