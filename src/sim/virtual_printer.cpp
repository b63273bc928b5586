#include "sim/virtual_printer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace kestra::sim {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadBlock = 4096;
constexpr auto kSendNowLimit = std::chrono::seconds(5);
// After a failed read the master is left alone this long instead of being
// polled again at once, so a line in a bad state cannot make the thread spin.
constexpr auto kReadBackoff = std::chrono::milliseconds(20);

// One write of the stream at most; a pseudo-terminal takes about this much
// before it reports itself full.
constexpr std::size_t kStreamBlock = 16384;
// A rated stream that fell behind (the line was full, the machine busy)
// catches up by at most this much time, not in one burst of everything owed.
constexpr auto kStreamCatchUp = std::chrono::milliseconds(100);
constexpr std::size_t kStreamLine = 64;  // bytes per line, CR LF included

std::int64_t MonotonicMs(Clock::time_point at) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}

}  // namespace

VirtualPrinter::VirtualPrinter(model::PrinterProfile profile) : model_(std::move(profile)) {
  pty_.emplace();
  if (!pty_->Valid()) {
    error_ = pty_->Error();
    pty_.reset();
    return;
  }
  devicePath_ = pty_->SlavePath();
  Start();
}

VirtualPrinter::VirtualPrinter(TcpListen listen, model::PrinterProfile profile)
    : model_(std::move(profile)) {
  listener_.emplace(listen.address, listen.port);
  if (!listener_->Valid()) {
    error_ = listener_->Error();
    listener_.reset();
    return;
  }
  devicePath_ = listener_->Url();
  tcpPort_ = listener_->Port();
  Start();
}

void VirtualPrinter::Start() {
  wake_.reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (!wake_.valid()) {
    error_ = std::string("eventfd: ") + std::strerror(errno);
    pty_.reset();
    listener_.reset();
    devicePath_.clear();
    tcpPort_ = 0;
    return;
  }
  thread_ = std::thread([this] { Run(); });
}

VirtualPrinter::~VirtualPrinter() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  Wake();
  thread_.join();
}

void VirtualPrinter::Wake() const {
  const std::uint64_t one = 1;
  // A full counter (never reached here) would still leave the thread awake.
  [[maybe_unused]] const ssize_t written = ::write(wake_.get(), &one, sizeof one);
}

void VirtualPrinter::Run() {
  // A paced line's characters are due about 100 us apart at 115200 baud; the
  // kernel's default 50 us of timer slack would stretch every one of them.
  ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  std::unique_lock lock(mutex_);
  Clock::time_point readPausedUntil{};
  while (!stop_) {
    if (hangUpRequested_ && !hungUp_) CloseForGood();
    if (dropAfter_ && *dropAfter_ == 0 && LineFd() >= 0) DropLine();
    const int line = LineFd();
    const Clock::time_point now = Clock::now();
    // Nanoseconds, not milliseconds: a paced line's characters are due
    // about 100 us apart at 115200 baud.
    std::optional<Clock::duration> timeout;
    const auto waitAtMost = [&](Clock::duration wait) {
      timeout = timeout ? std::min(*timeout, wait) : wait;
    };
    short events = 0;
    if (line >= 0) {
      // A paced line takes the next characters once the last have crossed.
      const Clock::time_point readFrom = std::max(readPausedUntil, inboundFreeAt_);
      if (reading_ && now >= readFrom) {
        events |= POLLIN;
      } else if (reading_) {
        waitAtMost(readFrom - now);
      }
      if (!outgoing_.empty()) {
        if (outgoing_.front().due <= now) {
          events |= POLLOUT;
        } else {
          waitAtMost(outgoing_.front().due - now);
        }
      }
      if (StreamWanted()) {
        int untilAllowed = -1;
        if (StreamAllowance(now, untilAllowed) > 0) {
          events |= POLLOUT;
        } else if (untilAllowed >= 0) {
          waitAtMost(std::chrono::milliseconds(untilAllowed));
        }
      }
    }
    // Over TCP the next connection is taken up once the one before it ends.
    const int listening =
        listener_ && listener_->Valid() && !connection_.valid() ? listener_->Fd() : -1;
    pollfd fds[3] = {{wake_.get(), POLLIN, 0}, {line, events, 0}, {listening, POLLIN, 0}};
    timespec wait{};
    if (timeout) {
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*timeout).count();
      wait.tv_sec = static_cast<time_t>(ns / 1000000000);
      wait.tv_nsec = static_cast<long>(ns % 1000000000);
    }
    lock.unlock();
    const int ready = ::ppoll(fds, 3, timeout ? &wait : nullptr, nullptr);
    lock.lock();
    if (ready <= 0) continue;
    if (fds[0].revents & POLLIN) {
      std::uint64_t count;
      [[maybe_unused]] const ssize_t drained = ::read(wake_.get(), &count, sizeof count);
    }
    if (hungUp_ || stop_) continue;
    if (fds[2].revents & POLLIN) Accept();
    const short revents = fds[1].revents;
    if ((revents & POLLIN) && reading_) {
      ReadLine();
      if (slowReadBytes_ > 0) readPausedUntil = Clock::now() + slowReadPause_;
    } else if ((revents & (POLLHUP | POLLERR)) && connection_.valid()) {
      // The tool reset the connection, or it failed: nothing more will
      // come on it or go out on it.
      EndConnection(false);
    } else if ((revents & (POLLHUP | POLLERR)) && (events & POLLIN)) {
      readPausedUntil = Clock::now() + kReadBackoff;
    }
    if ((revents & POLLOUT) && LineFd() >= 0) {
      WriteDue();
      // Answers first: the stream goes on once nothing due is waiting.
      if (StreamWanted() && (outgoing_.empty() || outgoing_.front().due > Clock::now())) {
        WriteStream();
      }
    }
  }
}

