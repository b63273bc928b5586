// The three operations every exchange with the printer goes through, by link
// kind. A network link is carried by the serial branches: its connection is
// a byte-stream device like the serial port. The serial branches keep what the Windows program's callers saw (a
// write is true only when every byte went within its time limit; a read takes
// at most 450 bytes and never waits) without its losses on POSIX: a write()
// returns when the bytes are in the kernel's queue, so a write here waits for
// that queue to drain and purges it only when its time runs out, and a read
// leaves whatever it did not take queued for the next read.
#include <algorithm>
#include <memory>
#include <string>

#include "link/clock.h"
#include "link/link.h"
#include "link/link_check.h"
#include "link/link_state.h"
#include "link/parallel_channel.h"
#include "link/serial_channel.h"
#include "link/serial_device.h"
#include "link/transfer_log.h"
#include "link/usb_libraries.h"

namespace kestra::link {
namespace {

constexpr std::int32_t kReadBufferSize = 450;
constexpr std::int32_t kLargestReadText = 1000;
constexpr std::uint32_t kLinkTestAnswerMs = 1000;
constexpr std::uint32_t kLinkTestSettleMs = 100;
constexpr std::uint32_t kLinkTestReadWaitMs = 1000;

// Milliseconds left of limit since start on a wrapping 32-bit tick.
std::uint32_t Remaining(Clock& clock, std::uint32_t start, std::uint32_t limit) {
  const std::uint32_t spent = clock.TickMs() - start;
  return spent >= limit ? 0 : limit - spent;
}

// Keeps the system's reason for a failed call on the link, and that the
// device is gone when it is: the caller goes on failing as it always did, and
// the window or kestra-cli takes the link down once.
void NoteFailure(Link& link, const SerialDevice& device) {
  link.NoteSerialError(device.LastError());
  if (device.Vanished()) link.NoteDeviceLostBecause(device.LastError());
}

// The USB libraries report an unplugged printer as any failed call; asked
// right after it, they say whether the device is gone.
void NoteUsbFailure(Link& link, const std::string& goneReason) {
  if (!goneReason.empty()) link.NoteDeviceLostBecause(goneReason);
}

// A USB write cut off by an unplug still reports the bytes that went before
// it; WrittenTotal keeps them, as the serial write keeps what left its queue,
// so a caller that waits for the printer to come back goes on after them.
void NoteUsbWritten(Link& link, std::int32_t written) {
  link.Record().WrittenTotal = std::max(written, 0);
}

bool WriteUsbApi(Link& link, UsbApiLibrary& api, const char* data, std::int32_t count) {
  const std::int32_t handle = link.Record().UsbHandle;
  const std::int32_t written = api.uWrite(handle, 0, data, count);
  NoteUsbWritten(link, written);
  if (written == count) return true;
  NoteUsbFailure(link, api.GoneReason(handle));
  return false;
}

bool WriteUsbPrinter(Link& link, UsbPrinterLibrary& printer, const char* data,
                     std::int32_t count) {
  const std::int32_t written = printer.WriteQzUSBPrinter(data, count);
  NoteUsbWritten(link, written);
  if (written == count) return true;
  NoteUsbFailure(link, printer.GoneReason());
  return false;
}

bool WriteSerial(Link& link, SerialDevice& device, const char* data, std::int32_t count,
                 std::uint32_t limit) {
  LinkStateRecord& record = link.Record();
  Clock& clock = link.LinkClock();
  const std::uint32_t start = clock.TickMs();
  record.WrittenTotal = 0;

  // Hand everything to the driver; when its queue is full (a slow line, a
  // printer holding XOFF or CTS, one that stopped reading) wait for room.
  std::int32_t handed = 0;
  bool broken = false;
  while (handed < count) {
    const std::int32_t taken = device.Write(data + handed, count - handed);
    if (taken < 0) {
      broken = true;
      break;
    }
    handed += taken;
    if (handed == count) break;
    const std::uint32_t left = Remaining(clock, start, limit);
    if (left == 0 || !device.WaitWritable(left)) break;
  }

  // Then wait, within the same limit, until the bytes have left the queue for
  // the line: only then have they really been sent.
  std::int32_t queued = 0;
  if (!broken && handed == count) {
    for (;;) {
      const std::int32_t reported = device.OutQueue();
      // A count the port cannot give is taken as an empty queue, unless the
      // device is gone: a network printer that reset the connection never
      // takes what was left queued.
      if (reported < 0 && device.Vanished()) {
        broken = true;
        break;
      }
      queued = std::max(reported, 0);
      if (queued == 0 || Remaining(clock, start, limit) == 0) break;
      clock.SleepMs(1);
    }
  }
  record.WrittenTotal = handed - queued;
  if (!broken && record.WrittenTotal == count) return true;

  // The time ran out (or the port failed): what is still queued must not go
  // out later in the middle of the next exchange.
  NoteFailure(link, device);
  device.PurgeOutput();
  return false;
}

ReadResult MakeResult(std::int32_t count, const char* buffer) {
  ReadResult result;
  result.count = count;
  // The text is kept for counts 1 to 1000; a library cannot have placed more
  // than the buffer holds, so no more than that is taken from it.
  if (count >= 1 && count <= kLargestReadText) {
    result.text.assign(buffer, static_cast<std::size_t>(std::min(count, kReadBufferSize)));
  }
  return result;
}

ReadResult ReadSerial(Link& link) {
  char buffer[kReadBufferSize];
  const std::shared_ptr<SerialDevice> device = link.Record().ComHandle.load();
  if (!device) return {};
  const std::int32_t count = device->Read(buffer, kReadBufferSize);
  if (count < 0) {
    NoteFailure(link, *device);
    return {};
  }
  return MakeResult(count, buffer);
}

// Reads exactly count queued bytes (they are there already; the wait is only
// for a driver that reported them before handing them over).
std::string ReadQueued(SerialDevice& device, std::int32_t count) {
  std::string chunk(static_cast<std::size_t>(count), '\0');
  std::int32_t got = 0;
  while (got < count) {
    const std::int32_t n = device.Read(chunk.data() + got, count - got);
    if (n < 0) break;
    got += n;
    if (n == 0 && !device.WaitReadable(kLinkTestReadWaitMs)) break;
  }
  chunk.resize(static_cast<std::size_t>(got));
  return chunk;
}

bool WriteByKind(Link& link, const char* data, std::int32_t count, std::uint32_t limit) {
  const LinkBackends& backends = link.Backends();
  switch (link.Kind()) {
    case kPortSerial:
    case kPortNetwork: {
      const std::shared_ptr<SerialDevice> device = link.Record().ComHandle.load();
      return device && WriteSerial(link, *device, data, count, limit);
    }
    case kPortParallel:
      return WriteParallel(link, data, count, limit);
    case kPortUsbApi:
      return backends.usbApi != nullptr && WriteUsbApi(link, *backends.usbApi, data, count);
    case kPortUsbPrinter:
      return backends.usbPrinter != nullptr &&
             WriteUsbPrinter(link, *backends.usbPrinter, data, count);
    default:
      return false;
  }
}

ReadResult ReadByKind(Link& link) {
  const LinkBackends& backends = link.Backends();
  char buffer[kReadBufferSize];
  switch (link.Kind()) {
    case kPortSerial:
    case kPortNetwork:
      return ReadSerial(link);
    case kPortUsbApi: {
      if (backends.usbApi == nullptr) return {};
      const std::int32_t handle = link.Record().UsbHandle;
      const std::int32_t count = backends.usbApi->uRead(handle, 1, buffer, kReadBufferSize);
      if (count < 0) NoteUsbFailure(link, backends.usbApi->GoneReason(handle));
      return MakeResult(count, buffer);
    }
    case kPortUsbPrinter: {
      if (backends.usbPrinter == nullptr) return {};
      const std::int32_t count = backends.usbPrinter->ReadQzUSBPrinter(buffer, kReadBufferSize);
      if (count < 0) NoteUsbFailure(link, backends.usbPrinter->GoneReason());
      return MakeResult(count, buffer);
    }
    default:
      return {};  // the parallel link only writes
  }
}

}  // namespace

bool WriteData(Link& link, const char* data, std::int32_t count, std::uint32_t timeoutMs) {
  link.PutLimitInForce(timeoutMs);
  // A device that went away takes nothing more, whatever the kind: the call
  // fails at once without reaching the dead handle, so a send or a download
  // stops at its next write and nothing is tried again on a device that is
  // gone.
  const bool written = !link.DeviceLost() && WriteByKind(link, data, count, timeoutMs);
  link.NoteTransfer(TransferDirection::kSent,
                    std::string_view(data, static_cast<std::size_t>(std::max(count, 0))), written);
  return written;
}

ReadResult ReadData(Link& link) {
  if (link.DeviceLost()) return {};
  ReadResult result = ReadByKind(link);
  if (!result.text.empty()) link.NoteTransfer(TransferDirection::kReceived, result.text);
  return result;
}

bool WaitForData(Link& link, std::uint32_t timeoutMs) {
  Clock& clock = link.LinkClock();
  const std::uint32_t start = clock.TickMs();
  if (CarriesLikeSerial(link.Kind()) && !link.DeviceLost()) {
    const std::shared_ptr<SerialDevice> device = link.Record().ComHandle.load();
    // A hang-up or an error also wakes the wait; only queued bytes count.
    if (device && device->WaitReadable(timeoutMs) && device->InQueue() > 0) return true;
    // The receive worker waits here while nothing is sent: a device pulled
    // out then shows first here.
    if (device && device->Vanished()) NoteFailure(link, *device);
  }
  const std::uint32_t left = Remaining(clock, start, timeoutMs);
  if (left > 0) clock.SleepMs(left);
  return false;
}

bool VerifyConnection(Link& link) {
  Clock& clock = link.LinkClock();
  const std::shared_ptr<SerialDevice> device = link.Record().ComHandle.load();
  if (device) device->PurgeInput();
  // The command goes out with the limit the opening put in force.
  const std::string command = LinkTestCmd();
  WriteData(link, command.data(), static_cast<std::int32_t>(command.size()), link.LimitInForce());
  clock.SleepMs(kLinkTestSettleMs);

  // The time moves on only while nothing is queued: a printer that keeps
  // talking keeps the test going until a quiet moment after the deadline.
  std::uint32_t now = clock.TickMs();
  const std::uint32_t deadline = now + kLinkTestAnswerMs;
  while (static_cast<std::int32_t>(now - deadline) < 0) {
    const std::int32_t queued = device ? device->InQueue() : -1;
    if (queued > 0) {
      const std::string chunk = ReadQueued(*device, queued);
      if (!chunk.empty()) link.NoteTransfer(TransferDirection::kReceived, chunk);
      if (!chunk.empty() && chunk.back() == kLinkTestAnswer) {
        device->PurgeInput();
        return true;
      }
      continue;
    }
    // Instead of spinning on the queue count, wait on the port for the rest
    // of the time (or briefly, when there is no port to wait on).
    const std::uint32_t left = static_cast<std::uint32_t>(deadline - now);
    if (!device || queued < 0 || !device->WaitReadable(left)) clock.SleepMs(1);
    now = clock.TickMs();
  }

  if (CloseSerial(link)) link.Record().ComHandle.store(nullptr);
  return false;
}

}  // namespace kestra::link
