/*
 * Turns the port dialog's names into device paths, then opens, closes and forgets the one serial
 * device held in the link's record. OpenSerial first drops any port already held and clears the
 * lost mark, then resolves the path, opens it through the link's serial backend, applies the line
 * settings, empties both queues and only then stores the device. Every failure is reported through
 * NoteSerialError and leaves the record without a port.
 */
#include "link/serial_channel.h"

#include <cctype>
#include <cstdlib>
#include <memory>

#include "link/link_state.h"
#include "link/serial_device.h"

namespace kestra::link {
namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// n of "COMn" (any case), or 0 when the name is not of that form.
int ComNumber(const std::string& name) {
  const std::string upper = Upper(name);
  // Rejects bare "COM" (size 3) and more than three digits (size over 6); "com12" gives 12 and
  // "COM1A" gives 0, and so does "COM0", which callers treat as not a port.
  if (!StartsWith(upper, "COM") || upper.size() == 3 || upper.size() > 6) return 0;
  int number = 0;
  for (std::size_t i = 3; i < upper.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(upper[i]))) return 0;
    number = number * 10 + (upper[i] - '0');
  }
  return number;
}

SerialLineSettings MakeSettings(std::int32_t baud, std::uint8_t dataBits, std::int32_t stopBits,
                                std::int32_t flow, std::uint8_t parity) {
  SerialLineSettings settings;
  settings.baud = baud;
  settings.dataBits = dataBits;
  // Both 0 and 2 give two stop bits; only 1 gives one.
  settings.twoStopBits = stopBits != 1;
  settings.flow = flow == 0   ? SerialFlow::kSoftware
                  : flow == 1 ? SerialFlow::kHardware
                              : SerialFlow::kNone;
  settings.parity = static_cast<SerialParity>(parity);
  return settings;
}

}  // namespace

std::string SerialPortArgument(const std::string& typedName) {
  if (StartsWith(typedName, "/dev/")) return typedName;
  const std::string upper = Upper(typedName);
  // "com3" becomes "COM3" and "com10" becomes "\\.\COM10", which SerialDevicePath strips again.
  return upper.size() > 4 ? "\\\\.\\" + upper : upper;
}

std::string SerialDevicePath(const std::string& portName) {
  if (StartsWith(portName, "/dev/")) return portName;
  std::string name = portName;
  // "\\.\COM10" becomes "COM10", so the prefix added for long names still resolves to port 10.
  if (StartsWith(name, "\\\\.\\")) name.erase(0, 4);
  const int number = ComNumber(name);
  if (number < 1) return {};
  const std::string variable = "KESTRA_COM" + std::to_string(number);
  // An empty variable counts as unset, so the on-board port is used.
  if (const char* device = std::getenv(variable.c_str()); device != nullptr && *device != '\0') {
    return device;
  }
#ifdef _WIN32
  // The system's own port of that name.
  return "COM" + std::to_string(number);
#else
  // COM1 maps to /dev/ttyS0.
  return "/dev/ttyS" + std::to_string(number - 1);
#endif
}

bool OpenSerial(Link& link, const std::string& portPath, std::int32_t baud, std::uint8_t dataBits,
                std::int32_t stopBits, std::int32_t flow, std::uint8_t parity) {
  LinkStateRecord& record = link.Record();
  // The old device is taken out of the record before it is closed, so the record never holds a
  // closed port.
  if (auto previous = record.ComHandle.exchange(nullptr)) previous->Close();
  link.NoteDeviceLost(false);

  const std::string path = SerialDevicePath(portPath);
  if (path.empty()) {
    link.NoteSerialError("not a serial port name: " + portPath);
    return false;
  }
  SerialDeviceOpener* opener = link.Backends().serial;
  if (opener == nullptr) {
    link.NoteSerialError("no serial port backend");
    return false;
  }
  std::string error;
  std::unique_ptr<SerialDevice> device = opener->Open(path, error);
  if (!device) {
    link.NoteSerialError(error);
    return false;
  }
  if (!device->Configure(MakeSettings(baud, dataBits, stopBits, flow, parity))) {
    link.NoteSerialError(device->LastError());
    device->Close();
    return false;
  }
  // Both purges run before the device is stored, so no stale bytes from an earlier session reach
  // the new link.
  device->PurgeOutput();
  device->PurgeInput();
  record.ComHandle.store(std::shared_ptr<SerialDevice>(std::move(device)));
  return true;
}

bool CloseSerial(Link& link) {
  const std::shared_ptr<SerialDevice> device = link.Record().ComHandle.load();
  if (!device) {
    link.NoteSerialError("no serial port is open");
    return false;
  }
  if (!device->Close()) {
    link.NoteSerialError(device->LastError());
    return false;
  }
  return true;
}

bool CloseAndForgetSerial(Link& link) {
  if (!CloseSerial(link)) return false;
  // The handle is forgotten only after the close succeeds; a refused close keeps it for a later
  // try.
  link.Record().ComHandle.store(nullptr);
  return true;
}

}  // namespace kestra::link
