// How fast the codec converts, against memcpy of the same number of bytes in
// the same run, so the figures mean the same on any machine: the receive pane
// converts every byte a printer sends and a send page may hold a whole font.
// Inputs are 4 KiB and 1 MiB of random bytes and of label-like text (command
// lines with CR LF, STX and ESC, and some GBK Chinese), each shaped as the
// conversion reads it. After the usual table, the program prints each
// conversion's throughput as a ratio to memcpy, with the goals where set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "codec/escape_hex.h"
#include "codec/gbk_text.h"

namespace {

using kestra::codec::BytesToEscapes;
using kestra::codec::BytesToHex;
using kestra::codec::EscapesToHex;
using kestra::codec::NormalizeHex;

constexpr std::size_t kSizes[] = {4 * 1024, 1024 * 1024};

std::string Repeated(const std::string& unit, std::size_t size) {
  std::string out;
  out.reserve(size + unit.size());
  while (out.size() < size) out += unit;
  out.resize(size);
  return out;
}

std::string RandomBytes(std::size_t size) {
  std::mt19937 engine{42};
  std::uniform_int_distribution<int> byte{0, 255};
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(byte(engine));
  return out;
}

// One label job as a technician would send it: "本埠平信" and "克" in GBK.
std::string LabelBytes(std::size_t size) {
  return Repeated(
      "\x02L\r\nD11\r\nH20\r\nPC\r\n"
      "121100000500050\xB1\xBE\xB2\xBA\xC6\xBD\xD0\xC5 500\xBF\xCB\r\n"
      "1E1105000200020123456789012\r\n1911A1000100010Lot 0042 \x1B\x1D Q3\r\nQ0001\r\nE\r\n",
      size);
}

// The input each conversion reads, `size` bytes of it, made from raw bytes.
using Shaper = std::function<std::string(const std::string& raw)>;
std::string Shaped(const Shaper& shape, std::string raw, std::size_t size) {
  std::string text = shape(raw);
  while (text.size() < size) text += text;
  text.resize(size);
  return text;
}

struct Conversion {
  const char* name;
  std::function<std::string(std::string_view)> run;
  Shaper input;
  double goal_random;  // 0: none
  double goal_label;
};

std::string AsIs(const std::string& raw) {
  return raw;
}
std::string Escaped(const std::string& raw) {
  return BytesToEscapes(raw);
}
std::string HexView(const std::string& raw) {
  return EscapesToHex(BytesToEscapes(raw));
}
std::string Normalized(const std::string& raw) {
  return NormalizeHex(HexView(raw)).text;
}
std::string Utf8Text(const std::string& raw) {
  return kestra::codec::DecodeGbkForDisplay(BytesToEscapes(raw));
}

const std::vector<Conversion>& Conversions() {
  static const std::vector<Conversion> all = {
      {"EscapesToBytes", kestra::codec::EscapesToBytes, Escaped, 0, 0.10},
      {"BytesToEscapes", BytesToEscapes, AsIs, 0, 0.10},
      {"HexToBytes", kestra::codec::HexToBytes, Normalized, 0.05, 0.05},
      {"BytesToHex", BytesToHex, AsIs, 0.15, 0.15},
      {"NormalizeHex", [](std::string_view t) { return NormalizeHex(t).text; }, HexView, 0, 0},
      {"EscapesToHex", EscapesToHex, Escaped, 0.15, 0.15},
      {"HexToEscapes", kestra::codec::HexToEscapes, Normalized, 0, 0},
      {"DecodeGbkForDisplay", kestra::codec::DecodeGbkForDisplay, AsIs, 0, 0},
      {"EncodeGbk", kestra::codec::EncodeGbk, Utf8Text, 0, 0},
  };
  return all;
}

void RegisterAll() {
  for (std::size_t size : kSizes) {
    benchmark::RegisterBenchmark(("memcpy/" + std::to_string(size)).c_str(),
                                 [size](benchmark::State& state) {
                                   const std::string from = RandomBytes(size);
                                   std::string to(size, '\0');
                                   for (auto _ : state) {
                                     std::memcpy(to.data(), from.data(), size);
                                     benchmark::DoNotOptimize(to.data());
                                     benchmark::ClobberMemory();
                                   }
                                   state.SetBytesProcessed(state.iterations() * size);
                                 });
  }
  for (const Conversion& conversion : Conversions()) {
    for (const char* kind : {"random", "label"}) {
      for (std::size_t size : kSizes) {
        const std::string name =
            std::string(conversion.name) + "/" + kind + "/" + std::to_string(size);
        const bool label = std::strcmp(kind, "label") == 0;
        benchmark::RegisterBenchmark(
            name.c_str(), [&conversion, label, size](benchmark::State& state) {
              const std::string input =
                  Shaped(conversion.input, label ? LabelBytes(size) : RandomBytes(size), size);
              for (auto _ : state) {
                std::string output = conversion.run(input);
                benchmark::DoNotOptimize(output.data());
              }
              state.SetBytesProcessed(state.iterations() * size);
            });
      }
    }
  }
}

// Shows the usual table and keeps each benchmark's CPU time per iteration
// (the median when repetitions are asked for) for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration || median) {
        seconds_[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
  }

  void PrintRatios() const {
    std::printf("\nThroughput as a ratio to memcpy of the same size (CPU time):\n");
    std::printf("%-20s %-7s %8s %7s  %s\n", "conversion", "input", "bytes", "ratio", "goal");
    bool all_met = true;
    for (const Conversion& conversion : Conversions()) {
      for (const char* kind : {"random", "label"}) {
        const double goal =
            std::strcmp(kind, "label") == 0 ? conversion.goal_label : conversion.goal_random;
        for (std::size_t size : kSizes) {
          const auto own =
              seconds_.find(std::string(conversion.name) + "/" + kind + "/" + std::to_string(size));
          const auto copy = seconds_.find("memcpy/" + std::to_string(size));
          if (own == seconds_.end() || copy == seconds_.end()) continue;
          const double ratio = copy->second / own->second;
          std::string verdict;
          if (goal > 0) {
            char text[32];
            std::snprintf(text, sizeof text, ">= %.2f %s", goal, ratio >= goal ? "met" : "MISSED");
            verdict = text;
            all_met = all_met && ratio >= goal;
          }
          std::printf("%-20s %-7s %8zu %7.3f  %s\n", conversion.name, kind, size, ratio,
                      verdict.c_str());
        }
      }
    }
    std::printf("%s\n", all_met ? "All goals met." : "Some goals missed.");
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
