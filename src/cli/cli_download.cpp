#include "cli/cli_download.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/cli_progress.h"
#include "link/file_download.h"
#include "link/workers.h"

namespace kestra::cli {
namespace {

using link::DownloadOutcome;

std::string Reason(int errorNumber) {
  return std::strerror(errorNumber);
}

// The file must be a readable, non-empty file; returns the message when not.
std::string CheckFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "cannot read " + path + ": " + Reason(errno);
  struct stat status {};
  const bool statted = ::fstat(fd, &status) == 0;
  const int statError = errno;
  ::close(fd);
  if (!statted) return "cannot read " + path + ": " + Reason(statError);
  if (S_ISDIR(status.st_mode)) return "cannot read " + path + ": " + Reason(EISDIR);
  if (S_ISREG(status.st_mode) && status.st_size == 0) {
    return path + " is empty: there is nothing to download";
  }
  return {};
}

}  // namespace

int RunDownload(const GlobalOptions& options, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    PrintError("download takes one FILE (see --help)");
    return kExitUsage;
  }
  const std::string& path = args.front();
  ResolvedPort resolved;
  if (const int status = ResolvePort(options, "download", resolved); status != kExitSuccess) {
    return status;
  }
  // A wrong file name touches no printer.
  if (const std::string problem = CheckFile(path); !problem.empty()) {
    PrintError(problem);
    return kExitFileError;
  }

  const PortOpenResult opened = OpenPort(resolved.port, resolved.positions, options.linkTest);
  if (opened.status != kExitSuccess) {
    PrintError(opened.message);
    return opened.status;
  }

  struct stat status {};
  const std::uint64_t size =
      ::stat(path.c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
  ProgressReporter progress(stderr, ::isatty(STDERR_FILENO) == 1, size);
  link::DownloadObserver observer;
  observer.sent = [&progress](std::uint64_t sent, std::uint64_t) { progress.Update(sent); };
  const link::DownloadResult result = link::DownloadFile(path, link::RealLinkIo(), observer);
  const std::string summary = progress.Finish();
  ClosePort();

  const std::string where = DescribePort(resolved.port);
  switch (result.outcome) {
    case DownloadOutcome::kDoneLinkOpen:
      PrintError("downloaded " + path + " to " + where + ": " + summary);
      return kExitSuccess;
    case DownloadOutcome::kDoneLinkClosed:
      PrintError("downloaded " + path + " to " + where + ": " + summary +
                 "; the USB link is closed now: reconnect the printer before the next command");
      return kExitSuccess;
    case DownloadOutcome::kNoLink:
      PrintError("the link to " + where + " is not open");
      return kExitLinkFailure;
    case DownloadOutcome::kWriteFailed:
      PrintError("the printer on " + where + " did not take the data: the write failed after " +
                 std::to_string(result.bytesSent) + " of " + std::to_string(result.fileSize) +
                 " bytes");
      return kExitLinkFailure;
    case DownloadOutcome::kFileNotOpened:
      PrintError("cannot read " + path + ": " + Reason(result.errorNumber));
      return kExitFileError;
    case DownloadOutcome::kEmptyFile:
      PrintError(path + " is empty: there is nothing to download");
      return kExitFileError;
    case DownloadOutcome::kFileEndedEarly:
      if (result.errorNumber != 0) {
        PrintError("reading " + path + " failed after " + std::to_string(result.bytesSent) +
                   " bytes were sent: " + Reason(result.errorNumber));
      } else {
        PrintError(path + " got shorter while it was being sent: it had " +
                   std::to_string(result.fileSize) + " bytes, and ended after " +
                   std::to_string(result.bytesSent) + " were sent");
      }
      return kExitFileError;
  }
  return kExitLinkFailure;
}

}  // namespace kestra::cli
