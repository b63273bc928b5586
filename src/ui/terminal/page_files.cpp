#include "ui/terminal/page_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "link/unique_fd.h"

// Windows opens a file in text mode unless told otherwise, which would turn
// a page's CR LF into LF on reading and LF into CR LF on writing.
#ifndef O_BINARY
#define O_BINARY 0
#endif

namespace kestra::ui::terminal {

namespace {

FileOutcome Failure() {
  FileOutcome outcome;
  outcome.reason = std::strerror(errno);
  return outcome;
}

}  // namespace

FileOutcome ReadWholeFile(const std::string& path) {
  link::UniqueFd file(::open(path.c_str(), O_RDONLY | O_BINARY | O_CLOEXEC));
  if (file.get() < 0) return Failure();
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return Failure();
  if (S_ISDIR(info.st_mode)) {
    // A folder opens for reading but holds no page; its "size" at the end
    // can be anything.
    errno = EISDIR;
    return Failure();
  }
  // The size taken by seeking to the end, as the page file was always read.
  const off_t size = ::lseek(file.get(), 0, SEEK_END);
  if (size < 0 || ::lseek(file.get(), 0, SEEK_SET) < 0) return Failure();
  FileOutcome outcome;
  outcome.bytes.resize(static_cast<std::size_t>(size));
  std::size_t done = 0;
  while (done < outcome.bytes.size()) {
    const ssize_t n = ::read(file.get(), outcome.bytes.data() + done, outcome.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failure();
    if (n == 0) break;  // the file shrank meanwhile: keep what is there
    done += static_cast<std::size_t>(n);
  }
  outcome.bytes.resize(done);
  outcome.ok = true;
  return outcome;
}

FileOutcome WriteWholeFile(const std::string& path, std::string_view bytes) {
  link::UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_BINARY | O_CLOEXEC, 0666));
  if (file.get() < 0) return Failure();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(file.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failure();
    done += static_cast<std::size_t>(n);
  }
  if (!file.Close()) return Failure();
  FileOutcome outcome;
  outcome.ok = true;
  return outcome;
}

}  // namespace kestra::ui::terminal
