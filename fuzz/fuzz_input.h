// What the fuzz targets share: a file that lives in memory (the readers under
// test take a path, and a real file per input would make the disk the
// bottleneck), a clock that never sleeps, and a way to stop on a broken
// property that libFuzzer records as a crash with its input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "codec/hex_digits.h"
#include "link/clock.h"
#include "link/unique_fd.h"

namespace kestra::fuzz {

// Reports the property that failed and aborts, so the input is kept.
[[noreturn]] void Fail(const char* property);

inline void Check(bool holds, const char* property) {
  if (!holds) Fail(property);
}

// Whether the bytes hold the six characters of an escape anywhere: the one
// place where bytes → escaped text → bytes may not give the bytes back.
inline bool SpellsAnEscape(std::string_view bytes) {
  for (std::size_t i = 0; i + 6 <= bytes.size(); ++i) {
    if (bytes[i] == '<' && bytes[i + 1] == '\\' && (bytes[i + 2] == 'x' || bytes[i + 2] == 'X') &&
        codec::HexDigitValue(bytes[i + 3]) >= 0 && codec::HexDigitValue(bytes[i + 4]) >= 0 &&
        bytes[i + 5] == '>') {
      return true;
    }
  }
  return false;
}

// An anonymous memory file reached by a path (/proc/self/fd/N); Write
// replaces its whole content.
class MemoryFile {
 public:
  explicit MemoryFile(const char* name);
  const std::string& Path() const { return path_; }
  void Write(std::string_view bytes);

 private:
  link::UniqueFd fd_;
  std::string path_;
  std::size_t size_ = 0;  // what the file holds now
};

// Time moves only when slept: the printer's waits run in no time at all.
class InstantClock final : public link::Clock {
 public:
  std::uint32_t TickMs() override { return now_; }
  void SleepMs(std::uint32_t ms) override { now_ += ms; }

 private:
  std::uint32_t now_ = 1000;
};

}  // namespace kestra::fuzz
