// The protocol log: one line for every transfer between the program and a
// printer, written as it happens, so that a session that ends badly (even in
// a crash) leaves every byte up to that moment on disk.
//
//   12.345 /dev/pts/3 TX 5 <\x02>Ke1E<TAB>02 4B 65 31 45<TAB>RegisterReadCmd 0x1E
//
// Milliseconds since the log was opened, the port, TX or RX and the byte
// count, separated by blanks; then the bytes as escaped text (CR LF escaped
// too, so a line is one transfer), the bytes as hex and, for a write that is
// a whole command of the catalogue, its name, separated by tabs (the text
// may hold blanks). A write that did not go whole ends in "(failed)". Each
// line is one write(2) on a file opened for appending, so lines from several
// printer threads never mix.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "link/transfer_log.h"
#include "link/unique_fd.h"

namespace kestra::protocol {

class ProtocolLog : public link::TransferLog {
 public:
  // Creates path (an earlier log there is replaced); check Opened() and Error().
  explicit ProtocolLog(const std::string& path);
  ~ProtocolLog() override;
  ProtocolLog(const ProtocolLog&) = delete;
  ProtocolLog& operator=(const ProtocolLog&) = delete;

  bool Opened() const;
  const std::string& Error() const;  // the system's reason when not opened

  // The port the calling thread's transfers are logged under; without one the
  // name of the open link in the thread's link record is used.
  static void SetThreadPortName(std::string name);

  void Transfer(link::TransferDirection direction, std::string_view bytes, bool written) override;

  // One line as it is written (without the time), for tests.
  static std::string FormatLine(double ms, std::string_view port, link::TransferDirection direction,
                                std::string_view bytes, bool written);

 private:
  link::UniqueFd fd_;
  std::string error_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace kestra::protocol
