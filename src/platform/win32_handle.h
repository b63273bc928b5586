// Owner of one Win32 handle (a port, an event): closed exactly once, when
// the owner goes away or is reset, so no error path leaks one.
#pragma once

#include <windows.h>

#include <utility>

namespace kestra::platform {

class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  HANDLE get() const { return handle_; }
  // CreateFile fails with INVALID_HANDLE_VALUE, CreateEvent with null.
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE release() { return std::exchange(handle_, nullptr); }
  // False when the system refused the close.
  bool reset(HANDLE handle = nullptr) {
    const HANDLE old = std::exchange(handle_, handle);
    return old == nullptr || old == INVALID_HANDLE_VALUE || CloseHandle(old) != 0;
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace kestra::platform
