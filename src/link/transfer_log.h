// A log of every transfer over a link, for the protocol log.
//
// When something goes wrong between the program and a printer, the one
// record that settles it is every byte in each direction with its time. A
// link carries the log attached to it (Link::AttachTransferLog) and the name
// its lines go under; the data path reports each write it made and each read
// that brought bytes to that log. The log itself (its file, its clock, the
// command names) lives with the program that asked for it. Each link has its
// own attachment, so kestra-cli's printer threads each log under their own
// port without any state of the thread or the process. With no log attached
// the cost is one pointer test per transfer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestra::link {

enum class TransferDirection { kSent, kReceived };

class TransferLog {
 public:
  virtual ~TransferLog() = default;
  // The name a link's transfers are logged under, kept by the log for as
  // long as it lives: a transfer hands over the pointer, not a copy (a
  // download makes a transfer of every byte). Called when a link is
  // attached and when a link whose lines follow its port opens another one,
  // never per transfer. For an empty name it gives nullptr: each transfer is
  // then named by the kind of link it went over.
  virtual const std::string* KeepPortName(const std::string& name) = 0;
  // Called on the thread that made the transfer, right after it; port is what
  // KeepPortName gave, portKind the kind of the link it went over, bytes what
  // a write was given (written tells whether all of it went) or what a read
  // brought. Must be safe to call from several threads at once.
  virtual void Transfer(const std::string* port, std::int32_t portKind, TransferDirection direction,
                        std::string_view bytes, bool written) = 0;
};

}  // namespace kestra::link
