// Runs a piece of a test with the rights of an ordinary user.
//
// Root passes every permission check, so a device node that the user may not
// open opens fine for root, and CI runs as root. The work runs in a forked
// child that first drops to the user "nobody" (when this process is root) and
// hands back the text it returns through a pipe; the parent compares it. An
// ordinary user needs no dropping, and the work runs in the child as well.
// The work must not use GoogleTest's assertions: they would land in the child.
//
// The work may need paths that have nothing to do with what the test checks:
// the program it starts, the folder of its files. Where the clone lies in a
// folder closed to other users (root's home, a mktemp -d folder), "nobody"
// cannot reach them, and the work would fail for that reason alone. So the
// run is told what the work needs, the child checks it after the drop, and a
// path out of reach comes back as unreachable: the test skips, saying why.
// A program to start is best run from a ReachableCopy (reachable_copy.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kestra::test {

// A path the work needs, and how: R_OK, W_OK, X_OK (run a program, or enter
// a folder), as access(2) takes them. Checked through every folder on the way.
struct Need {
  std::string path;
  int how;
};

struct UnprivilegedRun {
  bool ran = false;         // false: the child could not drop its rights, or a need
                            // was out of reach (why in output)
  std::string output;       // what the work returned
  std::string unreachable;  // not empty: the need out of reach, and why
};

UnprivilegedRun RunUnprivileged(const std::function<std::string()>& work,
                                const std::vector<Need>& needs = {});

// Whether this process is root: a test that needs a node of another group
// (chown) can only set it up as root.
bool RunningAsRoot();

}  // namespace kestra::test
