// A network printer on the loopback address for the window tests: small
// enough that a test can tell exactly what it did. It listens on 127.0.0.1 at
// a port the system picks and serves one connection at a time (a further
// connection waits in the listening socket's queue until the one before it
// ends, as with a printer's single raw-print channel). It records every byte
// it receives, answers the link test (STX 'k') with 'Y' and any other
// command it was told to answer, and can reset its connection the way a
// printer switched off under a job does.
//
// One thread of its own polls the listening socket, the connection and a
// wake pipe; every member function may be called from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "link/unique_fd.h"

namespace kestra::ui::testing {

class LoopbackPrinter {
 public:
  LoopbackPrinter();
  ~LoopbackPrinter();
  LoopbackPrinter(const LoopbackPrinter&) = delete;
  LoopbackPrinter& operator=(const LoopbackPrinter&) = delete;

  // False when the socket could not be set up; Error() says why.
  bool Listening() const { return port_ != 0; }
  const std::string& Error() const { return error_; }
  std::uint16_t Port() const { return port_; }

  // Answers command with reply each time command arrives whole.
  void Answer(const std::string& command, const std::string& reply);
  // Takes commands but answers none, the link test included.
  void SetSilent(bool silent);

  std::string Received() const;
  void ClearReceived();
  bool WaitForReceived(std::size_t count, std::chrono::milliseconds within) const;
  // Connections taken so far, and whether one is being served now.
  int Accepted() const;
  bool Connected() const;
  bool WaitForConnections(int count, std::chrono::milliseconds within) const;
  // Sends bytes of its own accord on the connection being served.
  bool SendNow(const std::string& bytes);
  // Resets the connection being served (an RST, not an orderly close) and
  // returns once it is gone; the printer then takes the next connection.
  void ResetConnection();

 private:
  void Serve();
  void Wake();
  // Under mutex_: answers every command that the bytes from scanFrom_ on
  // complete.
  void AnswerNewCommands(int connection);

  link::UniqueFd listener_;
  link::UniqueFd wakeRead_;
  link::UniqueFd wakeWrite_;
  std::uint16_t port_ = 0;
  std::string error_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<std::string, std::string> answers_;
  bool silent_ = false;
  bool stopping_ = false;
  bool resetWanted_ = false;
  std::string received_;
  std::size_t scanFrom_ = 0;
  std::string toSend_;
  int accepted_ = 0;
  bool connected_ = false;
  std::thread thread_;
};

// A loopback port nothing listens on: bound, noted and let go, so a connect
// there is refused.
std::uint16_t RefusingLoopbackPort();

}  // namespace kestra::ui::testing
