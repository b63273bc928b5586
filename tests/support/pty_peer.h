// The far end of a pseudo-terminal, standing in for the printer in the link
// tests until they run against the full virtual printer.
//
// The program under test opens path() like any serial port; the test talks
// through the master side here: it sends bytes, reads what the program wrote
// (with a time limit, never blocking for good), or hangs up. The slave side
// stays open here as well, so the tests can read back the settings the
// program gave the port. Every call only touches the master descriptor, so a
// test may use one peer from a helper thread while the main thread runs the
// link.
#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestra::test {

class PtyPeer {
 public:
  PtyPeer();
  ~PtyPeer();
  PtyPeer(const PtyPeer&) = delete;
  PtyPeer& operator=(const PtyPeer&) = delete;

  const std::string& path() const { return path_; }

  // Sends all of bytes, waiting for room up to timeoutMs; false on failure.
  bool Send(std::string_view bytes, int timeoutMs = 10000);
  // Whatever has arrived from the program, waiting up to timeoutMs for the
  // first byte and then taking all that is there.
  std::string Receive(int timeoutMs);
  // Collects until count bytes arrived or timeoutMs passed without any.
  std::string ReceiveExactly(std::size_t count, int idleTimeoutMs = 5000);
  // Closes the master: the program's side sees a hang-up.
  void HangUp();

  // The settings of the program's end, as the kernel holds them.
  termios SlaveSettings() const;
  std::int32_t SlaveBaud() const;
  // Bytes waiting to be read on the program's end.
  int SlaveInQueue() const;

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

// Open descriptors of this process, for tests that check nothing leaked.
int OpenDescriptorCount();

}  // namespace kestra::test
