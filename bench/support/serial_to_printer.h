// Opens the benchmark's serial link to a virtual printer as the port dialog
// would for a download: 115200 baud 8N1, no flow control, the download's
// write time limit in force, on the link the benchmark hands in.
#pragma once

#include "link/file_download.h"
#include "link/link.h"
#include "link/serial_channel.h"
#include "sim/virtual_printer.h"

namespace kestra::bench {

inline bool OpenSerialTo(link::Link& printerLink, const sim::VirtualPrinter& printer) {
  constexpr std::int32_t kFlowNone = 2;
  if (!link::OpenSerial(printerLink, printer.DevicePath(), 115200, 8, 1, kFlowNone, 0)) {
    return false;
  }
  printerLink.SetKind(link::kPortSerial);
  printerLink.SetOpen(true);
  printerLink.PutLimitInForce(link::kDownloadWriteTimeoutMs);
  return true;
}

}  // namespace kestra::bench
