#include "protocol/protocol_log.h"

#include <fcntl.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "codec/escape_hex.h"
#include "link/link_state.h"
#include "protocol/command_names.h"

namespace kestra::protocol {
namespace {

// How often the writer looks for new lines: the most a line waits.
constexpr auto kWriteEvery = std::chrono::milliseconds(2);

thread_local std::string threadPortName;

// The kind of the link in force on this thread. Only atomics are read: the
// record's names change on the window's thread while workers transfer.
std::string LinkKindInForce() {
  switch (link::LinkState().PortKind.load()) {
    case link::kPortSerial:
      return "serial";
    case link::kPortParallel:
      return "LPT";
    case link::kPortUsbApi:
      return "USB-API";
    case link::kPortUsbPrinter:
      return "USB-printer";
    default:
      return "-";
  }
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
  threadPortName = std::move(name);
}

std::string ProtocolLog::FormatLine(double ms, std::string_view port,
                                    link::TransferDirection direction, std::string_view bytes,
                                    bool written) {
  std::array<char, 32> time{};
  std::snprintf(time.data(), time.size(), "%.3f", ms);
  std::string line = time.data();
  line += ' ';
  line += port;
  line += direction == link::TransferDirection::kSent ? " TX " : " RX ";
  line += std::to_string(bytes.size());
  line += ' ';
  // The escaped text keeps CR LF as a line break; here it must not break
  // the line.
  const std::string escaped = codec::BytesToEscapes(bytes);
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] == '\r' && i + 1 < escaped.size() && escaped[i + 1] == '\n') {
      line += "<\\x0D><\\x0A>";
      ++i;
    } else {
      line += escaped[i];
    }
  }
  line += '\t';
  std::string hex = codec::BytesToHex(bytes);
  if (!hex.empty() && hex.back() == ' ') hex.pop_back();
  line += hex;
  if (direction == link::TransferDirection::kSent) {
    if (const std::string name = CommandName(bytes); !name.empty()) {
      line += '\t';
      line += name;
    }
    if (!written) line += " (failed)";
  }
  line += '\n';
  return line;
}

void ProtocolLog::Transfer(link::TransferDirection direction, std::string_view bytes,
                           bool written) {
  if (!fd_.valid()) return;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  Record record{ms, threadPortName.empty() ? LinkKindInForce() : threadPortName, direction,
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
      text += FormatLine(record.ms, record.port, record.direction, record.bytes, record.written);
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
