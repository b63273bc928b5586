#include "platform/device_access.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "link/access_refusal.h"

namespace kestra::platform {
namespace {

std::string GroupName(gid_t gid) {
  std::vector<char> buffer(4096);
  group entry{};
  group* found = nullptr;
  if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return {};
  }
  return found->gr_name;
}

// The groups this process runs with now (what the kernel checks).
bool ProcessHasGroup(gid_t gid) {
  if (getegid() == gid) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = getgroups(count, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

// The groups the user database lists for this user: a member added since the
// login is listed here but not yet in the process.
bool UserListedInGroup(gid_t gid) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr) {
    return false;
  }
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<std::size_t>(count));
    if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) return false;
  }
  groups.resize(static_cast<std::size_t>(count));
  return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

}  // namespace

DeviceAccess CheckDeviceAccess(const std::string& path) {
  DeviceAccess access;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return access;
  access.exists = true;
  access.characterDevice = S_ISCHR(info.st_mode);
  access.group = GroupName(info.st_gid);
  access.mayOpen = ::access(path.c_str(), R_OK | W_OK) == 0;
  if (access.mayOpen) return access;

  const bool groupMayOpen = (info.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
  if (groupMayOpen && !access.group.empty() && info.st_gid != 0) {
    if (!ProcessHasGroup(info.st_gid) && UserListedInGroup(info.st_gid)) {
      access.fix = "log out and in again so that your membership of the group " + access.group +
                   " takes effect";
    } else {
      access.fix = "add yourself to the group " + access.group + ", then log in again";
    }
  } else {
    access.fix = "ask the administrator to give you read and write access to " + path;
  }
  return access;
}

std::string DeviceAccessHint(const std::string& path) {
  const DeviceAccess access = CheckDeviceAccess(path);
  if (!access.exists || access.mayOpen) return {};
  const std::string owner =
      access.group.empty() ? path : path + " belongs to the group " + access.group;
  return owner + ": " + access.fix;
}

std::string NoteIfAccessRefused(const std::string& path, int error) {
  if (error != EACCES && error != EPERM) return {};
  std::string hint = DeviceAccessHint(path);
  // The node's modes allow the open, yet it was refused: a security module
  // or a seat's access list said no, and only the administrator can tell why.
  if (hint.empty()) hint = path + ": ask the administrator to give you read and write access to it";
  link::NoteAccessRefusal(hint);
  return hint;
}

}  // namespace kestra::platform
