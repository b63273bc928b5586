// Bytes a printer takes as plain text: numbered lines of letters and CR LF,
// with no command in them that the virtual printer would answer, so a send or
// a download of them is one-way and every byte at the printer can be checked.
#pragma once

#include <cstddef>
#include <string>

namespace kestra::test {

// At least size bytes of such lines (the last line is whole).
inline std::string PlainPrinterText(std::size_t size) {
  std::string bytes;
  for (int line = 0; bytes.size() < size; ++line) {
    bytes += "line " + std::to_string(line) + " ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
  }
  return bytes;
}

}  // namespace kestra::test
