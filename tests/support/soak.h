// Sizes and measurements for the soak tests. Each soak runs in the ordinary
// test programs at a size that takes a few seconds; scripts/soak runs the same
// tests at full size on an uninstrumented build by setting
// KESTRA_SOAK_MIB (bytes moved, in MiB) and KESTRA_SOAK_CYCLES (open and close
// cycles). Memory is compared only at full size and without AddressSanitizer,
// whose quarantine holds freed memory on purpose.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace kestra::test {

inline constexpr std::size_t kMiB = 1024 * 1024;

// KESTRA_SOAK_MIB MiB when set, else shortForm bytes.
inline std::size_t SoakBytes(std::size_t shortForm) {
  const char* mib = std::getenv("KESTRA_SOAK_MIB");
  if (mib == nullptr || std::atoi(mib) <= 0) return shortForm;
  return static_cast<std::size_t>(std::atoi(mib)) * kMiB;
}

// KESTRA_SOAK_CYCLES when set, else shortForm.
inline int SoakCycles(int shortForm) {
  const char* cycles = std::getenv("KESTRA_SOAK_CYCLES");
  if (cycles == nullptr || std::atoi(cycles) <= 0) return shortForm;
  return std::atoi(cycles);
}

// Whether this run is the long one, where memory growth can be told from noise.
inline bool SoakMeasuresMemory() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return false;
#else
  return std::getenv("KESTRA_SOAK_MIB") != nullptr || std::getenv("KESTRA_SOAK_CYCLES") != nullptr;
#endif
}

// The process's resident size in KiB (from /proc/self/statm).
inline long ResidentKiB() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Reproducible random bytes, every value 0..255 alike.
inline std::string RandomBytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
  return bytes;
}

// One line of figures for the soak's report (scripts/soak collects them).
inline void ReportSoak(const std::string& what) {
  std::printf("[ soak     ] %s\n", what.c_str());
  std::fflush(stdout);
}

}  // namespace kestra::test
