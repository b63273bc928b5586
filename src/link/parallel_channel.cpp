#include "link/parallel_channel.h"

#include <filesystem>
#include <system_error>
#include <thread>

#include "link/clock.h"
#include "link/link_state.h"
#include "link/port_io.h"
#include "link/service_control.h"

namespace kestra::link {
namespace {

constexpr const char* kDriverServiceName = "DLPortIO";
constexpr const char* kDriverDisplayName = "DriverLINX Port I/O Driver";
constexpr const char* kDriverBinaryName = "DLPortIO.SYS";

// Service manager rights: connect, create service, enumerate, query lock
// status; and the same without the create right for a user who may not
// install drivers but may start one that is already installed.
constexpr std::uint32_t kScmFullRights = 0x17;
constexpr std::uint32_t kScmRightsWithoutCreate = 0x15;

enum class Register : std::uint16_t { kData = 0, kStatus = 1, kControl = 2 };

// Control register values for the strobe pulse: nINIT high and SELECT IN
// asserted throughout, STROBE asserted (bit 0, inverted by the port) and then
// released.
constexpr std::uint8_t kControlStrobeOn = 0x0D;
constexpr std::uint8_t kControlStrobeOff = 0x0C;

std::uint16_t RegisterAddress(Link& link, Register reg) {
  return static_cast<std::uint16_t>(link.Record().LptBase.load() + static_cast<std::uint16_t>(reg));
}

// A link without a port backend reads like an empty bus (the printer then
// never looks ready) and drops writes.
std::uint8_t ReadRegister(Link& link, Register reg) {
  PortIo* ports = link.Backends().portIo;
  return ports ? ports->ReadPort(RegisterAddress(link, reg)) : 0xFF;
}

void WriteRegister(Link& link, Register reg, std::uint8_t value) {
  if (PortIo* ports = link.Backends().portIo) ports->WritePort(RegisterAddress(link, reg), value);
}

struct PinSource {
  Register reg;
  std::uint8_t bit;
  bool inverted;  // the port hardware inverts this line; undo it
};

// Connector pins 1 to 17 as the handshake sees them; index = pin - 1.
constexpr PinSource kPins[] = {
    {Register::kControl, 0, true},   // 1 nSTROBE
    {Register::kData, 0, false},     // 2 D0
    {Register::kData, 1, false},     // 3 D1
    {Register::kData, 2, false},     // 4 D2
    {Register::kData, 3, false},     // 5 D3
    {Register::kData, 4, false},     // 6 D4
    {Register::kData, 5, false},     // 7 D5
    {Register::kData, 6, false},     // 8 D6
    {Register::kData, 7, false},     // 9 D7
    {Register::kStatus, 6, false},   // 10 nACK
    {Register::kStatus, 7, true},    // 11 BUSY
    {Register::kStatus, 5, false},   // 12 PAPER END
    {Register::kStatus, 4, false},   // 13 SELECT
    {Register::kControl, 1, true},   // 14 nAUTOFD
    {Register::kStatus, 3, false},   // 15 nERROR
    {Register::kControl, 2, false},  // 16 nINIT
    {Register::kControl, 3, true},   // 17 nSELECTIN
};

constexpr std::uint8_t kPinBusy = 11;
constexpr std::uint8_t kPinPaperEnd = 12;
constexpr std::uint8_t kPinError = 15;

// One pass of the ready check, pin by pin in the printer's order of
// importance; it stops at the first pin that says "not ready" so a busy
// printer costs one register read per pass.
bool PrinterReady(Link& link) {
  return ReadLptPin(link, kPinBusy) == 0 && ReadLptPin(link, kPinError) == 1 &&
         ReadLptPin(link, kPinPaperEnd) == 0;
}

// The tick count wraps after 49 days; compare by difference.
bool TickPassed(std::uint32_t tick, std::uint32_t deadline) {
  return static_cast<std::int32_t>(tick - deadline) > 0;
}

std::string DriverBinaryPath() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::current_path(error);
  return (folder / kDriverBinaryName).string();
}

}  // namespace

