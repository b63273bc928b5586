#include "app/demo_printer.h"

#include <cstdio>
#include <cstdlib>

#include "sim/virtual_printer.h"

namespace kestra::app {
namespace {

constexpr char kDemoOption[] = "--demo";
constexpr char kVersionOption[] = "--demo-version";
constexpr char kComOneVariable[] = "KESTRA_COM1";

}  // namespace

DemoRequest ParseDemoArguments(const std::vector<std::string>& arguments) {
  DemoRequest request;
  const std::string versionPrefix = std::string(kVersionOption) + "=";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == kDemoOption) {
      request.wanted = true;
    } else if (argument == kVersionOption) {
      if (i + 1 >= arguments.size()) {
        request.error = std::string(kVersionOption) + " needs the version text after it";
        request.wanted = false;
        return request;
      }
      request.versionText = arguments[++i];
      request.wanted = true;
    } else if (argument.starts_with(versionPrefix)) {
      request.versionText = argument.substr(versionPrefix.size());
      request.wanted = true;
    }
  }
  return request;
}

std::unique_ptr<sim::VirtualPrinter> StartDemoPrinter(const DemoRequest& request,
                                                      std::string& error) {
  sim::PrinterProfile profile;
  if (!request.versionText.empty()) profile.versionText = request.versionText;
  auto printer = std::make_unique<sim::VirtualPrinter>(profile);
  if (!printer->Running()) {
    error = "the demo printer could not start: " + printer->Error();
    return nullptr;
  }
  ::setenv(kComOneVariable, printer->DevicePath().c_str(), 1);
  return printer;
}

std::unique_ptr<sim::VirtualPrinter> StartDemoPrinterFromArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  const DemoRequest request = ParseDemoArguments(arguments);
  std::string error = request.error;
  std::unique_ptr<sim::VirtualPrinter> printer;
  if (request.wanted) printer = StartDemoPrinter(request, error);
  if (!error.empty()) std::fprintf(stderr, "kestra: %s\n", error.c_str());
  if (printer) {
    std::fprintf(stderr, "kestra: demo printer on COM1 (%s)\n", printer->DevicePath().c_str());
  }
  return printer;
}

}  // namespace kestra::app
