// The protocol log: one line for every transfer between the program and a
// printer, so that a session that ends badly leaves every byte up to that
// moment on disk.
//
//   12.345 /dev/pts/3 TX 5 <\x02>Ke1E<TAB>02 4B 65 31 45<TAB>RegisterReadCmd 0x1E
//
// Milliseconds since the log was opened, the port, TX or RX and the byte
// count, separated by blanks; then the bytes as escaped text (CR LF escaped
// too, so a line is one transfer), the bytes as hex and, for a write that is
// a whole command of the catalogue, its name, separated by tabs (the text
// may hold blanks). A write that did not go whole ends in "(failed)".
//
// A serial download writes one byte per call, a few microseconds each; a
// line formatted and written by the transfer's own thread cost five times the
// transfer itself. So a transfer only appends its time and bytes to a batch
// (no allocation of its own), and a writer thread of the log's own formats
// them and writes them out every couple of milliseconds, in one write(2) per
// batch: lines of several printer threads never mix, and what was handed
// over is in the file within milliseconds (a crash loses at most those), all
// of it when the log closes. A one-byte line's end is looked up in a table of
// the 256 possible ones, so the writer's share stays small beside the
// transfer even on a machine with few cores.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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

  // A link attached with an empty name (the window, which has one link at a
  // time) is logged under the kind of link each transfer went over:
  // "serial", "LPT", "USB-API", "USB-printer".
  const std::string* KeepPortName(const std::string& name) override;
  void Transfer(const std::string* port, std::int32_t portKind, link::TransferDirection direction,
                std::string_view bytes, bool written) override;

  // Returns once every transfer handed over so far is in the file.
  void Flush();

  // One line as it is written (without the time), for tests.
  static std::string FormatLine(double ms, std::string_view port, link::TransferDirection direction,
                                std::string_view bytes, bool written);

 private:
  // A transfer handed over. A download's one-byte writes keep their byte
  // here; longer transfers append theirs to the batch's one byte buffer.
  struct Record {
    std::uint64_t micros;     // since the log was opened
    const std::string* port;  // one of portNames_
    std::uint32_t offset;     // into the batch's bytes, when size is not 1
    std::uint32_t size;
    link::TransferDirection direction;
    bool written;
    char firstByte;  // the byte, when size is 1
  };
  struct Batch {
    std::vector<Record> records;
    std::string bytes;
  };

  void WriteBatches();

  link::UniqueFd fd_;
  std::string error_;
  std::chrono::steady_clock::time_point start_;

  std::mutex mutex_;
  std::condition_variable changed_;
  // The names links are attached under: a run has a handful of ports, and a
  // record points at its name instead of copying it (or sharing a count
  // that two printer threads would bump on every byte).
  std::set<std::string> portNames_;
  Batch pending_;
  std::uint64_t handedOver_ = 0;
  std::uint64_t inFile_ = 0;
  bool closing_ = false;
  std::thread writer_;
};

}  // namespace kestra::protocol
