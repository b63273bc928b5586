// The data path's rules that need exact control of time and of what the
// channel reports: USB results through fake libraries, and the serial write
// and link-test timing through a fake port on a fake clock.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "link/clock.h"
#include "link/link_state.h"
#include "link/serial_device.h"
#include "link/usb_libraries.h"
#include "support/own_link.h"

namespace kestra::link {
namespace {

// Time moves only when the code under test sleeps or a fake port advances now. The start value is
// 4096 ms below the 32-bit wrap. Tests measure clock.now - start as uint32_t, which stays correct
// across the wrap.
class FakeClock final : public Clock {
 public:
  std::uint32_t TickMs() override { return now; }
  void SleepMs(std::uint32_t ms) override { now += ms; }
  std::uint32_t now = 0xFFFFF000u;  // a few seconds before the tick wraps
};

// Every control call returns 1. uWrite and uRead record the handle, pipe and size they were given,
// so tests can check what the data path passed.
class FakeUsbApi final : public UsbApiLibrary {
 public:
  std::int32_t OpenDeviceX(std::int32_t) override { return 1; }
  std::int32_t CloseDevice(std::int32_t) override { return 1; }
  std::int32_t SetUSBTimeouts(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
  std::int32_t uWrite(std::int32_t handle, std::int32_t pipe, const char* data,
                      std::int32_t count) override {
    lastHandle = handle;
    lastPipe = pipe;
    written.assign(data, static_cast<std::size_t>(count));
    // A negative writeResult accepts the whole count (a 5-byte write returns 5); any other value
    // is returned as is.
    return writeResult < 0 ? count : writeResult;
  }
  std::int32_t uRead(std::int32_t handle, std::int32_t pipe, char* buffer,
                     std::int32_t size) override {
    lastHandle = handle;
    lastPipe = pipe;
    lastSize = size;
    // Fills the whole buffer with 'r' whatever readResult says, so the expected text length shows
    // how many bytes the data path kept.
    std::memset(buffer, 'r', static_cast<std::size_t>(size));
    return readResult;
  }
  std::int32_t writeResult = -1;  // -1: all of it
  std::int32_t readResult = 0;
  std::int32_t lastHandle = 0;
  std::int32_t lastPipe = -1;
  std::int32_t lastSize = 0;
  std::string written;
};

// Scripted like FakeUsbApi but without handle and pipe. Its reads fill with 'p', so results from
// the two libraries can't be confused.
class FakeUsbPrinter final : public UsbPrinterLibrary {
 public:
  std::int32_t EnumQzUSBPrinter() override { return 1; }
  std::int32_t OpenQzUSBPrinter(std::int32_t) override { return 1; }
  std::int32_t CloseQzUSBPrinter() override { return 1; }
  std::int32_t SetPortTimeout(std::int32_t, std::int32_t) override { return 1; }
  std::int32_t WriteQzUSBPrinter(const char*, std::int32_t count) override {
    return writeResult < 0 ? count : writeResult;
  }
  std::int32_t ReadQzUSBPrinter(char* buffer, std::int32_t size) override {
    lastSize = size;
    std::memset(buffer, 'p', static_cast<std::size_t>(size));
    return readResult;
  }
  std::int32_t writeResult = -1;
  std::int32_t readResult = 0;
  std::int32_t lastSize = 0;
};

// A port whose queues the test scripts. Time passes only through the clock.
class FakeSerialDevice final : public SerialDevice {
 public:
  explicit FakeSerialDevice(FakeClock& clock) : clock_(clock) {}
  bool Configure(const SerialLineSettings&) override { return true; }
  // Accepts at most room bytes over the port's lifetime. With room 4, a 10000-byte write gets 4
  // bytes taken and every later call gets 0. Accepted bytes join outQueue.
  std::int32_t Write(const char*, std::int32_t count) override {
    const std::int32_t taken = std::min(count, room);
    room -= taken;
    outQueue += taken;
    return taken;
  }
  // Never becomes writable. Instead the whole timeout passes on the clock, so a writer waiting
  // here uses up its time.
  bool WaitWritable(std::uint32_t timeoutMs) override {
    clock_.now += timeoutMs;
    return false;
  }
  // Each query drains drainPerQuery bytes, never going below zero. The drain rate is therefore per
  // query, not per millisecond of the clock.
  std::int32_t OutQueue() override {
    if (drainPerQuery > 0) outQueue = std::max(0, outQueue - drainPerQuery);
    return outQueue;
  }
  // Hands out one scripted chunk per call, cut to size, and advances the clock by msPerChunk for
  // each chunk.
  std::int32_t Read(char* buffer, std::int32_t size) override {
    if (chunks.empty()) return 0;
    std::string chunk = chunks.front();
    chunks.pop_front();
    clock_.now += msPerChunk;
    const auto n = std::min<std::size_t>(chunk.size(), static_cast<std::size_t>(size));
    std::memcpy(buffer, chunk.data(), n);
    return static_cast<std::int32_t>(n);
  }
  // Returns at once without advancing the clock.
  bool WaitReadable(std::uint32_t) override { return readableAfterWait; }
  // Reports only the size of the next chunk, not the total of all chunks.
  std::int32_t InQueue() override {
    return chunks.empty() ? 0 : static_cast<std::int32_t>(chunks.front().size());
  }
  bool PurgeOutput() override {
    ++outputPurges;
    outQueue = 0;
    return true;
  }
  bool PurgeInput() override {
    ++inputPurges;
    return true;
  }
  // Succeeds only on the first call.
  bool Close() override { return !std::exchange(closed, true); }
  std::string LastError() const override { return "fake"; }

