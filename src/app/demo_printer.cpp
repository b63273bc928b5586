#include "app/demo_printer.h"

#include <cstdio>
#include <cstdlib>

#include "sim/virtual_printer.h"

namespace kestra::app {
namespace {

constexpr char kComOneVariable[] = "KESTRA_COM1";

}  // namespace

std::unique_ptr<sim::VirtualPrinter> StartDemoPrinter(const std::string& versionText,
                                                      std::string& error) {
  model::PrinterProfile profile;
  if (!versionText.empty()) profile.versionText = versionText;
  auto printer = std::make_unique<sim::VirtualPrinter>(profile);
  if (!printer->Running()) {
    error = "the demo printer could not start: " + printer->Error();
    return nullptr;
  }
  ::setenv(kComOneVariable, printer->DevicePath().c_str(), 1);
  return printer;
}

std::unique_ptr<sim::VirtualPrinter> StartDemoPrinterIfWanted(const StartOptions& options) {
  if (!options.demo) return nullptr;
  std::string error;
  auto printer = StartDemoPrinter(options.demoVersionText, error);
  if (!printer) {
    std::fprintf(stderr, "kestra: %s\n", error.c_str());
    return nullptr;
  }
  std::fprintf(stderr, "kestra: demo printer on COM1 (%s)\n", printer->DevicePath().c_str());
  return printer;
}

}  // namespace kestra::app
