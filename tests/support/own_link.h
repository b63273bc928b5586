// A link of the test's own, made fresh for every test case, in place of the
// one the program's start creates. A fixture derives from OwnLink (or a test
// declares one) and hands PrinterLink() to what it tests; the link is closed
// when the case ends, so no case sees another's port, kind or limit.
//
// LinkState() is the link's record, for the tests of the link's own channels
// that set it up by hand. RealIo() is the real data path on the link.
#pragma once

#include <memory>

#include "link/link.h"
#include "link/link_io.h"
#include "link/link_state.h"

namespace kestra::test {

class OwnLink {
 public:
  OwnLink() : link_(std::make_unique<link::Link>()) {}
  explicit OwnLink(const link::LinkBackends& backends)
      : link_(std::make_unique<link::Link>(backends)) {}

  link::Link& PrinterLink() { return *link_; }
  link::LinkStateRecord& LinkState() { return link_->Record(); }
  link::LinkIo RealIo() { return link::RealLinkIo(*link_); }

  // A fresh link on other backends (fakes); the old one is closed.
  void UseLinkBackends(const link::LinkBackends& backends) {
    link_ = std::make_unique<link::Link>(backends);
  }
  // A fresh link on the installed backends with the fakes (FakeLinkBackends)
  // in place of those they stand for.
  template <typename Fakes>
  void UseFakes(Fakes& fakes) {
    link::LinkBackends backends = link::InstalledLinkBackends();
    fakes.InstallInto(backends);
    UseLinkBackends(backends);
  }

 private:
  std::unique_ptr<link::Link> link_;
};

}  // namespace kestra::test
