// Opens the benchmark's serial link to a virtual printer as the port dialog
// would for a download: 115200 baud 8N1, no flow control, the download's
// write time limit. Each call starts from a fresh link record.
#pragma once

#include "link/file_download.h"
#include "link/link_state.h"
#include "link/serial_channel.h"
#include "sim/virtual_printer.h"

namespace kestra::bench {

inline bool OpenSerialTo(const sim::VirtualPrinter& printer) {
  constexpr std::int32_t kFlowNone = 2;
  link::ResetLinkState();
  if (!link::OpenSerial(printer.DevicePath(), 115200, 8, 1, kFlowNone, 0)) return false;
  link::LinkState().PortKind = link::kPortSerial;
  link::LinkState().PortOpen = true;
  link::LinkState().WriteTimeoutMs = link::kDownloadWriteTimeoutMs;
  return true;
}

}  // namespace kestra::bench
