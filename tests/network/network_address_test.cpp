// The network printer's address as a technician types it: in the port
// dialog's host field, and after tcp:// on the command line.
#include <gtest/gtest.h>

#include <string>

#include "link/network_address.h"

namespace kestra::link {
namespace {

// typed is the input text, host is the expected host without brackets, port is the expected port,
// and shown is the expected display form.
struct AddressCase {
  const char* typed;
  const char* host;     // nullptr: refused
  std::uint16_t port;
  const char* shown;    // NetworkDisplayName of what was read
};

class ParseAddress : public ::testing::TestWithParam<AddressCase> {};

// A refusal must quote what was typed. An accepted address must give its host and port, and a
// display name that puts an IPv6 host in brackets.
TEST_P(ParseAddress, ReadsHostAndPortOrSaysWhy) {
  const AddressCase& c = GetParam();
  const Result<NetworkAddress> read = ParseNetworkAddress(c.typed);
  if (c.host == nullptr) {
    ASSERT_FALSE(read) << c.typed;
    EXPECT_NE(read.error().find('\''), std::string::npos) << "names what was typed";
    return;
  }
  ASSERT_TRUE(read) << c.typed << ": " << read.error();
  EXPECT_EQ(read->host, c.host);
  EXPECT_EQ(read->port, c.port);
  EXPECT_EQ(NetworkDisplayName(*read), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ParseAddress,
    ::testing::Values(
        AddressCase{"192.0.2.20", "192.0.2.20", 9100, "192.0.2.20:9100"},
        AddressCase{"192.0.2.20:6101", "192.0.2.20", 6101, "192.0.2.20:6101"},
        AddressCase{"tcp://printer-7", "printer-7", 9100, "printer-7:9100"},
        AddressCase{"TCP://printer-7:9101/", "printer-7", 9101, "printer-7:9101"},
        AddressCase{"[::1]:9100", "::1", 9100, "[::1]:9100"},
        AddressCase{"tcp://[fd00::7]", "fd00::7", 9100, "[fd00::7]:9100"},
        // Several colons without brackets: all of it is an IPv6 address.
        AddressCase{"fe80::1", "fe80::1", 9100, "[fe80::1]:9100"},
        AddressCase{"host:1", "host", 1, "host:1"},
        AddressCase{"host:65535", "host", 65535, "host:65535"},
        AddressCase{"", nullptr, 0, nullptr},
        AddressCase{"tcp://", nullptr, 0, nullptr},
        AddressCase{":9100", nullptr, 0, nullptr},
        AddressCase{"host:", nullptr, 0, nullptr},
        AddressCase{"host:0", nullptr, 0, nullptr},
        AddressCase{"host:65536", nullptr, 0, nullptr},
        AddressCase{"host:99999999999999999999", nullptr, 0, nullptr},
        AddressCase{"host:91OO", nullptr, 0, nullptr},
        AddressCase{"host:-1", nullptr, 0, nullptr},
        AddressCase{"[::1", nullptr, 0, nullptr},
        AddressCase{"[::1]9100", nullptr, 0, nullptr},
        AddressCase{"[]:9100", nullptr, 0, nullptr},
        AddressCase{"two words", nullptr, 0, nullptr},
        AddressCase{"tcp://host/path", nullptr, 0, nullptr}));

// The dialog's host field takes a host only, with no port, scheme or spaces. An IPv6 host is taken
// with or without brackets, but the brackets must pair, and "C:\\printer" is refused.
TEST(ParseNetworkHost, TakesAHostAloneAsTheDialogsFieldHoldsIt) {
  const struct {
    const char* typed;
    const char* host;  // nullptr: refused
  } cases[] = {
      {"printer-7", "printer-7"},         {"192.0.2.20", "192.0.2.20"},
      {"fd00::7", "fd00::7"},             {"[fd00::7]", "fd00::7"},
      {"", nullptr},                      {"[]", nullptr},
      {"192.0.2.20:9100", nullptr},       {"tcp://192.0.2.20", nullptr},
      {"two words", nullptr},             {"C:\\printer", nullptr},
      {"[fd00::7", nullptr},              {"fd00::7]", nullptr},
  };
  for (const auto& c : cases) {
    const Result<std::string> host = ParseNetworkHost(c.typed);
    if (c.host == nullptr) {
      EXPECT_FALSE(host) << "'" << c.typed << "'";
    } else {
      ASSERT_TRUE(host) << "'" << c.typed << "': " << host.error();
      EXPECT_EQ(*host, c.host);
    }
  }
}

// A port must be plain digits. Leading zeros are accepted, while a sign, surrounding spaces, an
// exponent, zero and values above 65535 are refused.
TEST(ParseNetworkPort, TakesOnlyAPortNumber) {
  EXPECT_EQ(ParseNetworkPort("9100").value_or(0), 9100);
  EXPECT_EQ(ParseNetworkPort("00080").value_or(0), 80);
  for (const char* wrong : {"", "0", "65536", "+80", " 80", "80 ", "1e3", "123456"}) {
    EXPECT_FALSE(ParseNetworkPort(wrong)) << "'" << wrong << "'";
  }
}

}  // namespace
}  // namespace kestra::link
