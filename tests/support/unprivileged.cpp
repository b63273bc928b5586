/*
 * Forks a child that, when the process is root, sheds its groups and takes nobody's ids. The child
 * then checks each Need with access and runs the work. It writes either the work's result or the
 * reason it stopped into a pipe, and ends with an exit code that says which. The parent reads the
 * pipe to end of file, reaps the child and maps the code to an UnprivilegedRun.
 */
#include "support/unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
  // Groups go first and the user ids last: after setresuid the process could no longer change its
  // groups or group ids.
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
    // Stops on the first error or zero-byte write, so the parent then gets a shortened text.
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// The first need out of reach for this process, and why; empty when none.
std::string FirstUnreachable(const std::vector<Need>& needs) {
  for (const Need& need : needs) {
    // access checks with the real ids, which after the drop equal the effective ones, so it
    // answers for nobody.
    if (::access(need.path.c_str(), need.how) != 0) {
      // errno is saved at once because getpwuid below may change it.
      const int reason = errno;
      const passwd* user = ::getpwuid(::geteuid());
      const char* what = (need.how & X_OK) != 0 ? "run or enter" : "read or write";
      return "the user " + std::string(user != nullptr ? user->pw_name : "of the run") +
             " cannot " + what + " " + need.path + " (" + std::strerror(reason) +
             "): the build or the temporary folder lies in a folder closed to other users";
    }
  }
  return {};
}

// How the child ends, for the parent to tell the cases apart.
constexpr int kDropFailed = 2;
constexpr int kNeedUnreachable = 3;

}  // namespace

bool RunningAsRoot() {
  return ::geteuid() == 0;
}

UnprivilegedRun RunUnprivileged(const std::function<std::string()>& work,
                                const std::vector<Need>& needs) {
  int ends[2];
  if (::pipe(ends) != 0) return {false, "cannot make a pipe", {}};
  link::UniqueFd readEnd(ends[0]);
  link::UniqueFd writeEnd(ends[1]);
  // Flushing stdio before fork keeps buffered output from being written twice, once by each
  // process.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return {false, "cannot fork", {}};
  if (child == 0) {
    // The child closes its copy of the read end and the parent closes its write end, so the
    // parent's read sees end of file once the child exits.
    readEnd.reset();
    std::string why;
    if (RunningAsRoot() && !DropToNobody(why)) {
      WriteAll(writeEnd.get(), why);
      ::_exit(kDropFailed);
    }
    if (const std::string unreachable = FirstUnreachable(needs); !unreachable.empty()) {
      WriteAll(writeEnd.get(), unreachable);
      ::_exit(kNeedUnreachable);
    }
    // _exit rather than exit, here and above, so the child runs no atexit handlers or stdio
    // flushes inherited from the test program.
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
  // An unreachable need comes back both as output and as unreachable, with ran false, so the test
  // can skip and give the reason.
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNeedUnreachable) return {false, output, output};
  // A child killed by a signal, or ending with any other nonzero code, gives ran false; an empty
  // pipe then gets a default message.
  return {ran, ran ? output : (output.empty() ? "the child did not finish" : output), {}};
}

}  // namespace kestra::test
