// The operating system's side of one open serial port, as small as the serial
// channel and the data path need it. The write and read rules of the link
// (time limits, counts, purges, the link test's queue poll) are written once in
// src/link on top of these calls; the POSIX backend (src/platform/posix_serial)
// maps them onto termios and a non-blocking descriptor, and tests use fakes.
//
// A device is used from three threads at once: the send worker writes, the
// receive worker reads and the main thread may close it. Every call is safe
// against the others, and Close wakes any call that is waiting on the port, so
// a close never waits for a write's time limit. After Close every call fails.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kestra::link {

enum class SerialFlow {
  kSoftware,  // XON/XOFF in both directions with DC1 (0x11) and DC3 (0x13)
  kHardware,  // output waits for CTS, RTS held on
  kNone,
};

enum class SerialParity : std::uint8_t { kNone = 0, kOdd = 1, kEven = 2 };

struct SerialLineSettings {
  std::int32_t baud = 19200;
  std::uint8_t dataBits = 8;
  bool twoStopBits = false;
  SerialFlow flow = SerialFlow::kHardware;
  SerialParity parity = SerialParity::kNone;
};

class SerialDevice {
 public:
  virtual ~SerialDevice() = default;

  // Raw mode with the given line settings, reads that return at once, DTR held
  // off. False when the port refused the settings or did not keep them.
  virtual bool Configure(const SerialLineSettings& settings) = 0;

  // Hands bytes to the driver without waiting: the count it took (0 when its
  // queue is full or the line is held by flow control), -1 on an error.
  virtual std::int32_t Write(const char* data, std::int32_t count) = 0;
  // Waits until the driver takes more bytes. False on time-out, error or close.
  virtual bool WaitWritable(std::uint32_t timeoutMs) = 0;
  // Bytes the driver holds that have not yet gone out on the line; -1 on error.
  virtual std::int32_t OutQueue() = 0;

  // Takes what the driver holds, at most size bytes, without waiting: the
  // count (0 when nothing is there), -1 on an error.
  virtual std::int32_t Read(char* buffer, std::int32_t size) = 0;
  // Waits until there is something to read. False on time-out, error or close.
  virtual bool WaitReadable(std::uint32_t timeoutMs) = 0;
  // Bytes received and waiting to be read; -1 on error.
  virtual std::int32_t InQueue() = 0;

  // Throw away what is queued in one direction.
  virtual bool PurgeOutput() = 0;
  virtual bool PurgeInput() = 0;

  // Gives the port back as it was found (settings, exclusive hold). True when
  // the system accepted the close; false when it refused or the port was
  // already closed.
  virtual bool Close() = 0;

  // The operating system's reason for this device's last failed call.
  virtual std::string LastError() const = 0;

  // True once a call failed because the device itself is gone: a USB serial
  // adapter pulled out, a line that hung up. Nothing on this descriptor will
  // work again; only closing it and opening the port anew can. A backend that
  // cannot tell never says so.
  virtual bool Vanished() const { return false; }
};

class SerialDeviceOpener {
 public:
  virtual ~SerialDeviceOpener() = default;
  // Opens the device at path for reading and writing, held exclusively, and
  // notes its current settings so Close can restore them. Null on failure,
  // with the system's reason in error.
  virtual std::unique_ptr<SerialDevice> Open(const std::string& path, std::string& error) = 0;
};

}  // namespace kestra::link
