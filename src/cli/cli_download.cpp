/*
 * Runs the download command: the file is checked before any port is resolved or opened, a dry run
 * only reports the file's byte count per port, and otherwise each port gets link::DownloadFile
 * with a throttled progress line. DescribeOutcome turns the transfer's outcome into the port's
 * message and, on failure, its exit status. With --reconnect the transfer runs over a link that
 * can be reopened.
 */
#include "cli/cli_download.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "cli/cli_batch.h"
#include "cli/cli_progress.h"
#include "cli/cli_reconnect.h"
#include "link/file_download.h"
#include "link/usb_calls.h"
#include "link/workers.h"

namespace kestra::cli {
namespace {

using link::DownloadOutcome;

std::string Reason(int errorNumber) {
  return std::strerror(errorNumber);
}

// The file must be a readable, non-empty file; returns the message when not.
std::string CheckFile(const std::string& path) {
  // Opening the file proves it can be read; fstat on the same descriptor then describes that very
  // file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "cannot read " + path + ": " + Reason(errno);
  struct stat status {};
  const bool statted = ::fstat(fd, &status) == 0;
  // errno is saved before close, which may overwrite it.
  const int statError = errno;
  ::close(fd);
  if (!statted) return "cannot read " + path + ": " + Reason(statError);
  if (S_ISDIR(status.st_mode)) return "cannot read " + path + ": " + Reason(EISDIR);
  // Only a regular file is refused for size 0; a device or pipe reports no useful size, so it
  // passes.
  if (S_ISREG(status.st_mode) && status.st_size == 0) {
    return path + " is empty: there is nothing to download";
  }
  return {};
}

// The download's outcome in words and status.
void DescribeOutcome(const link::DownloadResult& download, const std::string& path,
                     const std::string& where, const std::string& summary, PortResult& result) {
  // The two success outcomes set only the message and leave result.status as it was; every failure
  // sets both.
  switch (download.outcome) {
    case DownloadOutcome::kDoneLinkOpen:
      result.message = "downloaded " + path + " to " + where + ": " + summary;
      return;
    case DownloadOutcome::kDoneLinkClosed:
      result.message = "downloaded " + path + " to " + where + ": " + summary +
                       "; the USB link is closed now: reconnect the printer before the next "
                       "command";
      return;
    case DownloadOutcome::kNoLink:
      result.status = kExitLinkFailure;
      result.message = "the link to " + where + " is not open";
      return;
    case DownloadOutcome::kWriteFailed:
      result.status = kExitLinkFailure;
      result.message = "the printer on " + where +
                       " did not take the data: the write failed after " +
                       std::to_string(download.bytesSent) + " of " +
                       std::to_string(download.fileSize) + " bytes";
      return;
    case DownloadOutcome::kFileNotOpened:
      result.status = kExitFileError;
      result.message = "cannot read " + path + ": " + Reason(download.errorNumber);
      return;
    case DownloadOutcome::kEmptyFile:
      result.status = kExitFileError;
      result.message = path + " is empty: there is nothing to download";
      return;
    case DownloadOutcome::kFileEndedEarly:
      result.status = kExitFileError;
      // A nonzero errorNumber means a read failed; zero means the file simply ran out. For a file
      // of 1000 bytes whose reads end after 600 were sent, the message reads "it had 1000 bytes,
      // and ended after 600 were sent".
      if (download.errorNumber != 0) {
        result.message = "reading " + path + " failed after " +
                         std::to_string(download.bytesSent) +
                         " bytes were sent: " + Reason(download.errorNumber);
      } else {
        result.message = path + " got shorter while it was being sent: it had " +
                         std::to_string(download.fileSize) + " bytes, and ended after " +
                         std::to_string(download.bytesSent) + " were sent";
      }
      return;
  }
}

}  // namespace

int RunDownload(const GlobalOptions& options, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    PrintError("download takes one FILE (see --help)");
    return kExitUsage;
  }
  const std::string& path = args.front();
  // A wrong file name touches no printer.
  if (const std::string problem = CheckFile(path); !problem.empty()) {
    PrintError(problem);
    return kExitFileError;
  }
  const Result<std::vector<ResolvedPort>> ports = ResolvePorts(options, "download");
  if (!ports) return UsageError(ports.error());
  // The size is taken again for progress, the dry run and the result data; if this stat fails it
  // is 0.
  struct stat status {};
  const std::uint64_t size =
      ::stat(path.c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
  if (options.dryRun) {
    return ReportDryRun(options, *ports, {{"data of " + path, static_cast<std::size_t>(size)}});
  }

  return RunOnPorts(options, *ports, [&](PortJobContext& context) {
    PortResult& result = context.result;
    const auto start = std::chrono::steady_clock::now();
    const auto elapsedMs = [start] {
      return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
    };
    // Starts at 0 so the first report is always shown.
    std::uint64_t nextShown = 0;
    link::DownloadObserver observer;
    observer.sent = [&](std::uint64_t sent, std::uint64_t) {
      // Every 64 bytes at most: the board itself draws ten times a second.
      if (sent < nextShown) return;
      // For example, after a report at 10 bytes, calls at 20 or 73 are skipped and the next line
      // appears at 74 bytes or later.
      nextShown = sent + 64;
      context.progress(context.name + " " + ProgressLine(sent, size, elapsedMs()));
    };
    // A USB printer opened again after it was lost gets the download's
    // time-outs back: the open sets the shorter ones for commands.
    const link::LinkIo io =
        options.reconnectSeconds
            ? ReconnectingLinkIo(context, *options.reconnectSeconds,
                                 [&context] { link::SetDownloadUsbTimeouts(context.link); })
            : link::RealLinkIo(context.link);
    const link::DownloadResult download = link::DownloadFile(path, io, observer);
    const std::string summary = SummaryLine(download.bytesSent, elapsedMs());
    // fileSize here is the size this function read, not the one the download counted.
    result.data = {{"file", path}, {"bytesSent", download.bytesSent}, {"fileSize", size}};
    DescribeOutcome(download, path, context.name, summary, result);
  });
}

}  // namespace kestra::cli