// Called with the mutex held, on the printer's thread.
int VirtualPrinter::LineFd() const {
  if (hungUp_) return -1;
  return pty_ ? pty_->Master() : connection_.get();
}

// Called with the mutex held, on the printer's thread.
void VirtualPrinter::Accept() {
  link::UniqueFd connection = listener_->Accept();
  // Gone before it was taken (the tool gave up): the next one, if any, is
  // taken on the next turn.
  if (!connection.valid()) return;
  // The printer's answers go out when it writes them, not when the tool's
  // acknowledgement of the last piece comes back: the answer's timing is
  // the printer's own (late, in chunks, paced), as on a serial line.
  const int on = 1;
  ::setsockopt(connection.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  connection_ = std::move(connection);
  ++connections_;
  changed_.notify_all();
}

// Called with the mutex held, on the printer's thread.
void VirtualPrinter::EndConnection(bool reset) {
  if (reset) {
    ResetConnection(connection_);
  } else {
    connection_.reset();
  }
  DropOutgoing();
  changed_.notify_all();
}

// Called with the mutex held, on the printer's thread.
void VirtualPrinter::DropLine() {
  dropAfter_.reset();
  if (pty_) {
    CloseForGood();
  } else {
    EndConnection(true);
  }
}

// Called with the mutex held, on the printer's thread.
void VirtualPrinter::CloseForGood() {
  if (pty_) pty_->Close();
  // In order: the tool reads the end of the stream as a hang-up.
  connection_.reset();
  if (listener_) listener_->Close();
  DropOutgoing();
  hungUp_ = true;
  changed_.notify_all();
}

// Called with the mutex held. Nothing queued can reach the tool any more:
// the line or the connection it was meant for is gone.
void VirtualPrinter::DropOutgoing() {
  for (const Outgoing& outgoing : outgoing_) {
    if (outgoing.urgent) *outgoing.urgent = Delivery::kDropped;
  }
  outgoing_.clear();
}

// Called with the mutex held, on the printer's thread.
long VirtualPrinter::WriteLine(const std::string& bytes) {
  if (pty_) return ::write(pty_->Master(), bytes.data(), bytes.size());
  // Without MSG_NOSIGNAL a connection the tool has closed would raise
  // SIGPIPE and end the whole program the printer runs in.
  const ssize_t count = ::send(connection_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
  if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
    EndConnection(false);
  }
  return count;
}

// Called with the mutex held.
bool VirtualPrinter::StreamWanted() const {
  return streaming_ && (streamTotal_ == 0 || streamed_ < streamTotal_);
}

// Called with the mutex held.
std::uint64_t VirtualPrinter::StreamAllowance(Clock::time_point now, int& waitMs) const {
  std::uint64_t left = streamTotal_ == 0 ? kStreamBlock : streamTotal_ - streamed_;
  left = std::min<std::uint64_t>(left, kStreamBlock);
  if (streamRate_ == 0) return left;
  const Clock::time_point from = std::max(streamDue_, now - kStreamCatchUp);
  if (now < from) {
    waitMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(from - now).count());
    return 0;
  }
  const auto owedUs = std::chrono::duration_cast<std::chrono::microseconds>(now - from).count();
  const std::uint64_t owed = static_cast<std::uint64_t>(owedUs) * streamRate_ / 1000000;
  if (owed == 0) {
    // Until the next whole byte is owed.
    const auto usPerByte = static_cast<std::int64_t>(1000000 / streamRate_) + 1;
    waitMs = static_cast<int>(std::max<std::int64_t>(1, (usPerByte - owedUs + 999) / 1000));
  }
  return std::min(owed, left);
}