  std::int32_t room = 1 << 30;
  std::int32_t outQueue = 0;
  std::int32_t drainPerQuery = 0;  // bytes that leave the queue per OutQueue query
  std::deque<std::string> chunks;  // what the printer sends, one chunk per read
  std::uint32_t msPerChunk = 0;
  // What WaitReadable reports at once (a real port: a hang-up or an error
  // also ends the wait as ready).
  bool readableAfterWait = false;
  int outputPurges = 0;
  int inputPurges = 0;
  bool closed = false;

 private:
  FakeClock& clock_;
};

// SetUp gives the link pointers to the fixture's own members, so the fakes live exactly as long as
// the test that uses them.
class FakeDataPathTest : public ::testing::Test, protected test::OwnLink {
 protected:
  void SetUp() override {
    LinkBackends backends;
    backends.clock = &clock;
    backends.usbApi = &usbApi;
    backends.usbPrinter = &usbPrinter;
    UseLinkBackends(backends);
  }

  // Stores a new port as the link's serial handle, replacing any earlier one, and switches the
  // link to the serial kind. The returned pointer lets the test keep scripting the port after the
  // link holds it.
  std::shared_ptr<FakeSerialDevice> UseFakePort() {
    auto port = std::make_shared<FakeSerialDevice>(clock);
    LinkState().ComHandle.store(port);
    LinkState().PortKind = kPortSerial;
    return port;
  }

