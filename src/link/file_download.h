// Sending one whole file to the printer, byte for byte and unchanged: fonts,
// firmware images or anything else the printer takes. The download dialog and
// `kestra-cli download` both run DownloadFile, so both put the same bytes on
// the wire in the same pieces.
//
// The printer is never asked whether it took the file; a download is complete
// when every WriteData call succeeded. How the file is cut up depends on the
// link:
//  - serial: one byte per WriteData, so the 50 s limit applies to each byte
//    and a printer that stalls shows at once;
//  - parallel and both USB kinds: blocks. Below 100000 bytes, 100 blocks of
//    size div 100 (empty ones too, for files under 100 bytes) and the rest;
//    from 100000 bytes on, 1000-byte blocks and the rest (possibly empty).
// A completed USB download closes the link: the printer restarts on what it
// was sent and comes back as a new device, so the user must connect again.
//
// The progress bar's positions are the transfer's, reported through the
// observer as they are set (the serial bar moves every step - 1 bytes and
// holds at 99, the large-file bar holds at 94, then 95 to 100 with the fixed
// waits between). Returning the bar to 0 after the outcome is the caller's,
// once it has told the user.
//
// The file is read through one fixed 1001-byte buffer; nothing is allocated
// per block or per byte. Only bytes actually read from the file are sent: a
// file that ends before its size said (shortened while it was being sent)
// stops the transfer as a failed write would.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "link/workers.h"

namespace kestra::link {

inline constexpr std::uint32_t kDownloadWriteTimeoutMs = 50000;
inline constexpr std::uint64_t kLargeFileBytes = 100000;
inline constexpr std::uint32_t kDownloadBlockBytes = 1000;
inline constexpr std::size_t kDownloadBufferBytes = 1001;

enum class DownloadOutcome {
  kNoLink,          // PortOpen was false: nothing was read or sent
  kFileNotOpened,   // the file could not be opened (errorNumber): nothing was sent
  kEmptyFile,       // the file holds no bytes: nothing was sent
  kWriteFailed,     // a WriteData reported the bytes not sent; what went before stays sent
  kFileEndedEarly,  // the file gave fewer bytes than its size said, or a read
                    // failed (errorNumber); the incomplete block was not sent
  kDoneLinkClosed,  // complete over USB; the link is closed (UsbHandle -1, PortOpen false)
  kDoneLinkOpen,    // complete over serial or parallel; the link stays open
};

struct DownloadResult {
  DownloadOutcome outcome = DownloadOutcome::kNoLink;
  int errorNumber = 0;          // errno, for kFileNotOpened and a failed read
  std::uint64_t fileSize = 0;   // as taken when the download began
  std::uint64_t bytesSent = 0;  // bytes in WriteData calls that succeeded
  int portKind = 0;             // the link kind the download ran on
};

struct DownloadObserver {
  // The progress bar (0 to 100) is set to position. May be empty.
  std::function<void(int position)> setBar;
  // After each successful WriteData: the bytes sent so far and the file size.
  // Called once per byte on a serial link, so keep it cheap. May be empty.
  std::function<void(std::uint64_t sent, std::uint64_t size)> sent;
  // The fixed waits of the large-file ending. Empty: io.clock->SleepMs.
  std::function<void(std::uint32_t ms)> wait;
};

// The download button's whole run for the file at path: the USB time-outs
// for the kind of link first (before the link check, and never undone), the
// link check, the limit 50000 ms put in force, the file, the transfer and
// the end by link kind. Writes go through io.write with that limit; the kind,
// the open state and the USB libraries are io.link's. Shows nothing.
DownloadResult DownloadFile(const std::string& path, const LinkIo& io,
                            const DownloadObserver& observer);

// blocks / 100 rounded to the nearest integer, halves to the even neighbour
// (250 blocks give 2, 350 give 4): a large file's bar moves one step every
// this many 1000-byte blocks.
std::uint64_t LargeFilePacingStep(std::uint64_t blocks);

}  // namespace kestra::link
