#include "protocol/protocol_log.h"

#include <fcntl.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <set>

#include "codec/escape_hex.h"
#include "link/link.h"
#include "protocol/command_names.h"

namespace kestra::protocol {
namespace {

// How often the writer looks for new lines: the most a line waits.
constexpr auto kWriteEvery = std::chrono::milliseconds(2);

// The port names threads log under. A transfer hands over a pointer to its
// name, not a copy and not a shared count (which two threads would bump on
// every byte); so names are kept for the life of the process, one per
// distinct name: a run has a handful of ports.
const std::string* KeptName(std::string name) {
  static std::mutex mutex;
  static std::set<std::string> names;
  std::lock_guard lock(mutex);
  return &*names.insert(std::move(name)).first;
}

thread_local const std::string* threadPortName = nullptr;

// The kind of the link a transfer went over. The link's names are not used:
// they change on the window's thread while workers transfer.
const std::string* LinkKindName(std::int32_t portKind) {
  static const std::string serial = "serial";
  static const std::string parallel = "LPT";
  static const std::string usbApi = "USB-API";
  static const std::string usbPrinter = "USB-printer";
  static const std::string none = "-";
  switch (portKind) {
    case link::kPortSerial:
      return &serial;
    case link::kPortParallel:
      return &parallel;
    case link::kPortUsbApi:
      return &usbApi;
    case link::kPortUsbPrinter:
      return &usbPrinter;
    default:
      return &none;
  }
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendDecimal(std::string& out, std::uint64_t value) {
  char digits[24];
  std::size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) out += digits[--n];
}

void AppendEscapedText(std::string& out, std::string_view bytes) {
  // A download writes one byte at a time: that case is told here without a
  // conversion of its own (for one byte the escaped text is the byte when it
  // prints, its escape otherwise).
  if (bytes.size() == 1) {
    const auto byte = static_cast<unsigned char>(bytes.front());
    if (byte >= 0x20 && byte < 0x7F) {
      out += static_cast<char>(byte);
    } else {
      out += "<\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0x0F];
      out += '>';
    }
    return;
  }
  // The escaped text keeps CR LF as a line break; here it must not break the
  // line.
  const std::string escaped = codec::BytesToEscapes(bytes);
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] == '\r' && i + 1 < escaped.size() && escaped[i + 1] == '\n') {
      out += "<\\x0D><\\x0A>";
      ++i;
    } else {
      out += escaped[i];
    }
  }
}

void AppendHex(std::string& out, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (i > 0) out += ' ';
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
  }
}

// One line, written straight onto the end of out: the writer formats a whole
// batch into one buffer without a string per line.
void AppendLine(std::string& out, std::uint64_t micros, std::string_view port,
                link::TransferDirection direction, std::string_view bytes, bool written) {
  AppendDecimal(out, micros / 1000);
  out += '.';
  const std::uint64_t fraction = micros % 1000;
  out += static_cast<char>('0' + fraction / 100);
  out += static_cast<char>('0' + fraction / 10 % 10);
  out += static_cast<char>('0' + fraction % 10);
  out += ' ';
  out += port;
  out += direction == link::TransferDirection::kSent ? " TX " : " RX ";
  AppendDecimal(out, bytes.size());
  out += ' ';
  AppendEscapedText(out, bytes);
  out += '\t';
  AppendHex(out, bytes);
  if (direction == link::TransferDirection::kSent) {
    if (const std::string name = CommandName(bytes); !name.empty()) {
      out += '\t';
      out += name;
    }
    if (!written) out += " (failed)";
  }
  out += '\n';
}

}  // namespace

ProtocolLog::ProtocolLog(const std::string& path)
    : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644)),
      start_(std::chrono::steady_clock::now()) {
  if (!fd_.valid()) {
    error_ = std::strerror(errno);
    return;
  }
  writer_ = std::thread(&ProtocolLog::WriteBatches, this);
}

ProtocolLog::~ProtocolLog() {
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  writer_.join();
}

bool ProtocolLog::Opened() const {
  return fd_.valid();
}

const std::string& ProtocolLog::Error() const {
  return error_;
}

void ProtocolLog::SetThreadPortName(std::string name) {
  threadPortName = KeptName(std::move(name));
}

std::string ProtocolLog::FormatLine(double ms, std::string_view port,
                                    link::TransferDirection direction, std::string_view bytes,
                                    bool written) {
  std::string line;
  AppendLine(line, static_cast<std::uint64_t>(std::llround(ms * 1000.0)), port, direction, bytes,
             written);
  return line;
}

void ProtocolLog::Transfer(std::int32_t portKind, link::TransferDirection direction,
                           std::string_view bytes, bool written) {
  if (!fd_.valid()) return;
  const auto micros = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                            start_)
          .count());
  Record record{micros, threadPortName ? threadPortName : LinkKindName(portKind), direction,
                std::string(bytes), written};
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(record));
  ++handedOver_;
}

void ProtocolLog::Flush() {
  std::unique_lock lock(mutex_);
  const std::uint64_t wanted = handedOver_;
  changed_.notify_all();
  changed_.wait(lock, [&] { return inFile_ >= wanted || !writer_.joinable(); });
}

void ProtocolLog::WriteBatches() {
  std::vector<Record> batch;
  std::string text;
  for (;;) {
    bool last = false;
    {
      std::unique_lock lock(mutex_);
      changed_.wait_for(lock, kWriteEvery, [this] { return closing_; });
      batch.swap(pending_);
      last = closing_;
    }
    text.clear();
    for (const Record& record : batch) {
      AppendLine(text, record.micros, *record.port, record.direction, record.bytes,
                 record.written);
    }
    // A full disk or a yanked stick loses the log, never the transfer.
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t wrote = ::write(fd_.get(), text.data() + done, text.size() - done);
      if (wrote <= 0) break;
      done += static_cast<std::size_t>(wrote);
    }
    {
      std::lock_guard lock(mutex_);
      inFile_ += batch.size();
    }
    changed_.notify_all();
    batch.clear();
    // Nothing is handed over once the log is closing: the swap took the rest.
    if (last) return;
  }
}

}  // namespace kestra::protocol
