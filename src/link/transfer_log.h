// A hook on every transfer of the data path, for the protocol log.
//
// When something goes wrong between the program and a printer, the one
// record that settles it is every byte in each direction with its time. The
// data path reports each write it made and each read that brought bytes to
// the log in force, if any; the log itself (its file, its clock, the port's
// name, the command names) lives with the program that asked for it. With no
// log in force the cost is one atomic load per transfer.
#pragma once

#include <cstdint>
#include <string_view>

namespace kestra::link {

enum class TransferDirection { kSent, kReceived };

class TransferLog {
 public:
  virtual ~TransferLog() = default;
  // Called on the thread that made the transfer, right after it; portKind is
  // the kind of the link it went over, bytes what a write was given (written
  // tells whether all of it went) or what a read brought. Must be safe to
  // call from several threads at once.
  virtual void Transfer(std::int32_t portKind, TransferDirection direction, std::string_view bytes,
                        bool written) = 0;
};

// The log in force for the whole process (not owned); nullptr for none.
void SetTransferLog(TransferLog* log);

// Puts a log in force for its lifetime and takes it out again after.
class ScopedTransferLog {
 public:
  explicit ScopedTransferLog(TransferLog* log) { SetTransferLog(log); }
  ~ScopedTransferLog() { SetTransferLog(nullptr); }
  ScopedTransferLog(const ScopedTransferLog&) = delete;
  ScopedTransferLog& operator=(const ScopedTransferLog&) = delete;
};

// Reports one transfer to the log in force; does nothing without one.
void NoteTransfer(std::int32_t portKind, TransferDirection direction, std::string_view bytes,
                  bool written = true);

}  // namespace kestra::link
