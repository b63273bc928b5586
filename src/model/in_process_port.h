// A printer inside the program, reached as a serial port: the demo printer
// of `kestra --demo`, on every system (Windows has no pseudo-terminal to put
// a printer on).
//
// InProcessPrinterOpener is a serial backend that knows one port of its own,
// its printer's path, and hands every other path to the backend it wraps, so
// the real ports still open while the printer runs. Opening its path gives a
// link::SerialDevice whose line ends in a PrinterModel: what the tool writes
// reaches the model at once, with the monotonic time it came (the firmware
// image's end is the line falling quiet), and the model's answers wait to be
// read. The line has no speed, so every setting is taken and nothing ever
// queues on the way out.
//
// The printer outlives its opens, as a real printer outlives the port being
// closed: its configuration words, counters and what it received stay from
// one open to the next. Like a busy port, it is open to one device at a time;
// a second open fails until the first is closed. A device holds the printer
// by a shared owner, so closing or destroying either one first is safe.
//
// The device is used from three threads (see link/serial_device.h): every
// call takes the printer's mutex, and a reader waits on a condition variable
// that an answer or Close wakes. Only the standard library's mutex and
// condition variable are used; they behave alike on every system the tool
// runs on.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "link/serial_device.h"
#include "model/printer_model.h"
#include "model/printer_profile.h"

namespace kestra::model {

struct InProcessPrinter;

class InProcessPrinterOpener final : public link::SerialDeviceOpener {
 public:
  // path: the name the printer answers to; it should be one that no real
  // device has. others: the backend for every other path; it must outlive
  // this opener.
  InProcessPrinterOpener(std::string path, PrinterProfile profile,
                         link::SerialDeviceOpener& others);
  ~InProcessPrinterOpener() override;
  InProcessPrinterOpener(const InProcessPrinterOpener&) = delete;
  InProcessPrinterOpener& operator=(const InProcessPrinterOpener&) = delete;

  std::unique_ptr<link::SerialDevice> Open(const std::string& path, std::string& error) override;

  const std::string& DevicePath() const { return path_; }

  // Runs look on the printer while no device can change it: what it
  // received and the words it holds, for tests.
  void Inspect(const std::function<void(const PrinterModel&)>& look) const;

 private:
  std::string path_;
  std::shared_ptr<InProcessPrinter> printer_;
  link::SerialDeviceOpener& others_;
};

}  // namespace kestra::model
