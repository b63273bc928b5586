/*
 * Runs the printer's fixed one-click exchanges on every port the command line resolves. RunQuery
 * picks an exchange from kQueries by its single argument, while reset, self-test and clear-fonts
 * take no arguments and pass their own exchange. All four go through RunExchangeOnPorts, which
 * handles dry runs, writes the command and, for exchanges that wait, turns the single reply into
 * display text and JSON data. clear-fonts sends nothing unless --yes or a dry run was given.
 */
#include "cli/cli_printer_commands.h"

#include <array>

#include "cli/cli_batch.h"
#include "codec/escape_hex.h"
#include "codec/gbk_text.h"
#include "link/link.h"
#include "protocol/exchange.h"

namespace kestra::cli {
namespace {

// One query row: the argument word, a function that builds the exchange, and the JSON key the
// decoded reply is stored under.
struct Query {
  const char* what;
  protocol::Exchange (*exchange)();
  const char* jsonKey;
};

constexpr std::array<Query, 3> kQueries = {{
    {"version", &protocol::VersionExchange, "version"},
    {"fonts", &protocol::FontListExchange, "fonts"},
    {"graphics", &protocol::GraphicsListExchange, "graphics"},
}};

// Runs exchange on every port; the reply, when one is read, becomes the
// port's output. Commands without a reply succeed when their write went.
int RunExchangeOnPorts(const GlobalOptions& options, const char* command,
                       const protocol::Exchange& exchange, const std::string& doneText,
                       const char* jsonKey) {
  const Result<std::vector<ResolvedPort>> ports = ResolvePorts(options, command);
  if (!ports) return UsageError(ports.error());
  // A dry run only reports the command bytes per port; nothing is opened or written.
  if (options.dryRun) {
    return ReportDryRun(options, *ports, PlanCommands({exchange.command}));
  }
  return RunOnPorts(options, *ports, [&](PortJobContext& context) {
    PortResult& result = context.result;
    context.progress(context.name + ": " + command);
    const protocol::ExchangeResult done =
        protocol::RunExchange(ShellChannel(context.link), exchange);
    // bytesSent is all or nothing: the whole command length once the write went, otherwise 0.
    result.data["bytesSent"] = done.written ? exchange.command.size() : 0;
    if (!done.written) {
      result.status = kExitLinkFailure;
      result.message = "the printer on " + context.name + " did not take the " + command +
                       " command";
      return;
    }
    // An exchange without a reply wait ends here on a good write. doneText becomes the message,
    // which is why reset, self-test and clear-fonts pass one and queries pass an empty one.
    if (!exchange.replyWaitMs) {
      result.message = doneText + " (" + context.name + ")";
      // A USB printer that resets drops off the bus: its handle is dead.
      const std::int32_t kind = context.link.Kind();
      // A reset is recognised by comparing its command bytes with a freshly built ResetExchange.
      // Only then, and only on the two USB link kinds, is the reconnect note added.
      if (exchange.command == protocol::ResetExchange().command &&
          (kind == link::kPortUsbApi || kind == link::kPortUsbPrinter)) {
        result.message += "; reconnect the printer before the next command";
      }
      return;
    }
    // For an exchange that waits, an empty reply is a link failure, reported with the wait it was
    // given.
    if (done.reply.empty()) {
      result.status = kExitLinkFailure;
      result.message = "the printer on " + context.name + " did not answer within " +
                       std::to_string(*exchange.replyWaitMs) + " ms";
      return;
    }
    // The printer pads its text with NUL at times; the window shows the
    // text before it, and so does this.
    const std::string text = codec::DecodeGbkForDisplay(protocol::ReplyUpToFirstNul(done.reply));
    // A newline is added only when the text lacks one, so the output always ends a line.
    result.output = text + (text.ends_with('\n') ? "" : "\n");
    result.message = "the printer on " + context.name + " answered " +
                     std::to_string(done.reply.size()) + " bytes";
    result.data[jsonKey] = text;
    // The raw reply is kept in escaped form beside the decoded text, including anything after the
    // first NUL.
    result.data["reply"] = codec::BytesToEscapes(done.reply);
  });
}

}  // namespace

int RunQuery(const GlobalOptions& options, const std::vector<std::string>& args) {
  for (const Query& query : kQueries) {
    // Only exactly one argument equal to a row's word is accepted. No argument, extra arguments or
    // an unknown word fall through to the usage error.
    if (args.size() == 1 && args[0] == query.what) {
      return RunExchangeOnPorts(options, "query", query.exchange(), "", query.jsonKey);
    }
  }
  PrintError("query takes version, fonts or graphics (see --help)");
  return kExitUsage;
}

int RunReset(const GlobalOptions& options, const std::vector<std::string>& args) {
  if (!args.empty()) {
    PrintError("reset takes no arguments (see --help)");
    return kExitUsage;
  }
  return RunExchangeOnPorts(options, "reset", protocol::ResetExchange(), "the printer resets",
                            "");
}

int RunSelfTest(const GlobalOptions& options, const std::vector<std::string>& args) {
  if (!args.empty()) {
    PrintError("self-test takes no arguments (see --help)");
    return kExitUsage;
  }
  return RunExchangeOnPorts(options, "self-test", protocol::SelfTestExchange(),
                            "the printer prints its self-test page", "");
}

int RunClearFonts(const GlobalOptions& options, const std::vector<std::string>& args) {
  if (!args.empty()) {
    PrintError("clear-fonts takes no arguments (see --help)");
    return kExitUsage;
  }
  // The window asks first; a script answers with --yes. A dry run sends
  // nothing, so it needs no answer.
  if (!options.yes && !options.dryRun) {
    PrintError("clear-fonts erases every font downloaded to the printer, which then cannot "
               "print until they are downloaded again: add --yes to go ahead (nothing was sent)");
    return kExitUsage;
  }
  return RunExchangeOnPorts(options, "clear-fonts", protocol::ClearFontsExchange(),
                            "the printer is clearing its fonts: it needs about ten minutes, "
                            "leave it alone meanwhile",
                            "");
}

}  // namespace kestra::cli
