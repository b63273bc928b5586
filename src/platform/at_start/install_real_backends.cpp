// Linked into the test and benchmark programs in place of a start-up of their
// own: they run on the operating system's backends from the first line, as
// the program does once its main has installed them: a link a test builds
// without naming backends runs on these. A test that wants fakes builds its
// link on them.
#include "link/link.h"
#include "platform/real_backends.h"

namespace {

const bool realBackendsInstalled = [] {
  kestra::link::InstallLinkBackends(kestra::platform::RealLinkBackends());
  return true;
}();

}  // namespace
