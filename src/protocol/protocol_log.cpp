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

thread_local std::string threadPortName;

// The open link's name in the calling thread's record, as the status bar
// shows it.
std::string LinkNameInForce() {
  const link::LinkStateRecord& state = link::LinkState();
  if (state.PortKind == link::kPortSerial) {
    if (!state.SerialPortName.empty()) return state.SerialPortName;
    if (const auto device = state.ComHandle.load()) return "serial";
  }
  return state.LinkName.empty() ? "-" : state.LinkName;
}

}  // namespace

ProtocolLog::ProtocolLog(const std::string& path)
    : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644)),
      start_(std::chrono::steady_clock::now()) {
  if (!fd_.valid()) error_ = std::strerror(errno);
}

ProtocolLog::~ProtocolLog() = default;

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
  const std::string port = threadPortName.empty() ? LinkNameInForce() : threadPortName;
  const std::string line = FormatLine(ms, port, direction, bytes, written);
  // One write per line: with O_APPEND the lines of several threads land
  // whole and in order, and nothing waits in a buffer for a crash to lose.
  [[maybe_unused]] const ssize_t wrote = ::write(fd_.get(), line.data(), line.size());
}

}  // namespace kestra::protocol
