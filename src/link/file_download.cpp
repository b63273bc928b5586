#include "link/file_download.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "link/clock.h"
#include "link/usb_calls.h"

// Windows opens a file in text mode unless told otherwise, which would drop
// the CR of every CR LF on its way to the printer; POSIX has no such mode.
#ifndef O_BINARY
#define O_BINARY 0
#endif

namespace kestra::link {
namespace {

constexpr int kBarEnd = 100;
constexpr int kSerialBarHold = 99;
constexpr int kLargeBarHold = 94;
constexpr std::uint64_t kSmallFileBlocks = 100;

// The file being sent, opened for reading only, so that other programs may
// go on reading and writing it meanwhile. Reads fill as much as asked unless
// the file ends or fails; a short read is how a file that was shortened
// while it was being sent shows itself.
class DownloadFileReader {
 public:
  explicit DownloadFileReader(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_BINARY | O_CLOEXEC)) {
    if (fd_ < 0) {
      error_ = errno;
      // Windows refuses to open a folder at all (EACCES), where POSIX opens
      // it and only reading fails: either way the user hears it is a folder.
      std::error_code ignored;
      if (error_ == EACCES && std::filesystem::is_directory(path, ignored)) error_ = EISDIR;
      return;
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
      error_ = errno;
    } else if (S_ISDIR(status.st_mode)) {
      error_ = EISDIR;
    } else {
      size_ = static_cast<std::uint64_t>(status.st_size);
    }
  }
  ~DownloadFileReader() {
    if (fd_ >= 0) ::close(fd_);
  }
  DownloadFileReader(const DownloadFileReader&) = delete;
  DownloadFileReader& operator=(const DownloadFileReader&) = delete;

  bool Opened() const { return fd_ >= 0 && error_ == 0; }
  int Error() const { return error_; }
  std::uint64_t Size() const { return size_; }

  // Reads count bytes into buffer; false when fewer came (Error() then says
  // why, or is 0 when the file simply ended).
  bool ReadExactly(char* buffer, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
      const ssize_t n = ::read(fd_, buffer + got, count - got);
      if (n > 0) {
        got += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        if (n < 0) error_ = errno;
        return false;
      }
    }
    return true;
  }

 private:
  int fd_;
  int error_ = 0;
  std::uint64_t size_ = 0;
};

// One download's run: counters, bar and buffer live only as long as it does.
class Transfer {
 public:
  Transfer(const LinkIo& io, const DownloadObserver& observer, DownloadFileReader& file,
           DownloadResult& result)
      : io_(io), observer_(observer), file_(file), result_(result) {}

  // Each returns true when every byte went; otherwise result_ says why.
  bool Serial();
  bool SmallFile();
  bool LargeFile();

 private:
  void SetBar(int position) {
    bar_ = position;
    if (observer_.setBar) observer_.setBar(position);
  }
  void Wait(std::uint32_t ms) {
    if (observer_.wait) {
      observer_.wait(ms);
    } else if (io_.clock != nullptr) {
      io_.clock->SleepMs(ms);
    } else {
      SystemClock().SleepMs(ms);
    }
  }
  bool Read(std::size_t count) {
    if (file_.ReadExactly(buffer_.data(), count)) return true;
    result_.outcome = DownloadOutcome::kFileEndedEarly;
    result_.errorNumber = file_.Error();
    return false;
  }
  bool Send(const char* data, std::size_t count) {
    if (!io_.write(data, static_cast<std::int32_t>(count), kDownloadWriteTimeoutMs)) {
      result_.outcome = DownloadOutcome::kWriteFailed;
      return false;
    }
    result_.bytesSent += count;
    if (observer_.sent) observer_.sent(result_.bytesSent, result_.fileSize);
    return true;
  }
  bool ReadAndSend(std::size_t count) { return Read(count) && Send(buffer_.data(), count); }

  const LinkIo& io_;
  const DownloadObserver& observer_;
  DownloadFileReader& file_;
  DownloadResult& result_;
  int bar_ = 0;
  // No block is longer than 1000 bytes; cleared before every download.
  std::array<char, kDownloadBufferBytes> buffer_{};
};

