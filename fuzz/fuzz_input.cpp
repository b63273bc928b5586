#include "fuzz_input.h"

#include <sanitizer/common_interface_defs.h>
#include <sys/mman.h>

#include <cstdlib>
#include <string>

namespace kestra::fuzz {

void Fail(const char* property) {
  // The runs close the targets' standard error (one of them prints usage
  // messages by design); the sanitizer's report descriptor stays open.
  const std::string summary = std::string("property broken: ") + property;
  __sanitizer_report_error_summary(summary.c_str());
  std::abort();
}

MemoryFile::MemoryFile(const char* name) : fd_(::memfd_create(name, 0)) {
  Check(fd_.valid(), "memfd_create works");
  path_ = "/proc/self/fd/" + std::to_string(fd_.get());
}

void MemoryFile::Write(std::string_view bytes) {
  // Written over, then cut to length where it was longer: emptying the file
  // first would free its page and take a fresh one on every input.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_.get(), bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(done));
    Check(n > 0, "memory file takes the bytes");
    done += static_cast<std::size_t>(n);
  }
  if (bytes.size() < size_) {
    Check(::ftruncate(fd_.get(), static_cast<off_t>(bytes.size())) == 0,
          "memory file takes its length");
  }
  size_ = bytes.size();
}

}  // namespace kestra::fuzz
