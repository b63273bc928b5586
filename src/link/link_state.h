// What a Link holds: the record of the one link to a printer, the way the
// channels and the port opening keep it. Only src/link and the composition
// root reach it; everyone else asks the Link (link.h).
//
// Only the port opening fills the record. WriteTimeoutMs is the limit in
// force: each write puts its own there.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "link/link.h"
#include "link/port_choice.h"

namespace kestra::link {

class SerialDevice;

struct LinkStateRecord {
  std::atomic<std::int32_t> PortKind{kPortSerial};
  std::atomic<bool> PortOpen{false};
  std::atomic<std::int32_t> PendingPortKind{kPortSerial};

  // The open serial port; empty when none was ever opened or after a close
  // (the invalid handle). Atomic because the workers take it from their own
  // threads while the main thread closes and replaces it: each call loads its
  // own reference, so a device closed meanwhile stays valid (and refuses I/O)
  // until that call returns. Set it empty with ComHandle.store(nullptr).
  std::atomic<std::shared_ptr<SerialDevice>> ComHandle;
  std::atomic<std::int32_t> UsbHandle{0};
  std::atomic<std::uint16_t> LptBase{0};
  std::atomic<std::uint32_t> WriteTimeoutMs{0};
  std::atomic<std::int32_t> WrittenTotal{0};
  // The link's device went away (Link::DeviceLost).
  std::atomic<bool> DeviceGone{false};

  std::string LinkName;
  std::string SerialPortName;
  std::string UsbDeviceName;
  std::string NetworkHost;
  std::uint16_t NetworkPort = 9100;
  bool VerifyOnOpen = false;
  // How the open link was opened, kept so that a port whose device went
  // away can be opened again exactly so once it is back (link/reconnect.h):
  // the serial line's list positions and whether the link test ran (serial
  // and network), and an API-mode USB printer's "vvvv:pppp:serial" (empty
  // when its library cannot tell).
  SerialListPositions OpenedLine;
  bool OpenedWithLinkTest = false;
  std::string UsbIdentity;

  std::int32_t LastBaudIndex = 0;
  std::int32_t LastDataBitsIndex = 0;
  std::int32_t LastStopBitsIndex = 0;
  std::int32_t LastFlowIndex = 0;
  std::int32_t LastParityIndex = 0;
  std::int32_t LastLptIndex = 0;
  std::int32_t LastUsbIndex = 0;
  std::int32_t LastKind = kPortSerial;
  std::string LastPortName;
  // Whether the Last* fields hold a choice (link/port_open.h).
  bool ChoicesRemembered = false;
  bool OfferChoicesWhileClosed = false;
  bool LinkTestPreset = true;

  LinkBackends backends;
};

}  // namespace kestra::link