bool OpenParallel(Link& link, std::uint16_t base) {
  // Without port access (Windows, for now) the port would count as open and
  // every byte sent to it would vanish.
  if (link.Backends().portIo == nullptr) return false;
  ServiceControl* services = link.Backends().services;
  ParallelChannelState& state = link.Parallel();
  state.IsWindowsNT = services != nullptr && services->IsWindowsNT();
  link.Record().LptBase = base;
  CloseParallel(link);
  if (state.IsWindowsNT && ConnectSCM(link)) {
    if (!DriverInstall(link)) {
      DisconnectSCM(link);
    } else if (!DriverStart(link)) {
      DriverRemove(link);
      DisconnectSCM(link);
    }
  }
  return true;
}

bool CloseParallel(Link& link) {
  if (link.Parallel().IsWindowsNT && DriverStop(link) && DriverRemove(link)) DisconnectSCM(link);
  return true;
}

bool ConnectSCM(Link& link) {
  ServiceControl& services = *link.Backends().services;
  // A connection left over from a close whose stop or remove failed would
  // otherwise be overwritten and leak.
  DisconnectSCM(link);
  bool accessDenied = false;
  bool connected = services.OpenManager(kScmFullRights, accessDenied);
  if (!connected && accessDenied)
    connected = services.OpenManager(kScmRightsWithoutCreate, accessDenied);
  link.Parallel().ScmConnected = connected;
  return connected;
}

void DisconnectSCM(Link& link) {
  if (!link.Parallel().ScmConnected) return;
  link.Backends().services->CloseManager();
  link.Parallel().ScmConnected = false;
}

bool DriverInstall(Link& link) {
  ServiceControl& services = *link.Backends().services;
  if (services.ServiceExists(kDriverServiceName)) return true;
  return services.CreateDriverService(kDriverServiceName, kDriverDisplayName, DriverBinaryPath());
}

bool DriverStart(Link& link) {
  ServiceControl& services = *link.Backends().services;
  link.Parallel().DriverRunning = false;
  ServiceStatus status = ServiceStatus::kStopped;
  if (!services.QueryStatus(kDriverServiceName, status)) return false;
  switch (status) {
    case ServiceStatus::kRunning:
      link.Parallel().DriverRunning = true;
      return true;
    case ServiceStatus::kStopped:
      return services.StartService(kDriverServiceName);
    case ServiceStatus::kPending:
      return true;
  }
  return true;
}

bool DriverStop(Link& link) {
  if (link.Parallel().DriverRunning) return true;
  return link.Backends().services->StopService(kDriverServiceName);
}

bool DriverRemove(Link& link) {
  if (link.Parallel().DriverRunning) return true;
  return link.Backends().services->DeleteService(kDriverServiceName);
}

std::uint8_t ReadLptPin(Link& link, std::uint8_t pin) {
  if (pin < 1 || pin > std::size(kPins)) return 0;
  const PinSource& source = kPins[pin - 1];
  std::uint8_t bit = (ReadRegister(link, source.reg) >> source.bit) & 1;
  return source.inverted ? bit ^ 1 : bit;
}

std::uint8_t StrobeLptByte(Link& link, std::uint8_t value) {
  WriteRegister(link, Register::kData, value);
  WriteRegister(link, Register::kControl, kControlStrobeOn);
  WriteRegister(link, Register::kControl, kControlStrobeOff);
  return (ReadRegister(link, Register::kStatus) >> 7) & 1;
}

bool WriteParallel(Link& link, const char* data, std::int32_t count, std::uint32_t timeoutMs) {
  if (count <= 0) return count == 0;
  Clock& clock = link.LinkClock();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t deadline = clock.TickMs() + timeoutMs;
    // The printer takes a byte within microseconds when it is idle, so the
    // wait polls; it yields between passes so that a printer busy for seconds
    // does not starve the GUI thread on a small machine.
    while (!PrinterReady(link)) {
      if (TickPassed(clock.TickMs(), deadline)) return false;
      std::this_thread::yield();
    }
    StrobeLptByte(link, static_cast<std::uint8_t>(data[i]));
  }
  return true;
}

}  // namespace kestra::link