// Called with the mutex held, on the printer's thread.
void VirtualPrinter::WriteStream() {
  if (LineFd() < 0) return;
  const Clock::time_point now = Clock::now();
  int unused = 0;
  const std::uint64_t allowed = StreamAllowance(now, unused);
  if (allowed == 0) return;
  const std::string block = StreamText(streamed_, static_cast<std::size_t>(allowed));
  const long count = WriteLine(block);
  if (count <= 0) return;  // the line is full; poll says when it takes more
  const auto written = static_cast<std::uint64_t>(count);
  streamed_ += written;
  if (streamRate_ > 0) {
    streamDue_ = std::max(streamDue_, now - kStreamCatchUp) +
                 std::chrono::microseconds(written * 1000000 / streamRate_);
  }
  changed_.notify_all();
}

std::string VirtualPrinter::StreamText(std::uint64_t offset, std::size_t length) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr std::size_t kLetterCount = sizeof kLetters - 1;
  std::string text;
  text.reserve(length);
  std::uint64_t line = offset / kStreamLine;
  std::size_t column = static_cast<std::size_t>(offset % kStreamLine);
  char number[16];
  while (text.size() < length) {
    // "00000042 " then letters from a place that moves with the line, CR LF.
    std::snprintf(number, sizeof number, "%08llu ",
                  static_cast<unsigned long long>(line % 100000000));
    for (; column < kStreamLine && text.size() < length; ++column) {
      if (column < 9) {
        text += number[column];
      } else if (column < kStreamLine - 2) {
        text += kLetters[(line + column) % kLetterCount];
      } else {
        text += column == kStreamLine - 2 ? '\r' : '\n';
      }
    }
    ++line;
    column = 0;
  }
  return text;
}

void VirtualPrinter::StartStream(std::uint64_t bytesPerSecond, std::uint64_t totalBytes) {
  {
    std::lock_guard lock(mutex_);
    streaming_ = true;
    streamRate_ = bytesPerSecond;
    streamTotal_ = totalBytes;
    streamed_ = 0;
    streamDue_ = Clock::now();
  }
  Wake();
}

void VirtualPrinter::StopStream() {
  {
    std::lock_guard lock(mutex_);
    streaming_ = false;
  }
  Wake();
}

std::uint64_t VirtualPrinter::StreamedBytes() const {
  std::lock_guard lock(mutex_);
  return streamed_;
}

// Called with the mutex held, on the printer's thread.
void VirtualPrinter::ReadLine() {
  // Told to drop the line after no more bytes while poll waited.
  if (dropAfter_ && *dropAfter_ == 0) {
    DropLine();
    return;
  }
  char buffer[kReadBlock];
  std::size_t wanted = slowReadBytes_ > 0 ? std::min(slowReadBytes_, sizeof buffer) : sizeof buffer;
  // A paced line carries about a millisecond's worth at a time; the rest
  // waits in the pseudo-terminal, whose filling holds up the tool's writes
  // as a real line's would.
  if (characterTime_ > Clock::duration::zero()) {
    const auto perMillisecond =
        static_cast<std::size_t>(std::chrono::milliseconds(1) / characterTime_ + 1);
    wanted = std::min(wanted, perMillisecond);
  }
  // A line to be dropped takes exactly the bytes it was told to; the rest
  // is lost with it.
  if (dropAfter_) wanted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, *dropAfter_));
  const ssize_t count = ::read(LineFd(), buffer, wanted);
  if (count == 0 && connection_.valid()) {
    EndConnection(false);  // the tool closed the connection
    return;
  }
  if (count < 0 && connection_.valid() && errno != EAGAIN && errno != EWOULDBLOCK &&
      errno != EINTR) {
    EndConnection(false);  // the tool reset it
    return;
  }
  if (count <= 0) return;
  const Clock::time_point at = Clock::now();
  // On a paced line the last of these bytes is in only once every byte
  // before it has crossed; the printer cannot answer before that.
  Clock::time_point heard = at;
  if (characterTime_ > Clock::duration::zero()) {
    inboundFreeAt_ = std::max(at, inboundFreeAt_) + characterTime_ * count;
    heard = inboundFreeAt_;
  }
  std::string bytes(buffer, static_cast<std::size_t>(count));
  std::string reply = model_.Feed(bytes, MonotonicMs(at));
  received_.push_back(LineChunk{at, std::move(bytes)});
  receivedCount_ += static_cast<std::size_t>(count);
  if (!reply.empty() && !silent_) {
    if (garbled_) Garble(reply);
    QueueReply(std::move(reply), heard);
  }
  if (dropAfter_) {
    *dropAfter_ -= static_cast<std::uint64_t>(count);
    if (*dropAfter_ == 0) DropLine();
  }
  changed_.notify_all();
}

