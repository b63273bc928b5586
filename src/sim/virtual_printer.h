// A printer of this command language on a pseudo-terminal or a TCP port,
// for trying the tool and for tests without hardware.
//
// On a pseudo-terminal the printer sits on the master side; DevicePath() is
// the slave, which the tool opens as its serial port. Over TCP it is a
// network printer: it listens on an address and port (a real one takes raw
// TCP on port 9100 and speaks the same command language there as on its
// serial port) and serves one connection at a time. Further connections
// wait in the listening socket's backlog: the tool's connect succeeds, but
// nothing is read or answered on it until the connection before it ends.
// When the tool closes its connection the printer takes the next; what it
// holds (words, received bytes, commands) lasts across connections, as it
// lasts across the pseudo-terminal's closes and opens. Answers still queued
// for a connection that ended are dropped with it.
//
// One thread of its own polls the line (the master, or the connection being
// served), the listening socket while no connection is, and a wake
// descriptor: it reads whatever arrives, records it with the time it came,
// hands it to the PrinterModel and queues the model's answer. Answers go out
// when due, which lets the printer answer late or in chunks. Every member
// function may be called from any thread; state is guarded by one mutex, and
// the descriptors are touched only by the printer's thread.
//
// A stream on demand, as a printer dumping a long listing: printable lines
// of its own accord, at a given rate or as fast as the line takes them, for
// watching the receive pane keep up and for measuring it. Over TCP it goes
// to whichever connection is up and waits while none is.
//
// A line paced at a baud rate on demand, for measuring against what the
// bytes need on a real line.
//
// Faults on demand, for the link's error paths: stay silent (commands are
// still taken), answer garbage, answer late, answer in chunks with gaps, read
// slowly (a long send then takes seconds), stop reading (the tool's writes
// then fill the line and time out), send XOFF/XON, drop the line after a
// given number of bytes, hang up (close the line for good).
//
// The destructor stops the thread and closes every descriptor; it never waits
// on the line.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/unique_fd.h"
#include "model/printer_model.h"
#include "model/printer_profile.h"
#include "sim/pseudo_terminal.h"
#include "sim/tcp_listener.h"

namespace kestra::sim {

struct LineChunk {
  std::chrono::steady_clock::time_point at;
  std::string bytes;
};

// Where a printer served over TCP listens: a numeric IPv4 or IPv6 address
// (the loopback address unless a test or a user names another) and a port,
// 0 for a free one the system picks.
struct TcpListen {
  std::string address = "127.0.0.1";
  std::uint16_t port = 0;
};

class VirtualPrinter {
 public:
  // On a new pseudo-terminal.
  explicit VirtualPrinter(model::PrinterProfile profile = {});
  // Listening on a TCP port.
  explicit VirtualPrinter(TcpListen listen, model::PrinterProfile profile = {});
  ~VirtualPrinter();
  VirtualPrinter(const VirtualPrinter&) = delete;
  VirtualPrinter& operator=(const VirtualPrinter&) = delete;

  // False when the pseudo-terminal or the listening socket could not be set
  // up; Error() says why.
  bool Running() const { return thread_.joinable(); }
  const std::string& Error() const { return error_; }
  // What the tool opens: the slave device, for example /dev/pts/3, or over
  // TCP the address as the tool takes it, "tcp://127.0.0.1:9100" or
  // "tcp://[::1]:9100".
  const std::string& DevicePath() const { return devicePath_; }
  // The TCP port listened on (the one the system picked when 0 was asked
  // for); 0 on a pseudo-terminal.
  std::uint16_t TcpPort() const { return tcpPort_; }
  // Over TCP: how many connections have been taken up so far, and waiting
  // until count have (false when timeout ran out first).
  std::uint64_t Connections() const;
  bool WaitForConnections(std::uint64_t count, std::chrono::milliseconds timeout) const;

  // Everything received so far, in order, and the same in the pieces the
  // line delivered them in, each with the time it was read.
  std::string Received() const;
  std::vector<LineChunk> ReceivedChunks() const;
  // True once at least count bytes have been received in all; false when
  // timeout ran out first.
  bool WaitForReceived(std::size_t count, std::chrono::milliseconds timeout) const;
  void ClearReceived();
  // True once every answer queued so far is on the line (late and chunked
  // ones included); false when timeout ran out first.
  bool WaitUntilAnswered(std::chrono::milliseconds timeout) const;
  // What the printer wrote to the line, in the pieces it wrote, with times.
  std::vector<LineChunk> Sent() const;

  // The printer's side of things.
  std::vector<model::SimCommand> Commands() const;
  bool WaitForCommands(std::size_t count, std::chrono::milliseconds timeout) const;
  std::string PlainText() const;
  std::string FirmwareImage() const;
  std::uint16_t Word(int address) const;
  void SetWord(int address, std::uint16_t value);
  std::uint32_t LabelCounter() const;
  model::PrinterProfile Profile() const;
  void UpdateProfile(const std::function<void(model::PrinterProfile&)>& change);
  void SetVersionText(std::string text);

  // Streams StreamText from offset 0 on, about bytesPerSecond (0: as fast as
  // the line takes them) until totalBytes have gone (0: without end). Answers
  // to commands go out between the stream's writes. The stream is not kept in
  // Sent(): it may run for hours; StreamText says what went.
  void StartStream(std::uint64_t bytesPerSecond, std::uint64_t totalBytes = 0);
  void StopStream();
  // Bytes of the stream written to the line so far.
  std::uint64_t StreamedBytes() const;
  // length bytes of the stream from offset on: numbered lines of letters and
  // digits ending in CR LF, so a lost or repeated piece shows.
  static std::string StreamText(std::uint64_t offset, std::size_t length);

