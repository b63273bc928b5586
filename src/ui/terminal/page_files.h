// Page files and received-data files: the raw bytes, written and read whole.
//
// A page file holds exactly the bytes the page stands for: no header, no code
// page conversion, no line-end translation. Writing creates the file anew
// (truncating one that exists). Where the Windows program let a failed
// create, write or read pass in silence, these report the operating system's
// reason, so the window can tell the user which file failed and why
// (terminal_texts.h: kFileNotSaved, kFileNotRead).
#pragma once

#include <string>
#include <string_view>

namespace kestra::ui::terminal {

struct FileOutcome {
  bool ok = false;
  std::string bytes;   // what was read
  std::string reason;  // the system's words for a failure ("Permission denied")
};

FileOutcome ReadWholeFile(const std::string& path);
FileOutcome WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace kestra::ui::terminal
