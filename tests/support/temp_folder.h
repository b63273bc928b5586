// A fresh empty folder under the system's temporary folder, removed with
// everything in it when the owner goes away.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace kestra::test {

class TempFolder {
 public:
  // A name nobody holds yet, made with create_directory (which fails on a
  // folder that exists), so it also works where mkdtemp does not (Windows).
  TempFolder() {
    std::random_device seed;
    std::error_code error;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const auto candidate = std::filesystem::temp_directory_path(error) /
                             ("kestra-" + std::to_string(seed()));
      if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace kestra::test
