// Running one command on every --port at once.
//
// Each port gets a thread of its own with a link of its own (port, kind,
// time limits, error texts), so a printer that stays silent, hangs up or is
// refused costs the others nothing. The thread opens its port as the port
// dialog does (the link test included), runs the command's job on it and
// closes it. When all have ended, each port's result is reported: one port
// as the program always did (its message on standard error, its output on
// standard output); several as one result line per port and a summary; with
// --json as one document on standard output. The exit status is the gravest
// of the ports' statuses (BatchStatus), so 0 means every port succeeded.
//
// On a terminal each port has a progress line on standard error, redrawn in
// place; elsewhere only the results are written.
//
// --dry-run: each command plans what it would send and ReportDryRun says it
// per port; nothing is opened. RunOnPorts itself opens nothing on a dry run.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "link/link.h"

namespace kestra::cli {

struct PortResult {
  std::string port;  // as typed
  int status = kExitSuccess;
  std::string message;             // the outcome in words; how far it got when it failed
  std::vector<std::string> notes;  // warnings on the way, each a line
  std::string output;              // what the command shows on standard output
  nlohmann::json data = nlohmann::json::object();  // the command's data for --json
  double seconds = 0;
};

// What a job is handed: its port and its result to fill, and a progress
// callback (cheap to call often; shown only on a terminal).
struct PortJobContext {
  const ResolvedPort& target;
  link::Link& link;  // the port's own link, open
  std::string name;  // DescribePort(target.port)
  PortResult& result;
  std::function<void(const std::string& text)> progress;
};

using PortJob = std::function<void(PortJobContext& context)>;

// Opens each port in its own thread, runs job on it, closes it, reports and
// returns the exit status.
int RunOnPorts(const GlobalOptions& options, const std::vector<ResolvedPort>& ports,
               const PortJob& job);

// The exit status of a run over several ports: the gravest of theirs, in the
// order 0 (success) < 4 (the settings differ) < 1 (link or printer failure)
// < 3 (a file). A printer that failed is never hidden behind one that merely
// differs. 0 when there are none.
int BatchStatus(const std::vector<int>& statuses);

// Reports the result of a command that needed no port (config diff of two
// files, config show of a file) the same way; returns its status.
int ReportWithoutPort(const GlobalOptions& options, const PortResult& result);

// One write a command would make: the catalogue's name (or what the bytes
// are) and the byte count.
struct PlannedWrite {
  std::string name;
  std::size_t bytes = 0;
};

// --dry-run: per port the writes that would go out (the link test first,
// when it runs), in words or as JSON; nothing is opened. Returns kExitSuccess.
int ReportDryRun(const GlobalOptions& options, const std::vector<ResolvedPort>& ports,
                 const std::vector<PlannedWrite>& writes);

// The writes of a list of commands, named by the catalogue.
std::vector<PlannedWrite> PlanCommands(const std::vector<std::string>& commands);

}  // namespace kestra::cli
