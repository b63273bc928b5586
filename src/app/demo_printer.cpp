#include "app/demo_printer.h"

#include <cstdio>
#include <cstdlib>

#include "model/printer_profile.h"

namespace kestra::app {
namespace {

constexpr char kComOneVariable[] = "KESTRA_COM1";

void PointComOneAt(const char* path) {
#ifdef _WIN32
  // The Windows C runtime has no setenv.
  _putenv_s(kComOneVariable, path);
#else
  ::setenv(kComOneVariable, path, 1);
#endif
}

}  // namespace

std::unique_ptr<model::InProcessPrinterOpener> StartDemoPrinter(
    const std::string& versionText, link::SerialDeviceOpener& systemPorts) {
  model::PrinterProfile profile;
  if (!versionText.empty()) profile.versionText = versionText;
  auto printer =
      std::make_unique<model::InProcessPrinterOpener>(kDemoPrinterPath, profile, systemPorts);
  PointComOneAt(kDemoPrinterPath);
  return printer;
}

std::unique_ptr<model::InProcessPrinterOpener> StartDemoPrinterIfWanted(
    const StartOptions& options, link::SerialDeviceOpener& systemPorts) {
  if (!options.demo) return nullptr;
  auto printer = StartDemoPrinter(options.demoVersionText, systemPorts);
  std::fprintf(stderr, "kestra: demo printer on COM1 (inside the program, as %s)\n",
               printer->DevicePath().c_str());
  return printer;
}

}  // namespace kestra::app
