// The register side of the parallel channel: which register and bit each
// connector pin is read from, and the strobe sequence that puts a byte out.

#include <gmock/gmock.h>

#include "parallel_fixture.h"
#include "support/own_link.h"

namespace kestra::test {
namespace {

using link::kLpt1Base;
using link::kLpt2Base;

struct PinCase {
  std::uint8_t pin;
  std::uint16_t base;
  std::uint16_t offset;  // register read: 0 data, 1 status, 2 control
  std::uint8_t registerValue;
  std::uint8_t expected;
};

const PinCase kPinCases[] = {
    // nSTROBE, nAUTOFD and nSELECTIN are inverted by the port: bit set = line low.
    {1, kLpt1Base, 2, 0x01, 0},
    {1, kLpt1Base, 2, 0xFE, 1},
    {14, kLpt1Base, 2, 0x02, 0},
    {14, kLpt1Base, 2, 0xFD, 1},
    {17, kLpt1Base, 2, 0x08, 0},
    {17, kLpt1Base, 2, 0xF7, 1},
    // nINIT is not.
    {16, kLpt1Base, 2, 0x04, 1},
    {16, kLpt1Base, 2, 0xFB, 0},
    // The data lines D0..D7 on pins 2..9.
    {2, kLpt1Base, 0, 0x01, 1},
    {2, kLpt1Base, 0, 0xFE, 0},
    {5, kLpt1Base, 0, 0x08, 1},
    {9, kLpt1Base, 0, 0x80, 1},
    {9, kLpt1Base, 0, 0x7F, 0},
    // BUSY is inverted: status bit 7 clear means the line is high.
    {11, kLpt1Base, 1, 0x00, 1},
    {11, kLpt1Base, 1, 0x80, 0},
    {10, kLpt1Base, 1, 0x40, 1},
    {10, kLpt1Base, 1, 0xBF, 0},
    {12, kLpt1Base, 1, 0x20, 1},
    {12, kLpt1Base, 1, 0xDF, 0},
    {13, kLpt1Base, 1, 0x10, 1},
    {13, kLpt1Base, 1, 0xEF, 0},
    {15, kLpt1Base, 1, 0x08, 1},
    {15, kLpt1Base, 1, 0xF7, 0},
    // LPT2: status at 0x279, control at 0x27A.
    {11, kLpt2Base, 1, 0x00, 1},
    {15, kLpt2Base, 1, 0x08, 1},
    {1, kLpt2Base, 2, 0x00, 1},
    {3, kLpt2Base, 0, 0x02, 1}};

TEST_F(ParallelTest, EachPinReadsTheBitOfItsRegisterUndoingTheHardwareInversions) {
  for (const PinCase& c : kPinCases) {
    SCOPED_TRACE(::testing::Message() << "pin " << int{c.pin} << " base 0x" << std::hex << c.base
                                      << " register 0x" << int{c.registerValue});
    fakes.portIo.ClearLog();
    LinkState().LptBase = c.base;
    fakes.portIo.Set(c.base + c.offset, c.registerValue);

    EXPECT_EQ(link::ReadLptPin(PrinterLink(), c.pin), c.expected);
    EXPECT_THAT(fakes.portIo.Log(),
                ::testing::ElementsAre(PortAccess{
                    false, static_cast<std::uint16_t>(c.base + c.offset), c.registerValue}));
  }
}

TEST_F(ParallelTest, PinsOutsideTheConnectorReportZeroWithoutTouchingThePort) {
  LinkState().LptBase = kLpt1Base;
  for (std::uint16_t offset = 0; offset < 3; ++offset) fakes.portIo.Set(kLpt1Base + offset, 0xFF);
  for (std::uint8_t pin : {0, 18, 25, 255})
    EXPECT_EQ(link::ReadLptPin(PrinterLink(), pin), 0) << int{pin};
  EXPECT_TRUE(fakes.portIo.Log().empty());
}

TEST_F(ParallelTest, StrobeWritesTheByteThenPulsesStrobeAndReportsStatusBit7) {
  struct Case {
    std::uint16_t base;
    std::uint8_t status;
    std::uint8_t expected;
  };
  for (const Case& c :
       {Case{kLpt1Base, 0x80, 1}, Case{kLpt1Base, 0x7F, 0}, Case{kLpt2Base, 0x88, 1}}) {
    fakes.portIo.ClearLog();
    LinkState().LptBase = c.base;
    fakes.portIo.Set(c.base + 1, c.status);

    EXPECT_EQ(link::StrobeLptByte(PrinterLink(), 0x41), c.expected);
    const auto b = c.base;
    EXPECT_THAT(
        fakes.portIo.Log(),
        ::testing::ElementsAre(PortAccess{true, b, 0x41},
                               PortAccess{true, static_cast<std::uint16_t>(b + 2), 0x0D},
                               PortAccess{true, static_cast<std::uint16_t>(b + 2), 0x0C},
                               PortAccess{false, static_cast<std::uint16_t>(b + 1), c.status}));
  }
}

}  // namespace
}  // namespace kestra::test
