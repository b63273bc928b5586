// A pseudo-terminal pair for the virtual printer: the printer sits on the
// master side, the tool opens the slave path like any serial port.
//
// Both sides are raw: the line discipline must not echo, translate CR/LF or
// treat XON/XOFF bytes as flow control on the printer's side, or the bytes the
// tool sent would not be the bytes the printer sees. (Termios calls on a
// master act on the slave's settings; the master's own side is raw from the
// start.) The pair also keeps one descriptor of the slave open for its whole
// life: once the last opener of a slave closes it, Linux reports a hang-up on
// the master for good, and the printer must survive the tool closing and
// reopening its port.
#pragma once

#include <string>

#include "link/unique_fd.h"

namespace kestra::sim {

class PseudoTerminal {
 public:
  // Opens a new pair; on failure Valid() is false and Error() says why.
  PseudoTerminal();

  bool Valid() const { return master_.valid(); }
  const std::string& Error() const { return error_; }
  int Master() const { return master_.get(); }
  const std::string& SlavePath() const { return slavePath_; }

  // Closes both sides: the tool's reads and writes on the slave then fail as
  // on a line whose far end hung up.
  void Close();

 private:
  bool Fail(const char* step);

  link::UniqueFd master_;
  link::UniqueFd slaveKeeper_;
  std::string slavePath_;
  std::string error_;
};

}  // namespace kestra::sim
