/*
 * Keeps one installed log pointer for the whole process. NoteTransfer hands each transfer to that
 * log when one is installed, and does nothing when none is.
 */
#include "link/transfer_log.h"

#include <atomic>

namespace kestra::link {
namespace {

std::atomic<TransferLog*> installedLog{nullptr};

}  // namespace

void SetTransferLog(TransferLog* log) {
  installedLog.store(log);
}

void NoteTransfer(std::int32_t portKind, TransferDirection direction, std::string_view bytes,
                  bool written) {
  if (TransferLog* log = installedLog.load(std::memory_order_acquire)) {
    log->Transfer(portKind, direction, bytes, written);
  }
}

}  // namespace kestra::link
