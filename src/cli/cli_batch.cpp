#include "cli/cli_batch.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "link/link.h"
#include "protocol/command_names.h"
#include "protocol/commands.h"

namespace kestra::cli {
namespace {

using SteadyClock = std::chrono::steady_clock;

// One line per port on a terminal's standard error, each redrawn in place
// at most ten times a second; nothing at all anywhere else.
class ProgressBoard {
 public:
  ProgressBoard(std::size_t lines, bool terminal) : lines_(lines), terminal_(terminal) {
    lastDraw_.assign(lines, SteadyClock::time_point{});
  }

  void Update(std::size_t line, const std::string& text) {
    if (!terminal_) return;
    std::lock_guard lock(mutex_);
    const SteadyClock::time_point now = SteadyClock::now();
    if (now - lastDraw_[line] < std::chrono::milliseconds(100)) return;
    lastDraw_[line] = now;
    if (!started_) {
      // The lines exist from the first drawing on; the cursor rests below them.
      for (std::size_t i = 0; i < lines_; ++i) std::fputc('\n', stderr);
      started_ = true;
    }
    const std::size_t up = lines_ - line;
    std::fprintf(stderr, "\x1b[%zuA\r%s\x1b[K\x1b[%zuB\r", up, text.c_str(), up);
    std::fflush(stderr);
  }

  // The progress lines give way to the results.
  void Clear() {
    if (!started_) return;
    std::fprintf(stderr, "\x1b[%zuA\r\x1b[J", lines_);
    std::fflush(stderr);
  }

