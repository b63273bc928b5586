#include "link/workers.h"

#include <chrono>

#include "base/translatable.h"
#include "codec/escape_hex.h"
#include "link/clock.h"

namespace kestra::link {

namespace {

// The longest a receive worker waits for the line before it looks at
// ReceiveRunning again; the window's pause waits are reckoned from it.
constexpr std::uint32_t kReceivePollMs = 100;
constexpr std::uint32_t kSendByteTimeoutMs = 1000;
// A printer that never stops talking must not keep the main thread in the
// drain for good; a megabyte is far more than any reply this tool asks for.
constexpr std::size_t kMaxDrainBytes = std::size_t{1} << 20;
// What one hand-over to the pane may carry. A printer streaming a listing
// keeps the line busy, so "until the line is empty" may not come for a long
// time; the window has to paint and answer clicks between batches, and the
// pane appends this much in a few milliseconds. At 921600 baud the line
// brings about 9 KB per poll, far below it.
constexpr std::size_t kMaxBatchBytes = std::size_t{64} << 10;

Clock& ClockOf(const LinkIo& link) {
  return link.clock != nullptr ? *link.clock : SystemClock();
}

// Serial and network links only: everything the input holds, up to kMaxDrainBytes.
std::string DrainSerialInput(const LinkIo& link) {
  std::string received;
  if (!CarriesLikeSerial(link.link->Kind())) return received;
  // Each read takes at most 450 bytes; what arrived beyond that stays queued
  // for the next read instead of being purged, so read until nothing is left.
  while (received.size() < kMaxDrainBytes) {
    const ReadResult chunk = link.read();
    if (chunk.text.empty()) break;
    received += chunk.text;
  }
  return received;
}

// The drain's one insert, made even when nothing was read: it removes the
// pane's selection.
void ShowDrained(const ReceivePane& pane, const std::string& received) {
  pane.insert(pane.hexViewChecked() ? codec::EscapesToHex(received) : received);
}

}  // namespace

std::string_view SendProblemText(SendProblem problem) {
  switch (problem) {
    case SendProblem::IllegalHexCharacter:
      return QT_TRANSLATE_NOOP("Link", "有非法字符,不能打印");
    case SendProblem::HexGroupTooLong:
      return QT_TRANSLATE_NOOP("Link", "输入语法错误,请连续输入1~2个字符");
    case SendProblem::WriteFailed:
      break;
  }
  return QT_TRANSLATE_NOOP("Link", "数据发送失败");
}

SendBytes BuildSendBytes(std::string_view pageText, bool hexView) {
  SendBytes result;
  if (!hexView) {
    result.bytes = codec::EscapesToBytes(pageText);
    return result;
  }
  const codec::NormalizedHex normalized = codec::NormalizeHex(pageText);
  if (normalized.result == -1 || normalized.result == -2) {
    result.ok = false;
    result.problem =
        normalized.result == -1 ? SendProblem::IllegalHexCharacter : SendProblem::HexGroupTooLong;
    return result;
  }
  result.bytes = codec::HexToBytes(normalized.text);
  return result;
}

void FlushReceived(const LinkIo& link, const ReceivePane& pane) {
  ShowDrained(pane, DrainSerialInput(link));
}

Receive_Thread::Receive_Thread(LinkIo link, HandOver handOver, ReceivePane pane,
                               const std::atomic<bool>& receiveRunning,
                               const DisplayBacklog* backlog)
    : link_(std::move(link)),
      handOver_(std::move(handOver)),
      pane_(std::move(pane)),
      receiveRunning_(receiveRunning),
      backlog_(backlog) {
  thread_ = std::thread(&Receive_Thread::Execute, this);
}

Receive_Thread::~Receive_Thread() {
  Join();
}

void Receive_Thread::Join() {
  if (thread_.joinable()) thread_.join();
}

void Receive_Thread::WaitForLine() {
  if (link_.waitReadable) {
    link_.waitReadable(kReceivePollMs);
  } else {
    ClockOf(link_).SleepMs(kReceivePollMs);
  }
}

std::string Receive_Thread::TakeWhatArrived() {
  // One read takes at most 450 bytes, so read until the line is empty: a
  // fast line brings many times that between two looks. A pause stops the
  // reading at once (after the first read, as one poll always read once), so
  // the caller's wait covers this worker's last hand-over.
  std::string batch;
  do {
    const ReadResult chunk = link_.read();
    if (chunk.text.empty()) break;
    batch += chunk.text;
  } while (batch.size() < kMaxBatchBytes && receiveRunning_.load());
  return batch;
}

void Receive_Thread::Execute() {
  // The port's error state needs no clearing here: ReadData clears it before
  // every read.
  while (receiveRunning_.load()) {
    // While the window has more to show than it shows in a while, the bytes
    // stay in the line's input (display_backlog.h). The wait is no longer
    // than a poll, so a pause still ends this worker within one.
    if (backlog_ != nullptr && !backlog_->WaitForRoom(kReceivePollMs)) continue;
    WaitForLine();
    const std::string batch = TakeWhatArrived();
    if (batch.empty()) continue;
    // The batch is converted on the main thread by itself: a CR ending this
    // batch is shown as <\x0D> even if its LF starts the next one.
    handOver_([this, &batch] {
      const std::string text =
          pane_.hexViewChecked() ? codec::EscapesToHex(batch) : codec::BytesToEscapes(batch);
      if (pane_.receive) {
        pane_.receive(text);
      } else {
        pane_.insert(text);
      }
    });
  }
  ended_ = true;
}

Send_Thread::Send_Thread(LinkIo link, HandOver handOver, SendPage page,
                         const std::atomic<bool>& sendActive)
    : link_(std::move(link)),
      handOver_(std::move(handOver)),
      page_(std::move(page)),
      sendActive_(sendActive) {
  thread_ = std::thread(&Send_Thread::Execute, this);
}

Send_Thread::~Send_Thread() {
  Join();
}

void Send_Thread::Join() {
  if (thread_.joinable()) thread_.join();
}

void Send_Thread::Execute() {
  handOver_([this] { page_.setSendButtonEnabled(false); });
  // In force from here, even when the page turns out to hold nothing.
  link_.link->PutLimitInForce(kSendByteTimeoutMs);

  // The page belongs to the main thread: it converts it there and shows its
  // own hex messages.
  SendBytes send;
  handOver_([this, &send] {
    send = BuildSendBytes(page_.text(), page_.hexViewChecked());
    if (!send.ok) page_.report(send.problem);
  });

  // One write per byte, so that clearing SendActive stops the send between
  // any two bytes; the bytes after that are skipped, not written.
  for (const char byte : send.bytes) {
    if (!sendActive_.load()) break;
    if (!link_.write(&byte, 1, kSendByteTimeoutMs)) {
      handOver_([this] { page_.report(SendProblem::WriteFailed); });
      break;
    }
  }

  handOver_([this] { page_.setSendButtonEnabled(true); });
  ended_ = true;
}

TerminalWorkers::TerminalWorkers(LinkIo link, HandOver handOver, ReceivePane pane, SendPage page)
    : link_(std::move(link)),
      handOver_(std::move(handOver)),
      pane_(std::move(pane)),
      page_(std::move(page)) {}

TerminalWorkers::~TerminalWorkers() = default;

void TerminalWorkers::Reap() {
  std::erase_if(receivers_, [](const auto& worker) { return worker->Ended(); });
  if (sender_ && sender_->Ended()) sender_.reset();
}

void TerminalWorkers::StartReceiveWorker() {
  Reap();
  receivers_.push_back(
      std::make_unique<Receive_Thread>(link_, handOver_, pane_, ReceiveRunning, &ReceiveBacklog));
}

bool TerminalWorkers::StartSend() {
  Reap();
  if (sender_) return false;
  // Raised here, before the worker exists, so that an exit that clears it
  // right after this Send stops the new worker too.
  SendActive = true;
  sender_ = std::make_unique<Send_Thread>(link_, handOver_, page_, SendActive);
  return true;
}

bool TerminalWorkers::SendRunning() const {
  return sender_ && !sender_->Ended();
}

bool TerminalWorkers::ReceiveWorkerAlive() const {
  for (const auto& worker : receivers_) {
    if (!worker->Ended()) return true;
  }
  return false;
}

void TerminalWorkers::FlushReceived() {
  // Only this window's own workers count: another window's receive worker
  // reads another link. ReceiveWorkerAlive holds from the worker's creation
  // on, so a worker started just before this drain is seen too.
  const bool workerShowsInput = ReceiveRunning.load() && ReceiveWorkerAlive();
  ShowDrained(pane_, workerShowsInput ? std::string() : DrainSerialInput(link_));
}

void TerminalWorkers::WaitForAll(const std::function<void()>& processEvents) {
  while (SendRunning() || ReceiveWorkerAlive()) {
    processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  receivers_.clear();
  sender_.reset();
}

}  // namespace kestra::link
