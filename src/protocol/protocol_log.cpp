#include "protocol/protocol_log.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "codec/escape_hex.h"
#include "link/link.h"
#include "protocol/command_names.h"

namespace kestra::protocol {
namespace {

// How often the writer looks for new lines: the most a line waits.
constexpr auto kWriteEvery = std::chrono::milliseconds(2);

// The kind of the link a transfer went over. The link's names are not used:
// they change on the window's thread while workers transfer.
const std::string* LinkKindName(std::int32_t portKind) {
  static const std::string serial = "serial";
  static const std::string parallel = "LPT";
  static const std::string usbApi = "USB-API";
  static const std::string usbPrinter = "USB-printer";
  static const std::string network = "TCP";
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
    case link::kPortNetwork:
      return &network;
    default:
      return &none;
  }
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

// A one-byte transfer's line ends the same for each value of its byte: the
// byte as escaped text, a tab, its two hex digits and the line end (a
// one-byte write is never a command, so it carries no name). A download
// writes a megabyte of them, so they are looked up, not formatted.
struct ByteTail {
  char text[12];  // "<\x1B>\t1B\n" at the longest: 10 characters
  std::uint8_t size;
};

constexpr std::array<ByteTail, 256> MakeByteTails() {
  std::array<ByteTail, 256> tails{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    ByteTail& tail = tails[byte];
    std::uint8_t n = 0;
    if (byte >= 0x20 && byte < 0x7F) {
      tail.text[n++] = static_cast<char>(byte);
    } else {
      for (const char c : {'<', '\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0x0F], '>'}) {
        tail.text[n++] = c;
      }
    }
    tail.text[n++] = '\t';
    tail.text[n++] = kHexDigits[byte >> 4];
    tail.text[n++] = kHexDigits[byte & 0x0F];
    tail.text[n++] = '\n';
    tail.size = n;
  }
  return tails;
}

constexpr std::array<ByteTail, 256> kByteTails = MakeByteTails();

// Writes value's decimal digits at at; returns the end of them.
char* PutDecimal(char* at, std::uint64_t value) {
  char digits[20];
  char* const end = digits + sizeof digits;
  char* first = end;
  do {
    *--first = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return std::copy(first, end, at);
}

// The time and the blank after it: "12.345 ".
char* PutTime(char* at, std::uint64_t micros) {
  at = PutDecimal(at, micros / 1000);
  const std::uint64_t fraction = micros % 1000;
  *at++ = '.';
  *at++ = static_cast<char>('0' + fraction / 100);
  *at++ = static_cast<char>('0' + fraction / 10 % 10);
  *at++ = static_cast<char>('0' + fraction % 10);
  *at++ = ' ';
  return at;
}

// The room a one-byte line takes besides its port's name.
constexpr std::size_t kOneByteLineRoom = 24 + 6 + sizeof(ByteTail::text);

// A whole one-byte line at at, which has room for kOneByteLineRoom and the
// port's name: the time, the port, " TX 1 ", then the table's tail.
char* PutOneByteLine(char* at, std::uint64_t micros, std::string_view port,
                     link::TransferDirection direction, unsigned char byte) {
  at = PutTime(at, micros);
  std::memcpy(at, port.data(), port.size());
  at += port.size();
  std::memcpy(at, direction == link::TransferDirection::kSent ? " TX 1 " : " RX 1 ", 6);
  at += 6;
  const ByteTail& tail = kByteTails[byte];
  std::memcpy(at, tail.text, sizeof tail.text);  // the whole array: a fixed-size copy
  return at + tail.size;
}

// The line's head: "12.345 port TX 5 ".
void AppendHead(std::string& out, std::uint64_t micros, std::string_view port,
                link::TransferDirection direction, std::size_t count) {
  char time[32];
  out.append(time, PutTime(time, micros));
  out.append(port);
  char rest[32];
  char* at = std::copy_n(direction == link::TransferDirection::kSent ? " TX " : " RX ", 4, rest);
  at = PutDecimal(at, count);
  *at++ = ' ';
  out.append(rest, at);
}

void AppendEscapedText(std::string& out, std::string_view bytes) {
  // One byte alone is the byte when it prints, its escape otherwise.
  if (bytes.size() == 1) {
    const ByteTail& tail = kByteTails[static_cast<unsigned char>(bytes.front())];
    out.append(tail.text, tail.size - 4);  // without tab, hex and line end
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
  if (bytes.size() == 1 && written) {
    const std::size_t start = out.size();
    out.resize(start + kOneByteLineRoom + port.size());
    const char* end = PutOneByteLine(out.data() + start, micros, port, direction,
                                     static_cast<unsigned char>(bytes.front()));
    out.resize(static_cast<std::size_t>(end - out.data()));
    return;
  }
  AppendHead(out, micros, port, direction, bytes.size());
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

const std::string* ProtocolLog::KeepPortName(const std::string& name) {
  if (name.empty()) return nullptr;
  std::lock_guard lock(mutex_);
  return &*portNames_.insert(name).first;
}

std::string ProtocolLog::FormatLine(double ms, std::string_view port,
                                    link::TransferDirection direction, std::string_view bytes,
                                    bool written) {
  std::string line;
  AppendLine(line, static_cast<std::uint64_t>(std::llround(ms * 1000.0)), port, direction, bytes,
             written);
  return line;
}

void ProtocolLog::Transfer(const std::string* port, std::int32_t portKind,
                           link::TransferDirection direction, std::string_view bytes,
                           bool written) {
  if (!fd_.valid()) return;
  const auto micros =
      static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - start_)
                                     .count());
  if (port == nullptr) port = LinkKindName(portKind);
  const bool one = bytes.size() == 1;
  Record record{.micros = micros,
                .port = port,
                .offset = 0,
                .size = static_cast<std::uint32_t>(bytes.size()),
                .direction = direction,
                .written = written,
                .firstByte = one ? bytes.front() : '\0'};
  std::lock_guard lock(mutex_);
  if (!one) {
    record.offset = static_cast<std::uint32_t>(pending_.bytes.size());
    pending_.bytes.append(bytes);
  }
  pending_.records.push_back(record);
  ++handedOver_;
}

void ProtocolLog::Flush() {
  std::unique_lock lock(mutex_);
  const std::uint64_t wanted = handedOver_;
  changed_.notify_all();
  changed_.wait(lock, [&] { return inFile_ >= wanted || !writer_.joinable(); });
}

void ProtocolLog::WriteBatches() {
  Batch batch;
  // The batch's text and how much of it is in use: grown, never shrunk or
  // cleared, so a line goes into it without a check or a call per character.
  std::string text;
  std::size_t used = 0;
  std::string longer;  // a line of more than one byte, before it is copied in
  const auto room = [&](std::size_t wanted) {
    if (text.size() < used + wanted) text.resize(std::max(2 * text.size(), used + wanted));
  };
  for (;;) {
    bool last = false;
    {
      std::unique_lock lock(mutex_);
      changed_.wait_for(lock, kWriteEvery, [this] { return closing_; });
      std::swap(batch, pending_);
      last = closing_;
    }
    used = 0;
    for (const Record& record : batch.records) {
      if (record.size == 1 && record.written) {
        room(kOneByteLineRoom + record.port->size());
        used = static_cast<std::size_t>(
            PutOneByteLine(text.data() + used, record.micros, *record.port, record.direction,
                           static_cast<unsigned char>(record.firstByte)) -
            text.data());
        continue;
      }
      longer.clear();
      AppendLine(longer, record.micros, *record.port, record.direction,
                 record.size == 1
                     ? std::string_view(&record.firstByte, 1)
                     : std::string_view(batch.bytes).substr(record.offset, record.size),
                 record.written);
      room(longer.size());
      std::memcpy(text.data() + used, longer.data(), longer.size());
      used += longer.size();
    }
    // A full disk or a yanked stick loses the log, never the transfer.
    for (std::size_t done = 0; done < used;) {
      const ssize_t wrote = ::write(fd_.get(), text.data() + done, used - done);
      if (wrote <= 0) break;
      done += static_cast<std::size_t>(wrote);
    }
    {
      std::lock_guard lock(mutex_);
      inFile_ += batch.records.size();
    }
    changed_.notify_all();
    // Emptied, not freed: the next swap hands the capacity back to the
    // transfers.
    batch.records.clear();
    batch.bytes.clear();
    // Nothing is handed over once the log is closing: the swap took the rest.
    if (last) return;
  }
}

}  // namespace kestra::protocol
