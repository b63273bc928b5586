// Owner of one POSIX file descriptor: closes it exactly once, on reset or
// when the owner goes away, so that no error path leaks a descriptor. The
// one owner for the backends, the virtual printer and the windows' file code.
#pragma once

#include <unistd.h>

#include <utility>

namespace kestra::link {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes now and says whether the close succeeded: some file systems report
  // a full disk only here, with the reason in errno.
  bool Close() { return ::close(release()) == 0; }

 private:
  int fd_ = -1;
};

}  // namespace kestra::link
