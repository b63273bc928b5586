// WriteData and ReadData on the parallel kind: writes go through the
// handshake, reads give nothing.

#include <gmock/gmock.h>

#include "parallel_fixture.h"
#include "support/own_link.h"

namespace kestra::test {
namespace {

using ::testing::ElementsAre;

TEST_F(ParallelTest, TheParallelKindWritesThroughTheHandshakeAndReadsNothing) {
  link::OpenParallel(PrinterLink(), link::kLpt1Base);
  // The port kind is set by hand so WriteData and ReadData take the parallel route.
  LinkState().PortKind = link::kPortParallel;
  fakes.portIo.Set(link::kLpt1Base + 1, kStatusBusy);

  // A zero-length write succeeds even on a busy port, and neither it nor the read touches a
  // register.
  EXPECT_TRUE(link::WriteData(PrinterLink(), "", 0, 0));
  const link::ReadResult result = link::ReadData(PrinterLink());
  EXPECT_EQ(result.count, 0);
  EXPECT_TRUE(result.text.empty());
  EXPECT_TRUE(fakes.portIo.Log().empty());

  // Once the port reports ready, the two bytes reach the data register in order.
  fakes.portIo.Set(link::kLpt1Base + 1, kStatusReady);
  EXPECT_TRUE(link::WriteData(PrinterLink(),
                              "\x02"
                              "A",
                              2, 0));
  EXPECT_THAT(fakes.portIo.WritesTo(link::kLpt1Base), ElementsAre(0x02, 'A'));
}

}  // namespace
}  // namespace kestra::test