void VirtualPrinter::QueueReply(std::string reply, Clock::time_point receivedAt) {
  const Clock::time_point first = receivedAt + replyDelay_;
  if (characterTime_ > Clock::duration::zero()) {
    // Each character is on the tool's side once it has crossed the line,
    // one character time after the one before.
    Clock::time_point lineFree = std::max(first, outboundFreeAt_);
    for (const char character : reply) {
      lineFree += characterTime_;
      outgoing_.push_back(Outgoing{lineFree, std::string(1, character), nullptr});
    }
    outboundFreeAt_ = lineFree;
    return;
  }
  if (chunkSize_ == 0) {
    outgoing_.push_back(Outgoing{first, std::move(reply), nullptr});
    return;
  }
  std::size_t index = 0;
  for (std::size_t offset = 0; offset < reply.size(); offset += chunkSize_, ++index) {
    outgoing_.push_back(Outgoing{first + chunkGap_ * static_cast<int>(index),
                                 reply.substr(offset, chunkSize_), nullptr});
  }
}

// Called with the mutex held, on the printer's thread.
void VirtualPrinter::WriteDue() {
  const Clock::time_point now = Clock::now();
  while (LineFd() >= 0 && !outgoing_.empty() && outgoing_.front().due <= now) {
    Outgoing& front = outgoing_.front();
    const long count = WriteLine(front.bytes);
    // The line is full (poll says when it takes more), or the connection
    // failed and took the queue with it.
    if (count <= 0) return;
    sent_.push_back(
        LineChunk{Clock::now(), front.bytes.substr(0, static_cast<std::size_t>(count))});
    front.bytes.erase(0, static_cast<std::size_t>(count));
    if (!front.bytes.empty()) return;
    if (front.urgent) *front.urgent = Delivery::kWritten;
    outgoing_.pop_front();
    changed_.notify_all();
  }
}

template <typename Predicate>
bool VirtualPrinter::WaitUntil(std::chrono::milliseconds timeout, Predicate predicate) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, predicate);
}

std::string VirtualPrinter::Received() const {
  std::lock_guard lock(mutex_);
  std::string all;
  all.reserve(receivedCount_);
  for (const LineChunk& chunk : received_) all += chunk.bytes;
  return all;
}

std::vector<LineChunk> VirtualPrinter::ReceivedChunks() const {
  std::lock_guard lock(mutex_);
  return received_;
}

bool VirtualPrinter::WaitForReceived(std::size_t count, std::chrono::milliseconds timeout) const {
  return WaitUntil(timeout, [&] { return receivedCount_ >= count; });
}

bool VirtualPrinter::WaitUntilAnswered(std::chrono::milliseconds timeout) const {
  return WaitUntil(timeout, [&] { return outgoing_.empty() || hungUp_; });
}

void VirtualPrinter::ClearReceived() {
  std::lock_guard lock(mutex_);
  received_.clear();
  receivedCount_ = 0;
}

std::vector<LineChunk> VirtualPrinter::Sent() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

std::vector<model::SimCommand> VirtualPrinter::Commands() const {
  std::lock_guard lock(mutex_);
  return model_.Commands();
}

bool VirtualPrinter::WaitForCommands(std::size_t count, std::chrono::milliseconds timeout) const {
  return WaitUntil(timeout, [&] { return model_.Commands().size() >= count; });
}

std::string VirtualPrinter::PlainText() const {
  std::lock_guard lock(mutex_);
  return model_.PlainText();
}

std::string VirtualPrinter::FirmwareImage() const {
  std::lock_guard lock(mutex_);
  return model_.FirmwareImage();
}

std::uint16_t VirtualPrinter::Word(int address) const {
  std::lock_guard lock(mutex_);
  return model_.Word(address);
}

