// kestra-cli's options as a user may type them: any port name and any serial
// line settings through the parser's entry point (cli_options_entry.h).
// Properties: it never crashes; it accepts or refuses with the usage status;
// an accepted port has a kind and a name to show, a printer-class number
// from 1, and line settings that are positions in the port dialog's lists.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/cli_port.h"
#include "cli_options_entry.h"
#include "fuzz_input.h"

namespace {

using kestra::fuzz::Check;
namespace cli = kestra::cli;

// The number options as the argument loop reads them: digits only, at most
// nine; anything else never reaches the parser.
int TypedNumber(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
      return input.ConsumeIntegralInRange(0, 999'999'999);
    case 1:
      return input.PickValueInArray({0, 1, 2, 7, 8, 2400, 9600, 38400, 56000, 115200});
    default:
      return input.ConsumeIntegral<int>();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  cli::GlobalOptions options;
  options.line.baud = TypedNumber(input);
  options.line.dataBits = TypedNumber(input);
  options.line.stopBits = TypedNumber(input);
  options.line.parity = input.ConsumeRandomLengthString(16);
  options.line.flow = input.ConsumeRandomLengthString(16);
  options.linkTest = input.ConsumeBool();
  options.legacy = input.ConsumeBool();
  // One to three --port options, the last taking what is left.
  const int portCount = input.ConsumeIntegralInRange(1, 3);
  for (int i = 1; i < portCount; ++i) options.ports.push_back(input.ConsumeRandomLengthString(64));
  options.ports.push_back(input.ConsumeRemainingBytesAsString());

  const kestra::Result<std::vector<cli::ResolvedPort>> resolved =
      kestra::fuzz::ParseCliOptions(options);
  if (!resolved) {
    Check(!resolved.error().empty(), "a refusal says why");
    return 0;
  }

  Check(resolved->size() == options.ports.size(), "every accepted port is resolved");
  for (const cli::ResolvedPort& one : *resolved) {
    Check(!one.port.entry.empty(), "an accepted port has a name");
    Check(!cli::DescribePort(one.port).empty(), "an accepted port can be shown");
    if (one.port.kind == cli::PortKindChoice::kUsbPrinter) {
      Check(one.port.listPosition >= 0 && one.port.listPosition < 999,
            "a printer-class number counts from 1");
    }
    const auto& p = one.positions;
    Check(p.baud >= 0 && p.dataBits >= 0 && p.stopBits >= 0 && p.parity >= 0 && p.flow >= 0,
          "line settings are list positions");
  }
  return 0;
}
