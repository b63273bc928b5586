/*
 * Starts a program with posix_spawn, with its standard output and error each on its own pipe, and
 * polls both pipes into a ProgramRun until both close or the deadline passes. While it runs it can
 * send SIGTERM once a given text shows up in standard error. Afterwards it kills a program that
 * still holds a pipe open, reaps it and turns its wait status into one number.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace kestra::test {

using namespace std::chrono_literals;

ProgramRun RunProgram(const std::vector<std::string>& argv,
                      const std::vector<std::string>& environment,
                      const std::string& stopOnceErrorHolds) {
  // The strings are copied so that data() gives the writable char* that posix_spawn's argv and
  // envp arrays take; the copies must outlive the spawn.
  std::vector<std::string> words(argv);
  std::vector<char*> wordPointers;
  for (std::string& word : words) wordPointers.push_back(word.data());
  wordPointers.push_back(nullptr);
  std::vector<std::string> entries(environment);
  std::vector<char*> entryPointers;
  for (std::string& entry : entries) entryPointers.push_back(entry.data());
  entryPointers.push_back(nullptr);

  ProgramRun run;
  int out[2];
  int err[2];
  // O_CLOEXEC keeps the pipe ends out of the child; only the copies made by dup2 onto its standard
  // output and error stay open there.
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, wordPointers[0], &actions, nullptr, wordPointers.data(),
                                  entryPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its write ends, or read would never return 0 and the loop would run on to the
  // deadline.
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    close(out[0]);
    close(err[0]);
    return run;
  }

  const auto deadline = std::chrono::steady_clock::now() + 120s;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0 && std::chrono::steady_clock::now() < deadline) {
    // The 200 ms poll lets the deadline be checked even when the program writes nothing; an error
    // or a timeout just loops again.
    if (poll(fds, 2, 200) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
    if (!run.stopped && !stopOnceErrorHolds.empty() &&
        run.err.find(stopOnceErrorHolds) != std::string::npos) {
      run.stopped = kill(pid, SIGTERM) == 0;
    }
  }
  // A pipe still open at the deadline means the program may still run, so it is killed first;
  // otherwise waitpid would block.
  if (open > 0) kill(pid, SIGKILL);
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Example: a program ended by SIGTERM reports 143, which is 128 + 15.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

std::vector<std::string> OwnEnvironment() {
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
  return entries;
}

}  // namespace kestra::test
