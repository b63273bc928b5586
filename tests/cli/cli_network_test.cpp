// kestra-cli with network printers: tcp://HOST[:PORT] for every command, the
// virtual printer served over TCP on the loopback address. What reaches the
// printer, the exit status and the words on standard error for each way a
// printer stays out of reach.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/run_cli.h"
#include "sim/virtual_printer.h"
#include "support/loopback_client.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

using namespace std::chrono_literals;

std::string Address(const sim::VirtualPrinter& printer) {
  return "tcp://127.0.0.1:" + std::to_string(printer.TcpPort());
}

TEST(CliNetwork, QueriesDownloadsAndLogsUnderThePortAsTyped) {
  sim::VirtualPrinter printer(sim::TcpListen{"127.0.0.1", 0});
  ASSERT_TRUE(printer.Running()) << printer.Error();
  TempFolder folder;
  const std::string log = (folder.path() / "session.log").string();

  const CliRun query = RunCli({"query", "version", "--port", Address(printer), "--log", log});
  ASSERT_EQ(query.status, 0) << query.err;
  EXPECT_NE(query.out.find(printer.Profile().versionText), std::string::npos) << query.out;
  std::ifstream logFile(log);
  const std::string logged((std::istreambuf_iterator<char>(logFile)), {});
  EXPECT_NE(logged.find(Address(printer)), std::string::npos) << logged;

  // Plain text only, so the printer takes all of it as a page.
  std::string content(250000, '\0');
  // Each byte is 0x20 plus a remainder below 95, so it lies in 0x20..0x7E. For example, i = 1
  // gives 0x20 + 7 = 0x27.
  for (std::size_t i = 0; i < content.size(); ++i) {
    content[i] = static_cast<char>(0x20 + (i * 7 + i / 95) % 95);
  }
  const std::string path = (folder.path() / "font.bin").string();
  std::ofstream(path, std::ios::binary) << content;
  printer.ClearReceived();
  const CliRun download =
      RunCli({"download", path, "--port", Address(printer), "--no-link-test"});
  ASSERT_EQ(download.status, 0) << download.err;
  ASSERT_TRUE(printer.WaitForReceived(content.size(), 10s));
  // The whole content is compared inside EXPECT_TRUE, so a failure does not print both 250000-byte
  // strings.
  EXPECT_TRUE(printer.Received() == content) << "the printer got other bytes than the file's";
}

TEST(CliNetwork, EachUnreachablePrinterSaysWhyAndWhere) {
  sim::VirtualPrinter silent(sim::TcpListen{"127.0.0.1", 0});
  ASSERT_TRUE(silent.Running()) << silent.Error();
  silent.SetSilent(true);
  const std::string refused = "127.0.0.1:" + std::to_string(RefusingLoopbackPort());
  // A printer out of reach exits 1 with the reason and the HOST:PORT. A port number above 65535,
  // or a '[' left open, is a usage error with status 2.
  const struct {
    std::string port;
    int status;
    std::string says;
  } cases[] = {
      {"tcp://" + refused, 1, "cannot connect to " + refused + ": the connection was refused"},
      {"tcp://kestra-no-such-printer.invalid:9101", 1,
       "cannot connect to kestra-no-such-printer.invalid:9101: the host name "
       "'kestra-no-such-printer.invalid' does not resolve"},
      {Address(silent), 1,
       "the printer at 127.0.0.1:" + std::to_string(silent.TcpPort()) +
           " did not answer the link test"},
      {"tcp://printer:70000", 2, "'tcp://printer:70000' is no network printer"},
      {"tcp://[::1", 2, "opens a '[' it never closes"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli({"reset", "--port", c.port});
    EXPECT_EQ(run.status, c.status) << c.port << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.port << ": " << run.err;
  }
}

}  // namespace
}  // namespace kestra::test