 private:
  std::size_t lines_;
  bool terminal_;
  bool started_ = false;
  std::mutex mutex_;
  std::vector<SteadyClock::time_point> lastDraw_;
};

void RunOne(const GlobalOptions& options, const ResolvedPort& target, const PortJob& job,
            PortResult& result, const std::function<void(const std::string&)>& progress) {
  const SteadyClock::time_point start = SteadyClock::now();
  // This port's link: its own port, kind, time limits and error texts.
  link::Link ownLink;
  // Its transfers go into the run's log under the port as the user typed it.
  ownLink.AttachTransferLog(options.transferLog, target.typed);
  result.port = target.typed;
  const std::string name = DescribePort(target.port);
  progress(name + ": opening");
  const Result<void, PortFailure> opened =
      OpenPort(ownLink, target.port, target.positions, options.linkTest);
  if (!opened) {
    result.status = opened.error().status;
    result.message = opened.error().message;
  } else {
    PortJobContext context{target, ownLink, name, result, progress};
    job(context);
    // A port whose device went away midway (an adapter or a USB printer
    // pulled out) failed the command whatever the job made of its failed
    // call; say so first, with how far the command got.
    if (ownLink.DeviceLost()) {
      result.status = BatchStatus({result.status, kExitLinkFailure});
      result.message = "lost the port " + name + " (" + ownLink.DeviceLossReason() +
                       "): the device went away during the command" +
                       (result.message.empty() ? "" : "; " + result.message);
    }
    ClosePort(ownLink);
  }
  result.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  progress(name + ": " + (result.status == kExitSuccess ? "done" : "failed"));
}

// How grave a port's status is in the batch's: a port that could not do
// the command at all (its link, or a file) outranks settings that differ,
// so that a diff over a line of printers exits 4 only when every printer
// answered. A usage status on a port (a name only the open could refuse)
// is the gravest: the command line itself is wrong.
int Gravity(int status) {
  switch (status) {
    case kExitSuccess:
      return 0;
    case kExitDiffers:
      return 1;
    case kExitLinkFailure:
      return 2;
    case kExitFileError:
      return 3;
    default:
      return 4;
  }
}

nlohmann::json ResultJson(const PortResult& result) {
  return {{"port", result.port},       {"status", result.status},
          {"message", result.message}, {"notes", result.notes},
          {"seconds", result.seconds}, {"data", result.data}};
}

void PrintJson(const char* command, const std::vector<PortResult>& results, int status) {
  nlohmann::json document = {{"command", command}, {"status", status}};
  document["ports"] = nlohmann::json::array();
  for (const PortResult& result : results) document["ports"].push_back(ResultJson(result));
  // Bytes that are no UTF-8 (a GBK reply the printer mangled) are replaced
  // rather than ending the program with an exception.
  std::fputs(document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str(),
             stdout);
  std::fputc('\n', stdout);
}

void PrintHuman(const std::vector<PortResult>& results, int status) {
  if (results.size() == 1) {
    const PortResult& result = results.front();
    for (const std::string& note : result.notes) PrintError(note);
    std::fputs(result.output.c_str(), stdout);
    std::fflush(stdout);
    if (!result.message.empty()) PrintError(result.message);
    return;
  }
  for (const PortResult& result : results) {
    if (!result.output.empty()) {
      std::printf("== %s\n%s", result.port.c_str(), result.output.c_str());
      if (!result.output.ends_with('\n')) std::fputc('\n', stdout);
    }
  }
  std::fflush(stdout);
  std::size_t succeeded = 0;
  for (const PortResult& result : results) {
    for (const std::string& note : result.notes) PrintError(result.port + ": " + note);
  }
  for (const PortResult& result : results) {
    if (result.status == kExitSuccess) ++succeeded;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f s", result.seconds);
    PrintError(result.port + ": " + (result.status == kExitSuccess ? "ok" : "FAILED") + " (" +
               seconds + "): " + result.message);
  }
  PrintError(std::to_string(results.size()) + " ports: " + std::to_string(succeeded) +
             " succeeded, " + std::to_string(results.size() - succeeded) + " failed (exit " +
             std::to_string(status) + ")");
}

}  // namespace

int RunOnPorts(const GlobalOptions& options, const std::vector<ResolvedPort>& ports,
               const PortJob& job) {
  // Every command plans its dry run before it gets here; one that does not
  // still opens nothing.
  if (options.dryRun) return ReportDryRun(options, ports, {});
  std::vector<PortResult> results(ports.size());
  ProgressBoard board(ports.size(), ::isatty(STDERR_FILENO) == 1);
  {
    std::vector<std::jthread> threads;
    threads.reserve(ports.size());
    for (std::size_t i = 0; i < ports.size(); ++i) {
      threads.emplace_back([&, i] {
        RunOne(options, ports[i], job, results[i],
               [&board, i](const std::string& text) { board.Update(i, text); });
      });
    }
  }
  board.Clear();
  std::vector<int> statuses;
  for (const PortResult& result : results) statuses.push_back(result.status);
  const int status = BatchStatus(statuses);
  if (options.json) {
    PrintJson(options.command.c_str(), results, status);
  } else {
    PrintHuman(results, status);
  }
  return status;
}

int ReportWithoutPort(const GlobalOptions& options, const PortResult& result) {
  const std::vector<PortResult> results = {result};
  if (options.json) {
    PrintJson(options.command.c_str(), results, result.status);
  } else {
    PrintHuman(results, result.status);
  }
  return result.status;
}

int BatchStatus(const std::vector<int>& statuses) {
  int status = kExitSuccess;
  for (const int each : statuses) {
    if (Gravity(each) > Gravity(status)) status = each;
  }
  return status;
}

std::vector<PlannedWrite> PlanCommands(const std::vector<std::string>& commands) {
  std::vector<PlannedWrite> writes;
  for (const std::string& command : commands) {
    std::string name = protocol::CommandName(command);
    writes.push_back({name.empty() ? "data" : name, command.size()});
  }
  return writes;
}

int ReportDryRun(const GlobalOptions& options, const std::vector<ResolvedPort>& ports,
                 const std::vector<PlannedWrite>& writes) {
  nlohmann::json document = {{"command", options.command}, {"status", 0}, {"dryRun", true}};
  document["ports"] = nlohmann::json::array();
  for (const ResolvedPort& port : ports) {
    std::vector<PlannedWrite> all;
    if (options.linkTest && link::CarriesLikeSerial(static_cast<int>(port.port.kind))) {
      all.push_back({"LinkTestCmd", protocol::LinkTestCmd().size()});
    }
    all.insert(all.end(), writes.begin(), writes.end());
    std::size_t total = 0;
    nlohmann::json planned = nlohmann::json::array();
    for (const PlannedWrite& write : all) {
      total += write.bytes;
      planned.push_back({{"name", write.name}, {"bytes", write.bytes}});
    }
    if (options.json) {
      document["ports"].push_back({{"port", port.typed},
                                   {"status", 0},
                                   {"message", "not opened (dry run)"},
                                   {"data", {{"writes", planned}, {"bytes", total}}}});
      continue;
    }
    std::printf("%s: would send %zu bytes in %zu writes (nothing opened)\n",
                DescribePort(port.port).c_str(), total, all.size());
    for (const PlannedWrite& write : all) {
      std::printf("  %s  %zu bytes\n", write.name.c_str(), write.bytes);
    }
  }
  if (options.json) std::printf("%s\n", document.dump(2).c_str());
  return kExitSuccess;
}

}  // namespace kestra::cli
