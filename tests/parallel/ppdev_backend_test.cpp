// The ppdev backend where no parallel hardware is needed: which node and
// register an I/O address means, and quiet failure when the node is missing
// or is not a parallel port.

#include <gtest/gtest.h>

#include <fstream>

#include "parallel_fixture.h"
#include "platform/linux_ppdev.h"
#include "support/own_link.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

using platform::ParportRegister;

struct AddressCase {
  std::uint16_t address;
  int portNumber;  // -1: not a printer port register
  ParportRegister reg;
};

TEST(PpdevAddressTest, MapsTheTwoPrinterPortsToTheirNodesAndRegisters) {
  const AddressCase cases[] = {
      {0x378, 0, ParportRegister::kData},
      {0x379, 0, ParportRegister::kStatus},
      {0x37A, 0, ParportRegister::kControl},
      {0x278, 1, ParportRegister::kData},
      {0x279, 1, ParportRegister::kStatus},
      {0x27A, 1, ParportRegister::kControl},
      {0x37B, -1, {}},
      {0x377, -1, {}},
      {0x27B, -1, {}},
      {0x3BC, -1, {}},
      {0x0000, -1, {}},
      {0xFFFF, -1, {}},
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(c.address);
    const auto where = platform::ParportAddressOf(c.address);
    if (c.portNumber < 0) {
      EXPECT_FALSE(where.has_value());
      continue;
    }
    ASSERT_TRUE(where.has_value());
    EXPECT_EQ(where->portNumber, c.portNumber);
    EXPECT_EQ(where->reg, c.reg);
  }
}

TEST(PpdevBackendTest, AMissingOrWrongNodeReadsAsAnEmptyBusAndSwallowsWrites) {
  TempFolder folder;
  // parport1 exists but is a plain file, which refuses the port claim.
  std::ofstream(folder.path() / "parport1") << "not a port";
  platform::PpdevPortIo ports(folder.path().string());

  for (std::uint16_t address : {0x378, 0x379, 0x37A, 0x278, 0x279, 0x27A, 0x3BC}) {
    EXPECT_EQ(ports.ReadPort(address), 0xFF) << address;
    ports.WritePort(address, 0x55);
  }
}

TEST_F(ParallelTest, WritingToAPortThatIsNotThereFailsWithinTheTimeLimit) {
  TempFolder folder;
  platform::PpdevPortIo ports(folder.path().string());
  LinkState().backends.portIo = &ports;
  fakes.clock.SetStep(1);

  EXPECT_TRUE(link::OpenParallel(PrinterLink(), link::kLpt1Base));
  EXPECT_FALSE(link::WriteParallel(PrinterLink(), "A", 1, 20));
  EXPECT_TRUE(link::CloseParallel(PrinterLink()));
}

}  // namespace
}  // namespace kestra::test
