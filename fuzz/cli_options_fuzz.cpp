// kestra-cli's options as a user may type them: any port name and any serial
// line settings, as the words of a command line, through the parser's entry
// point (cli_options_entry.h). Properties: it never crashes or throws; it
// accepts or refuses with a reason; an accepted port has a kind and a name
// to show, a printer-class number from 1, and line settings that are
// positions in the port dialog's lists.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli_port.h"
#include "cli_options_entry.h"
#include "fuzz_input.h"

namespace {

using kestra::fuzz::Check;
namespace cli = kestra::cli;

// A number option as typed: mostly one the dialog offers or at least
// digits, sometimes negative (which the reading refuses).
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
  std::vector<std::string> words;
  for (const char* option : {"--baud", "--data-bits", "--stop-bits"}) {
    words.insert(words.end(), {option, std::to_string(TypedNumber(input))});
  }
  words.insert(words.end(), {"--parity", input.ConsumeRandomLengthString(16)});
  words.insert(words.end(), {"--flow", input.ConsumeRandomLengthString(16)});
  if (input.ConsumeBool()) words.push_back("--no-link-test");
  if (input.ConsumeBool()) words.push_back("--legacy");
  // One to three --port options, the last taking what is left; each may
  // name several ports (PORT,PORT).
  const int portCount = input.ConsumeIntegralInRange(1, 3);
  for (int i = 1; i < portCount; ++i) {
    words.insert(words.end(), {"--port", input.ConsumeRandomLengthString(64)});
  }
  words.insert(words.end(), {"--port", input.ConsumeRemainingBytesAsString()});
  words.push_back("reset");

  const kestra::Result<std::vector<cli::ResolvedPort>> resolved =
      kestra::fuzz::ParseCliOptions(words);
  if (!resolved) {
    Check(!resolved.error().empty(), "a refusal says why");
    return 0;
  }

  Check(resolved->size() >= static_cast<std::size_t>(portCount), "every accepted port is resolved");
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
