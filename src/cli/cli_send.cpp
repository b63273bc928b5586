#include "cli/cli_send.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "cli/cli_batch.h"
#include "cli/cli_reconnect.h"
#include "codec/escape_hex.h"
#include "codec/gbk_text.h"
#include "link/link.h"
#include "link/workers.h"

namespace kestra::cli {
namespace {

// The send worker's limit for each byte's write.
constexpr std::uint32_t kSendByteTimeoutMs = 1000;
// How often a --wait looks for more of the reply; the serial read never waits.
constexpr auto kReplyPollInterval = std::chrono::milliseconds(5);

SendPageBytes FromBuilt(const link::SendBytes& built) {
  if (!built.ok) {
    const std::string_view why = link::SendProblemText(built.problem);
    return {false, {}, "the hex text cannot be sent: " + std::string(why)};
  }
  return {true, built.bytes, {}};
}

}  // namespace

SendPageBytes PageBytesFromText(const std::string& utf8Text, bool hex) {
  // The editor holds the page as GBK with CR LF line breaks; a shell's text
  // arrives as UTF-8 with LF.
  std::string text;
  for (const char c : utf8Text) {
    if (c == '\n' && (text.empty() || text.back() != '\r')) text += '\r';
    text += c;
  }
  return FromBuilt(link::BuildSendBytes(codec::EncodeGbk(text), hex));
}

SendPageBytes PageBytesFromFile(const std::string& fileBytes) {
  // Opened, a page file shows as escaped text; sent, that text is read back.
  return FromBuilt(link::BuildSendBytes(codec::BytesToEscapes(fileBytes), false));
}

int RunSend(const GlobalOptions& options, const std::vector<std::string>& args) {
  SendPageBytes page;
  if (!options.pageFile.empty()) {
    if (!args.empty()) {
      PrintError("send takes TEXT or --file PAGE, not both (see --help)");
      return kExitUsage;
    }
    std::ifstream in(options.pageFile, std::ios::binary);
    if (!in) {
      PrintError("cannot read " + options.pageFile);
      return kExitFileError;
    }
    page = PageBytesFromFile(std::string(std::istreambuf_iterator<char>(in), {}));
  } else if (args.size() == 1) {
    page = PageBytesFromText(args[0], options.hexInput);
  } else {
    PrintError("send takes one TEXT (quote it) or --file PAGE (see --help)");
    return kExitUsage;
  }
  if (!page.ok) {
    PrintError(page.problem);
    return kExitUsage;
  }
  if (page.bytes.empty()) {
    PrintError("the page is empty: there is nothing to send");
    return kExitUsage;
  }
  const Result<std::vector<ResolvedPort>> ports = ResolvePorts(options, "send");
  if (!ports) return UsageError(ports.error());
  if (options.dryRun) {
    return ReportDryRun(options, *ports, {{"page bytes, one write each", page.bytes.size()}});
  }

  return RunOnPorts(options, *ports, [&](PortJobContext& context) {
    PortResult& result = context.result;
    // The page goes a byte a write: after a lost port came back, the byte
    // whose write it cut off is the next to go.
    const link::LinkIo io = options.reconnectSeconds
                                ? ReconnectingLinkIo(context, *options.reconnectSeconds)
                                : link::RealLinkIo(context.link);
    std::size_t sent = 0;
    for (const char byte : page.bytes) {
      if (!io.write(&byte, 1, kSendByteTimeoutMs)) break;
      ++sent;
      if (sent % 64 == 0) {
        context.progress(context.name + ": sent " + std::to_string(sent) + " of " +
                         std::to_string(page.bytes.size()) + " bytes");
      }
    }
    result.data["bytesSent"] = sent;
    result.data["sent"] = codec::BytesToEscapes(page.bytes.substr(0, sent));
    if (sent < page.bytes.size()) {
      result.status = kExitLinkFailure;
      result.message = "the printer on " + context.name + " did not take byte " +
                       std::to_string(sent + 1) + " of " + std::to_string(page.bytes.size());
      return;
    }
    result.message = "sent " + std::to_string(sent) + " bytes to " + context.name;
    if (!options.waitMs) return;

    std::string reply;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(*options.waitMs);
    while (std::chrono::steady_clock::now() < deadline) {
      const link::ReadResult chunk = io.read();
      if (chunk.text.empty()) {
        std::this_thread::sleep_for(kReplyPollInterval);
        continue;
      }
      reply += chunk.text;
    }
    const std::string shown =
        options.hexReply ? codec::BytesToHex(reply) : codec::BytesToEscapes(reply);
    result.output = shown + "\n";
    result.data["reply"] = shown;
    result.data["replyBytes"] = reply.size();
    result.message += "; " + std::to_string(reply.size()) + " bytes came back within " +
                      std::to_string(*options.waitMs) + " ms";
  });
}

}  // namespace kestra::cli