  FakeClock clock;
  FakeUsbApi usbApi;
  FakeUsbPrinter usbPrinter;
};

// What the library reports, the count ReadData must return, and how many bytes of text it must
// keep.
struct ReadCase {
  std::int32_t reported;
  std::int32_t count;
  std::size_t textSize;
};
// The text only for counts 1..1000, and never more than the 450-byte buffer.
constexpr ReadCase kReadCases[] = {
    {-1, -1, 0},     {-7, -7, 0},       {0, 0, 0},       {1, 1, 1},
    {450, 450, 450}, {1000, 1000, 450}, {1001, 1001, 0},
};

TEST_F(FakeDataPathTest, UsbApiReadKeepsTheCountAndTextRules) {
  LinkState().PortKind = kPortUsbApi;
  LinkState().UsbHandle = 42;
  // The same cases run back to back on one fixture. Reads must go to pipe 1 with the full 450-byte
  // buffer; writes below go to pipe 0.
  for (const ReadCase& c : kReadCases) {
    usbApi.readResult = c.reported;
    const ReadResult result = ReadData(PrinterLink());
    EXPECT_EQ(result.count, c.count) << c.reported;
    EXPECT_EQ(result.text, std::string(c.textSize, 'r')) << c.reported;
    EXPECT_EQ(usbApi.lastHandle, 42);
    EXPECT_EQ(usbApi.lastPipe, 1);
    EXPECT_EQ(usbApi.lastSize, 450);
  }
}

TEST_F(FakeDataPathTest, UsbPrinterReadKeepsTheCountAndTextRules) {
  LinkState().PortKind = kPortUsbPrinter;
  for (const ReadCase& c : kReadCases) {
    usbPrinter.readResult = c.reported;
    const ReadResult result = ReadData(PrinterLink());
    EXPECT_EQ(result.count, c.count) << c.reported;
    EXPECT_EQ(result.text, std::string(c.textSize, 'p')) << c.reported;
    EXPECT_EQ(usbPrinter.lastSize, 450);
  }
}

// A short count, or 0, fails the write. Only writeResult -1, which echoes the full count, counts
// as success.
TEST_F(FakeDataPathTest, UsbWritesSucceedOnlyWhenTheLibraryTookEverything) {
  struct Case {
    std::int32_t kind;
    std::int32_t libraryResult;  // -1: the whole count
    bool ok;
  };
  const Case cases[] = {
      {kPortUsbApi, -1, true},     {kPortUsbApi, 3, false},     {kPortUsbApi, 0, false},
      {kPortUsbPrinter, -1, true}, {kPortUsbPrinter, 4, false},
  };
  LinkState().UsbHandle = 7;
  for (const Case& c : cases) {
    LinkState().PortKind = c.kind;
    // Both fakes get the same result, so each case works whichever library the port kind selects.
    usbApi.writeResult = usbPrinter.writeResult = c.libraryResult;
    EXPECT_EQ(WriteData(PrinterLink(), "label", 5, 1000), c.ok) << c.kind << " " << c.libraryResult;
  }
  LinkState().PortKind = kPortUsbApi;
  usbApi.writeResult = -1;
  ASSERT_TRUE(WriteData(PrinterLink(), "abc", 3, 1000));
  EXPECT_EQ(usbApi.written, "abc");
  EXPECT_EQ(usbApi.lastHandle, 7);
  EXPECT_EQ(usbApi.lastPipe, 0);
}

TEST_F(FakeDataPathTest, MissingBackendsFailWithoutCrashing) {
  // With an empty LinkBackends no clock or library is set. Every kind, including the unnamed 9,
  // must fail the write and read nothing.
  UseLinkBackends(LinkBackends{});
  for (std::int32_t kind :
       std::initializer_list<std::int32_t>{kPortSerial, kPortUsbApi, kPortUsbPrinter, 9}) {
    LinkState().PortKind = kind;
    EXPECT_FALSE(WriteData(PrinterLink(), "x", 1, 1000)) << kind;
    const ReadResult result = ReadData(PrinterLink());
    EXPECT_EQ(result.count, 0) << kind;
    EXPECT_EQ(result.text, "") << kind;
  }
}

TEST_F(FakeDataPathTest, ParallelLinkReadsNothing) {
  LinkState().PortKind = kPortParallel;
  const ReadResult result = ReadData(PrinterLink());
  EXPECT_EQ(result.count, 0);
  EXPECT_EQ(result.text, "");
}

// Ten bytes draining at two per query are gone after five OutQueue calls, well inside the 1000 ms
// limit. The written total must count all ten bytes.
TEST_F(FakeDataPathTest, SerialWriteWaitsForTheQueueToDrainAndKeepsIt) {
  auto port = UseFakePort();
  port->drainPerQuery = 2;  // the line takes two bytes per millisecond
  EXPECT_TRUE(WriteData(PrinterLink(), "0123456789", 10, 1000));
  EXPECT_EQ(PrinterLink().LimitInForce(), 1000u);
  EXPECT_EQ(LinkState().WrittenTotal.load(), 10);
  EXPECT_EQ(port->outputPurges, 0);  // nothing thrown away after a good write
}

TEST_F(FakeDataPathTest, SerialWriteThatOutlivesItsLimitFailsAndPurges) {
  struct Case {
    const char* name;
    std::int32_t room;
    std::int32_t drainPerQuery;
  };
  const Case cases[] = {
      {"queue never drains", 1 << 30, 0},
      {"line drains too slowly", 1 << 30, 1},  // about 1000 of the 10000 bytes in 1 s
      {"driver takes only part", 4, 0},
  };
  // In each case bytes are still unsent when the 1000 ms limit runs out. The write must fail and
  // purge output exactly once.
  for (const Case& c : cases) {
    // A fresh port for each case, so the purge count starts at zero.
    auto port = UseFakePort();
    port->room = c.room;
    port->drainPerQuery = c.drainPerQuery;
    const std::uint32_t start = clock.now;
    const std::string block(10000, 'b');
    EXPECT_FALSE(
        WriteData(PrinterLink(), block.data(), static_cast<std::int32_t>(block.size()), 1000))
        << c.name;
    EXPECT_EQ(port->outputPurges, 1) << c.name;
    // Allows one millisecond past the limit, measured as an unsigned difference so it holds across
    // the clock's wrap.
    EXPECT_LE(clock.now - start, 1001u) << c.name;
    EXPECT_LT(LinkState().WrittenTotal.load(), 10000) << c.name;
  }
}

TEST_F(FakeDataPathTest, LinkTestRunsUntilAQuietMomentAfterTheDeadline) {
  auto port = UseFakePort();
  // A printer that talks for 1.5 s without ever ending a chunk in 'Y'.
  for (int i = 0; i < 5; ++i) port->chunks.push_back("busy\r\n");
  // Five 300 ms chunks span 1500 ms of fake time. The link test must keep reading until all of
  // them are consumed before failing, closing the port and clearing the handle.
  port->msPerChunk = 300;
  EXPECT_FALSE(VerifyConnection(PrinterLink()));
  EXPECT_TRUE(port->chunks.empty()) << "stopped while the printer was still talking";
  EXPECT_TRUE(port->closed);
  EXPECT_FALSE(LinkState().ComHandle.load());
}

TEST_F(FakeDataPathTest, LinkTestAcceptsALateYBeforeTheDeadline) {
  auto port = UseFakePort();
  // The three chunks arrive by 600 ms and the last one ends in 'Y', so the link test passes and
  // the port stays open.
  port->chunks = {"noise", "more noise", "OK Y"};
  port->msPerChunk = 200;
  EXPECT_TRUE(VerifyConnection(PrinterLink()));
  EXPECT_FALSE(port->closed);
  EXPECT_EQ(port->inputPurges, 2);  // before the command and after the answer
}

}  // namespace
}  // namespace kestra::link

namespace kestra::link {
namespace {

// The receive worker loops on WaitForData: whatever the link, it must either
// report bytes to read or have let its whole time pass, or the loop would spin.
TEST_F(FakeDataPathTest, WaitForDataReportsQueuedBytesAtOnceAndOtherwiseTakesItsTime) {
  struct Case {
    const char* what;
    std::int32_t kind;
    bool port;
    bool readable;  // the port's wait ends as ready
    bool queued;    // and bytes are there
    bool result;
    std::uint32_t msTaken;
  };
  // The fake's WaitReadable returns without advancing time. So in every case but the first, the
  // 100 ms must come from the link sleeping on the clock.
  const Case cases[] = {
      {"bytes queued", kPortSerial, true, true, true, true, 0},
      {"hang-up: ready, nothing queued", kPortSerial, true, true, false, false, 100},
      {"closed or failed port", kPortSerial, true, false, false, false, 100},
      {"no port", kPortSerial, false, false, false, false, 100},
      {"USB API mode", kPortUsbApi, false, false, false, false, 100},
      {"USB printer class", kPortUsbPrinter, false, false, false, false, 100},
      {"parallel", kPortParallel, false, false, false, false, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the handle so the no-port cases don't inherit the port from the previous case.
    LinkState().ComHandle.store(nullptr);
    if (c.port) {
      auto port = UseFakePort();
      port->readableAfterWait = c.readable;
      // One queued chunk makes InQueue report 1 byte.
      if (c.queued) port->chunks.push_back("Y");
    }
    LinkState().PortKind = c.kind;
    const std::uint32_t start = clock.now;
    EXPECT_EQ(WaitForData(PrinterLink(), 100), c.result);
    EXPECT_EQ(clock.now - start, c.msTaken);
  }
}

}  // namespace
}  // namespace kestra::link
