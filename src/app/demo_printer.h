// The demo printer: `kestra --demo` runs the virtual printer inside the
// program and points COM1 at it, so that the port dialog's defaults (COM1,
// link test ticked) connect at once and every command can be tried without
// hardware. `--demo-version TEXT` (or `--demo-version=TEXT`) sets the version
// text it answers; one beginning "VKTA" lets the legacy configuration dialog
// be tried. Either option starts the demo.
//
// COM1 is pointed at the printer through KESTRA_COM1, the variable the serial
// channel reads when it maps a COM name to a device, so it must be set before
// anything opens COM1: StartDemoPrinter runs before the main window exists.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kestra::sim {
class VirtualPrinter;
}

namespace kestra::app {

struct DemoRequest {
  bool wanted = false;
  std::string versionText;  // empty: the virtual printer's own
  std::string error;        // an option given wrongly; the demo is not started
};

DemoRequest ParseDemoArguments(const std::vector<std::string>& arguments);

// Starts the printer for a wanted demo and sets KESTRA_COM1 to its device.
// Null (with error set) when the pseudo-terminal could not be set up.
std::unique_ptr<sim::VirtualPrinter> StartDemoPrinter(const DemoRequest& request,
                                                      std::string& error);

// Both steps for main: null when no demo was asked for or it could not start,
// with the reason written to the standard error stream.
std::unique_ptr<sim::VirtualPrinter> StartDemoPrinterFromArguments(int argc, char** argv);

}  // namespace kestra::app
