// The demo printer: `kestra --demo` runs the virtual printer inside the
// program and points COM1 at it, so that the port dialog's defaults (COM1,
// link test ticked) connect at once and every command can be tried without
// hardware. `--demo-version TEXT` sets the version text it answers; one
// beginning "VKTA" lets the legacy configuration dialog be tried. Either
// option starts the demo (app/program_options reads them).
//
// COM1 is pointed at the printer through KESTRA_COM1, the variable the serial
// channel reads when it maps a COM name to a device, so it must be set before
// anything opens COM1: StartDemoPrinter runs before the main window exists.
#pragma once

#include <memory>
#include <string>

#include "app/start_options.h"

namespace kestra::sim {
class VirtualPrinter;
}

namespace kestra::app {

// Starts the printer, answering versionText to the version query (empty: its
// own), and sets KESTRA_COM1 to its device. Null (with error set) when the
// pseudo-terminal could not be set up.
std::unique_ptr<sim::VirtualPrinter> StartDemoPrinter(const std::string& versionText,
                                                      std::string& error);

// For main: the printer when the options ask for the demo, null otherwise or
// when it could not start, with the reason written to the standard error
// stream (the program then starts without it).
std::unique_ptr<sim::VirtualPrinter> StartDemoPrinterIfWanted(const StartOptions& options);

}  // namespace kestra::app
