#include "support/unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "link/unique_fd.h"

namespace kestra::test {
namespace {

// Leaves only the rights of "nobody": no supplementary groups, its own group
// and user ids, real and saved alike so that nothing can be taken back.
bool DropToNobody(std::string& why) {
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) {
    why = "there is no user nobody to drop to";
    return false;
  }
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
      ::setresuid(uid, uid, uid) != 0) {
    why = "cannot drop to the user nobody";
    return false;
  }
  return true;
}

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

bool RunningAsRoot() {
  return ::geteuid() == 0;
}

UnprivilegedRun RunUnprivileged(const std::function<std::string()>& work) {
  int ends[2];
  if (::pipe(ends) != 0) return {false, "cannot make a pipe"};
  link::UniqueFd readEnd(ends[0]);
  link::UniqueFd writeEnd(ends[1]);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return {false, "cannot fork"};
  if (child == 0) {
    readEnd.reset();
    std::string why;
    if (RunningAsRoot() && !DropToNobody(why)) {
      WriteAll(writeEnd.get(), why);
      ::_exit(2);
    }
    WriteAll(writeEnd.get(), work());
    ::_exit(0);
  }
  writeEnd.reset();
  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(readEnd.get(), buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  const bool ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return {ran, ran ? output : (output.empty() ? "the child did not finish" : output)};
}

}  // namespace kestra::test
