// Runs a piece of a test with the rights of an ordinary user.
//
// Root passes every permission check, so a device node that the user may not
// open opens fine for root, and CI runs as root. The work runs in a forked
// child that first drops to the user "nobody" (when this process is root) and
// hands back the text it returns through a pipe; the parent compares it. An
// ordinary user needs no dropping, and the work runs in the child as well.
// The work must not use GoogleTest's assertions: they would land in the child.
#pragma once

#include <functional>
#include <string>

namespace kestra::test {

struct UnprivilegedRun {
  bool ran = false;    // false: the child could not drop its rights (why in output)
  std::string output;  // what the work returned
};

UnprivilegedRun RunUnprivileged(const std::function<std::string()>& work);

// Whether this process is root: a test that needs a node of another group
// (chown) can only set it up as root.
bool RunningAsRoot();

}  // namespace kestra::test