  // Faults.
  void SetSilent(bool silent);
  // Answers as long as the right ones, in bytes that mean nothing.
  void SetGarbled(bool garbled);
  void SetReplyDelay(std::chrono::milliseconds delay);
  // chunkSize 0 sends each answer whole.
  void SetReplyChunks(std::size_t chunkSize, std::chrono::milliseconds gap);
  // A line as slow as a real one at baud, bitsPerCharacter bit times per
  // character (the pseudo-terminal itself carries everything at once): the
  // printer takes the tool's characters no faster than the line carries
  // them, so a long write fills the pseudo-terminal and waits as it would on
  // a real line, and hears a command only once its last character has
  // crossed; an answer's characters reach the tool one character time apart.
  // Chunks and the stream are not paced. 0 baud: unpaced.
  void SetLinePace(std::uint32_t baud, int bitsPerCharacter);
  // On a paced line: when the last character received so far, and the last
  // one of the answers queued so far, will have crossed it.
  std::chrono::steady_clock::time_point LineQuietAt() const;
  // A printer that stopped reading also notices a connection's end only once
  // it reads again, and the connections waiting behind it wait that long.
  void SetReading(bool reading);
  // A busy printer: takes at most bytesPerRead bytes, then reads nothing for
  // pause, so the line fills and a long send takes its time. 0 reads freely.
  void SetSlowReading(std::size_t bytesPerRead, std::chrono::milliseconds pause);
  // Send bytes of the printer's own accord, ahead of any queued answer;
  // returns once they are on the line (false when hung up or not sent in 5 s;
  // over TCP also false when the connection ended first). Over TCP with no
  // connection up they go to the next connection, if it comes in time.
  bool SendNow(std::string bytes);
  bool SendXoff() { return SendNow("\x13"); }
  bool SendXon() { return SendNow("\x11"); }
  // Drops the line once bytes more bytes have been received, counted from
  // this call: the printer takes exactly that many into its record and its
  // model, then over TCP resets the connection (the tool sees ECONNRESET,
  // as when a printer loses power), discards whatever else the tool had
  // sent, and takes the next connection as usual; on a pseudo-terminal,
  // where a line cannot come back, it hangs up for good. It happens once: a
  // later call sets a new count, CancelDrop() none. With 0 the connection up
  // (over TCP, else the next one) is dropped at once.
  void SetDropAfter(std::uint64_t bytes);
  void CancelDrop();
  // Closes the line for good (over TCP: ends the connection up in order and
  // stops listening, so further connections are refused); returns once it
  // is closed.
  void HangUp();
  bool HungUp() const;

 private:
  // What became of bytes SendNow handed over.
  enum class Delivery { kQueued, kWritten, kDropped };
  struct Outgoing {
    std::chrono::steady_clock::time_point due;
    std::string bytes;
    // Set for bytes SendNow sent; it waits until they have a fate.
    std::shared_ptr<Delivery> urgent;
  };

  void Start();
  void Run();
  void Wake() const;
  // The descriptor the printer reads and writes: the master, or the
  // connection being served (-1 while none is, or once hung up).
  int LineFd() const;
  void Accept();
  // A connection ends: the tool closed it or it failed (reset false, closed
  // in order), or the printer drops it (reset true). Its answers go with it.
  void EndConnection(bool reset);
  void DropLine();
  void CloseForGood();
  void DropOutgoing();
  // write(), or send() without SIGPIPE on a connection, which a failure ends.
  long WriteLine(const std::string& bytes);
  void ReadLine();
  void WriteDue();
  bool StreamWanted() const;
  // Bytes the stream may write now; when none, ms until it may.
  std::uint64_t StreamAllowance(std::chrono::steady_clock::time_point now, int& waitMs) const;
  void WriteStream();
  void QueueReply(std::string reply, std::chrono::steady_clock::time_point receivedAt);
  static void Garble(std::string& reply);
  template <typename Predicate>
  bool WaitUntil(std::chrono::milliseconds timeout, Predicate predicate) const;

  // One of the two; touched only by the thread after construction.
  std::optional<PseudoTerminal> pty_;
  std::optional<TcpListener> listener_;
  link::UniqueFd connection_;  // touched only by the thread
  link::UniqueFd wake_;
  std::string devicePath_;
  std::uint16_t tcpPort_ = 0;
  std::string error_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  model::PrinterModel model_;
  std::vector<LineChunk> received_;
  std::size_t receivedCount_ = 0;
  std::vector<LineChunk> sent_;
  std::deque<Outgoing> outgoing_;
  std::uint64_t connections_ = 0;
  // Bytes still to take before the line is dropped; none: not to drop it.
  std::optional<std::uint64_t> dropAfter_;
  bool silent_ = false;
  bool garbled_ = false;
  std::chrono::milliseconds replyDelay_{0};
  std::size_t chunkSize_ = 0;
  std::chrono::milliseconds chunkGap_{0};
  // A paced line: one character's time, and when each direction is free.
  std::chrono::steady_clock::duration characterTime_{0};
  std::chrono::steady_clock::time_point inboundFreeAt_{};
  std::chrono::steady_clock::time_point outboundFreeAt_{};
  bool reading_ = true;
  std::size_t slowReadBytes_ = 0;
  std::chrono::milliseconds slowReadPause_{0};
  bool streaming_ = false;
  std::uint64_t streamRate_ = 0;
  std::uint64_t streamTotal_ = 0;
  std::uint64_t streamed_ = 0;
  // When the stream's next byte is due at its rate.
  std::chrono::steady_clock::time_point streamDue_{};
  bool hangUpRequested_ = false;
  bool hungUp_ = false;
  bool stop_ = false;

  std::thread thread_;
};

}  // namespace kestra::sim