bool Transfer::Serial() {
  const std::uint64_t size = result_.fileSize;
  const std::uint64_t step = size / kSmallFileBlocks;
  // The counter is raised before it is compared, so the bar moves every
  // step - 1 bytes, never when step is 1, and holds at 99 until the end.
  std::uint64_t counter = 1;
  SetBar(0);
  // The file comes in through the buffer a block at a time; each of its
  // bytes still goes out alone, so that one stalled byte is seen at once.
  std::uint64_t left = size;
  while (left > 0) {
    const std::size_t chunk = left < kDownloadBlockBytes ? static_cast<std::size_t>(left)
                                                         : std::size_t{kDownloadBlockBytes};
    if (!Read(chunk)) return false;
    for (std::size_t i = 0; i < chunk; ++i) {
      if (!Send(&buffer_[i], 1)) return false;
      ++counter;
      if (counter == step && bar_ != kSerialBarHold) {
        counter = 1;
        SetBar(bar_ + 1);
      }
    }
    left -= chunk;
  }
  SetBar(kBarEnd);
  return true;
}

bool Transfer::SmallFile() {
  const auto block = static_cast<std::size_t>(result_.fileSize / kSmallFileBlocks);
  const auto rest = static_cast<std::size_t>(result_.fileSize % kSmallFileBlocks);
  // Files under 100 bytes go as 100 empty blocks and then the whole file.
  for (int k = 0; k < static_cast<int>(kSmallFileBlocks); ++k) {
    if (!Read(block)) return false;
    SetBar(k);
    if (!Send(buffer_.data(), block)) return false;
  }
  if (!ReadAndSend(rest)) return false;
  SetBar(kBarEnd);
  return true;
}

bool Transfer::LargeFile() {
  const std::uint64_t blocks = result_.fileSize / kDownloadBlockBytes;
  const auto rest = static_cast<std::size_t>(result_.fileSize % kDownloadBlockBytes);
  const std::uint64_t step = LargeFilePacingStep(blocks);
  // The bar is not reset: it stands at 0 from opening or from the last end.
  std::uint64_t counter = 1;
  for (std::uint64_t b = 0; b < blocks; ++b) {
    if (!ReadAndSend(kDownloadBlockBytes)) return false;
    if (counter == step && bar_ != kLargeBarHold) {
      SetBar(bar_ + 1);
      counter = 1;
    } else {
      ++counter;
    }
  }
  // The bar's last steps are fixed whatever the size: the printer gets
  // 150 ms before the last block and 300 ms after it.
  SetBar(95);
  Wait(100);
  SetBar(96);
  Wait(50);
  SetBar(97);
  if (!ReadAndSend(rest)) return false;
  SetBar(98);
  Wait(100);
  SetBar(99);
  Wait(200);
  SetBar(kBarEnd);
  return true;
}

}  // namespace

std::uint64_t LargeFilePacingStep(std::uint64_t blocks) {
  // blocks / 100 to the nearest integer, a half going to the even neighbour,
  // in integers so that no floating-point rounding mode is involved.
  const std::uint64_t whole = blocks / 100;
  const std::uint64_t hundredths = blocks % 100;
  if (hundredths > 50 || (hundredths == 50 && whole % 2 == 1)) return whole + 1;
  return whole;
}

DownloadResult DownloadFile(const std::string& path, const LinkIo& io,
                            const DownloadObserver& observer) {
  DownloadResult result;
  Link& link = *io.link;
  // The USB time-outs come first, whether or not a link is open.
  SetDownloadUsbTimeouts(link);
  if (!link.IsOpen()) return result;
  // In force from here, even when the file turns out not to open.
  link.PutLimitInForce(kDownloadWriteTimeoutMs);

  DownloadFileReader file(path);
  if (!file.Opened()) {
    result.outcome = DownloadOutcome::kFileNotOpened;
    result.errorNumber = file.Error();
    return result;
  }
  result.fileSize = file.Size();
  if (result.fileSize == 0) {
    result.outcome = DownloadOutcome::kEmptyFile;
    return result;
  }

  result.portKind = link.Kind();
  Transfer transfer(io, observer, file, result);
  if (result.portKind == kPortSerial) {
    if (!transfer.Serial()) return result;
    result.outcome = DownloadOutcome::kDoneLinkOpen;
    return result;
  }
  const bool sent = result.fileSize < kLargeFileBytes ? transfer.SmallFile() : transfer.LargeFile();
  if (!sent) return result;

  if (result.portKind == kPortUsbApi || result.portKind == kPortUsbPrinter) {
    // The printer restarts on what it was sent and comes back as a new
    // device: the old handle is dead.
    CloseUsbLink(link);
    link.SetOpen(false);
    result.outcome = DownloadOutcome::kDoneLinkClosed;
  } else {
    result.outcome = DownloadOutcome::kDoneLinkOpen;
  }
  return result;
}

}  // namespace kestra::link
