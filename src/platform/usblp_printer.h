// USB printer-class mode (PortKind 3) on the kernel's usblp driver.
//
// usblp gives each attached printer-class device a node lp0, lp1, ... in
// /dev/usb (the folder is taken from KESTRA_USBLP_DIR when that is set, which
// the tests use to offer pseudo-terminals instead). Printer number n is the
// n-th node in numeric order of its suffix, so lp2 comes before lp10. The
// library keeps one printer open, as the printer maker's library did.
//
// SetPortTimeout(writeMs, readMs): a write waits up to writeMs for the
// printer to take every byte and returns how many it took; a read polls for
// at most readMs, never longer than kMaxReadPollMs, and returns 0 when
// nothing came. The node is opened non-blocking so that neither can hang on
// a printer that stopped answering.
//
// A printer unplugged while its node is open fails every call on the node
// (ENODEV, or EIO for a transfer the unplug cut off) and its poll reports a
// hang-up: from the first such failure GoneReason says so, until a printer
// is opened again.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/unique_fd.h"
#include "link/usb_libraries.h"

namespace kestra::platform {

// The folder of the printer nodes: KESTRA_USBLP_DIR or /dev/usb.
std::string UsblpFolder();

// The paths of the lpN entries of the folder, in numeric order of N. Any
// kind of entry counts (device node or a link to one); other names do not.
std::vector<std::string> UsblpNodes(const std::string& folder);

class UsblpPrinterLibrary final : public link::UsbPrinterLibrary {
 public:
  static constexpr std::int32_t kMaxReadPollMs = 100;

  std::int32_t EnumQzUSBPrinter() override;
  std::int32_t OpenQzUSBPrinter(std::int32_t number) override;
  std::int32_t CloseQzUSBPrinter() override;
  std::int32_t SetPortTimeout(std::int32_t first, std::int32_t second) override;
  std::int32_t WriteQzUSBPrinter(const char* data, std::int32_t count) override;
  std::int32_t ReadQzUSBPrinter(char* buffer, std::int32_t size) override;
  std::string GoneReason() override;

 private:
  // Notes error (an errno value) when it means the printer is gone; returns -1.
  std::int32_t Fail(int error);

  // The open node, shared so that a close on one thread never pulls the
  // descriptor from under a read or write running on another.
  std::shared_ptr<link::UniqueFd> OpenNode();

  std::mutex mutex_;
  std::shared_ptr<link::UniqueFd> node_;
  std::int32_t writeTimeoutMs_ = 45000;
  std::int32_t readPollMs_ = kMaxReadPollMs;
  // The errno that showed the open printer gone; 0 while it is there.
  std::atomic<int> goneError_{0};
};

// The process's instance, for the link's real backends.
link::UsbPrinterLibrary& UsblpPrinters();

}  // namespace kestra::platform