void VirtualPrinter::SetWord(int address, std::uint16_t value) {
  std::lock_guard lock(mutex_);
  model_.SetWord(address, value);
}

std::uint32_t VirtualPrinter::LabelCounter() const {
  std::lock_guard lock(mutex_);
  return model_.LabelCounter();
}

model::PrinterProfile VirtualPrinter::Profile() const {
  std::lock_guard lock(mutex_);
  return model_.Profile();
}

void VirtualPrinter::UpdateProfile(const std::function<void(model::PrinterProfile&)>& change) {
  std::lock_guard lock(mutex_);
  change(model_.Profile());
}

void VirtualPrinter::SetVersionText(std::string text) {
  UpdateProfile([&](model::PrinterProfile& profile) { profile.versionText = std::move(text); });
}

void VirtualPrinter::SetSilent(bool silent) {
  std::lock_guard lock(mutex_);
  silent_ = silent;
}

void VirtualPrinter::SetGarbled(bool garbled) {
  std::lock_guard lock(mutex_);
  garbled_ = garbled;
}

// Line noise or a printer of another command language: as many bytes as the
// answer, none of them the answer's, and no line end where one was. Flipping
// the high bit and a few low ones turns digits and letters into bytes that
// are neither hex digits nor the link test's "Y".
void VirtualPrinter::Garble(std::string& reply) {
  for (char& byte : reply) byte = static_cast<char>(static_cast<unsigned char>(byte) ^ 0xA5);
}

void VirtualPrinter::SetReplyDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  replyDelay_ = delay;
}

void VirtualPrinter::SetLinePace(std::uint32_t baud, int bitsPerCharacter) {
  std::lock_guard lock(mutex_);
  characterTime_ =
      baud == 0 ? Clock::duration::zero()
                : std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<double>(static_cast<double>(bitsPerCharacter) / baud));
}

Clock::time_point VirtualPrinter::LineQuietAt() const {
  std::lock_guard lock(mutex_);
  return std::max(inboundFreeAt_, outboundFreeAt_);
}

void VirtualPrinter::SetReplyChunks(std::size_t chunkSize, std::chrono::milliseconds gap) {
  std::lock_guard lock(mutex_);
  chunkSize_ = chunkSize;
  chunkGap_ = gap;
}

void VirtualPrinter::SetReading(bool reading) {
  {
    std::lock_guard lock(mutex_);
    reading_ = reading;
  }
  Wake();
}

void VirtualPrinter::SetSlowReading(std::size_t bytesPerRead, std::chrono::milliseconds pause) {
  {
    std::lock_guard lock(mutex_);
    slowReadBytes_ = bytesPerRead;
    slowReadPause_ = pause;
  }
  Wake();
}

bool VirtualPrinter::SendNow(std::string bytes) {
  if (!Running() || bytes.empty()) return false;
  const auto delivery = std::make_shared<Delivery>(Delivery::kQueued);
  {
    std::lock_guard lock(mutex_);
    if (hungUp_ || hangUpRequested_) return false;
    // Ahead of the answers, behind bytes already sent this way, so that an
    // XOFF and the XON after it keep their order.
    auto position = outgoing_.begin();
    while (position != outgoing_.end() && position->urgent) ++position;
    outgoing_.insert(position, Outgoing{Clock::now(), std::move(bytes), delivery});
  }
  Wake();
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, kSendNowLimit, [&] { return *delivery != Delivery::kQueued || hungUp_; });
  return *delivery == Delivery::kWritten && !hungUp_;
}

void VirtualPrinter::SetDropAfter(std::uint64_t bytes) {
  {
    std::lock_guard lock(mutex_);
    dropAfter_ = bytes;
  }
  Wake();
}

void VirtualPrinter::CancelDrop() {
  std::lock_guard lock(mutex_);
  dropAfter_.reset();
}

std::uint64_t VirtualPrinter::Connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

bool VirtualPrinter::WaitForConnections(std::uint64_t count,
                                        std::chrono::milliseconds timeout) const {
  return WaitUntil(timeout, [&] { return connections_ >= count; });
}

void VirtualPrinter::HangUp() {
  if (!Running()) return;
  {
    std::lock_guard lock(mutex_);
    hangUpRequested_ = true;
  }
  Wake();
  WaitUntil(std::chrono::duration_cast<std::chrono::milliseconds>(kSendNowLimit),
            [&] { return hungUp_; });
}

bool VirtualPrinter::HungUp() const {
  std::lock_guard lock(mutex_);
  return hungUp_;
}

}  // namespace kestra::sim
