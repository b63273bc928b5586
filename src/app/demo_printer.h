// The demo printer: `kestra --demo` runs a printer inside the program and
// points COM1 at it, so that the port dialog's defaults (COM1, link test
// ticked) connect at once and every command can be tried without hardware.
// `--demo-version TEXT` sets the version text it answers; one beginning
// "VKTA" lets the legacy configuration dialog be tried. Either option starts
// the demo (app/program_options reads them).
//
// The printer sits behind an in-process serial port (model/in_process_port.h)
// on every system: its opener answers to kDemoPrinterPath, a name no real
// device has, and hands every other port to the system's backend, so real
// printers can still be opened while the demo runs. main installs the opener
// as the link's serial backend. COM1 is pointed at that name through
// KESTRA_COM1, the variable the serial channel reads when it maps a COM name
// to a device, so it is set before anything opens COM1: StartDemoPrinter runs
// before the main window exists.
#pragma once

#include <memory>
#include <string>

#include "app/start_options.h"
#include "link/serial_device.h"
#include "model/in_process_port.h"

namespace kestra::app {

inline constexpr char kDemoPrinterPath[] = "kestra-demo-printer";

// The printer, answering versionText to the version query (empty: its own),
// behind an opener that passes every other path to systemPorts (which must
// outlive it); KESTRA_COM1 then names it.
std::unique_ptr<model::InProcessPrinterOpener> StartDemoPrinter(
    const std::string& versionText, link::SerialDeviceOpener& systemPorts);

// For main: the printer when the options ask for the demo, noted on the
// standard error stream; null otherwise.
std::unique_ptr<model::InProcessPrinterOpener> StartDemoPrinterIfWanted(
    const StartOptions& options, link::SerialDeviceOpener& systemPorts);

}  // namespace kestra::app
