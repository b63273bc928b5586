// kestra-cli send: a send page from a shell.
//
//   send TEXT           TEXT in the send pages' escape notation ('<\x02>v');
//                       typed characters go out in GBK, as the editor's do
//   send --hex 'HEX'    TEXT as the pages' hex view ("02 76")
//   send --file PAGE    a page file as the window saves it
//
// The bytes are those the window's send button sends for the same page
// (link::BuildSendBytes), written as its send worker writes them: one write
// per byte, each allowed 1 s, stopping at the first that fails. --wait MS
// then collects what the printer sends back within MS ms and prints it as
// escaped text (--hex-reply: as hex).
#pragma once

#include <string>
#include <vector>

#include "cli/cli_command.h"

namespace kestra::cli {

// The bytes of a page given as text (hex or escaped) or as a file's bytes,
// or the reason there are none (a hex mistake, in the window's words).
struct SendPageBytes {
  bool ok = true;
  std::string bytes;
  std::string problem;
};
SendPageBytes PageBytesFromText(const std::string& utf8Text, bool hex);
SendPageBytes PageBytesFromFile(const std::string& fileBytes);

int RunSend(const GlobalOptions& options, const std::vector<std::string>& args);

}  // namespace kestra::cli
