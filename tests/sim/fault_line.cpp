#include "fault_line.h"

#include "link/clock.h"
#include "link/link_state.h"
#include "link/port_open.h"
#include "link/serial_channel.h"
#include "link/workers.h"
#include "support/pty_peer.h"

namespace kestra::test {
namespace {

using namespace std::chrono_literals;

constexpr std::int32_t kFlowXonXoff = 0;

}  // namespace

const char* FaultName(Fault fault) {
  switch (fault) {
    case Fault::kNone:
      return "none";
    case Fault::kSilent:
      return "silent";
    case Fault::kHangUp:
      return "hangs up";
    case Fault::kUnplugged:
      return "unplugged";
    case Fault::kGarbage:
      return "garbage";
    case Fault::kByteByByte:
      return "byte by byte";
    case Fault::kXoff:
      return "holds XOFF";
    case Fault::kLate:
      return "late";
  }
  return "?";
}

FaultLine::FaultLine() : printer_(std::make_unique<sim::VirtualPrinter>()) {
  link::LinkBackends backends = link::InstalledLinkBackends();
  real_ = backends.serial;
  opener_ = std::make_unique<UnpluggableSerialOpener>(*real_);
  backends.serial = opener_.get();
  link_ = std::make_unique<link::Link>(backends);
  EXPECT_TRUE(printer_->Running()) << printer_->Error();
  Open();
}

FaultLine::~FaultLine() {
  link::CloseCurrentLink(*link_);
}

bool FaultLine::Open() {
  const bool opened = link::OpenSerial(*link_, printer_->DevicePath(), 9600, 8, 1, kFlowXonXoff, 0);
  EXPECT_TRUE(opened) << link_->LastSerialError();
  link_->SetKind(link::kPortSerial);
  link_->SetOpen(opened);
  return opened;
}

protocol::ExchangeChannel FaultLine::Channel() {
  protocol::ExchangeChannel channel;
  channel.io = link::RealLinkIo(*link_);
  channel.io.write = [this, write = channel.io.write](const char* data, std::int32_t count,
                                                      std::uint32_t timeoutMs) {
    if (writesBeforeStrike_ == 0) {
      writesBeforeStrike_ = -1;
      Strike(pending_);
    } else if (writesBeforeStrike_ > 0) {
      --writesBeforeStrike_;
    }
    return write(data, count, timeoutMs);
  };
  channel.io.clock = &link::SystemClock();
  pane_.hexViewChecked = [] { return false; };
  pane_.insert = [this](const std::string& text) { drained_ += text; };
  channel.flushReceived = [this, io = channel.io] { link::FlushReceived(io, pane_); };
  return channel;
}

void FaultLine::Apply(Fault fault, int afterWrites) {
  const bool strikesLater = fault == Fault::kHangUp || fault == Fault::kUnplugged;
  if (!strikesLater || afterWrites == 0) {
    Strike(fault);
    return;
  }
  pending_ = fault;
  writesBeforeStrike_ = afterWrites;
}

void FaultLine::Strike(Fault fault) {
  switch (fault) {
    case Fault::kNone:
      break;
    case Fault::kSilent:
      printer_->SetSilent(true);
      break;
    case Fault::kHangUp:
      printer_->HangUp();
      break;
    case Fault::kUnplugged:
      opener_->SetUnplugged(true);
      break;
    case Fault::kGarbage:
      printer_->SetGarbled(true);
      break;
    case Fault::kByteByByte:
      printer_->SetReplyChunks(1, 20ms);
      break;
    case Fault::kXoff: {
      // The XOFF is the kernel's business once it has arrived: wait until the
      // byte sent after it can be read, so the next write is really held.
      EXPECT_TRUE(printer_->SendNow("\x13M"));
      const auto deadline = std::chrono::steady_clock::now() + 10s;
      std::string seen;
      while (seen.find('M') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        seen += link::ReadData(*link_).text;
        std::this_thread::sleep_for(2ms);
      }
      EXPECT_NE(seen.find('M'), std::string::npos) << "the XOFF never arrived";
      break;
    }
    case Fault::kLate:
      printer_->SetReplyDelay(kLateBy);
      break;
  }
  struckFault_ = fault;
  struck_ = true;
}

bool FaultLine::Reconnect() {
  // Only a line that is gone leaves the link marked lost (what the window
  // and kestra-cli take down and say once); a silent, slow or held printer
  // is still there.
  if (struck_) {
    EXPECT_EQ(link_->DeviceLost(),
              struckFault_ == Fault::kHangUp || struckFault_ == Fault::kUnplugged)
        << FaultName(struckFault_);
  }
  writesBeforeStrike_ = -1;
  // A user reconnects after the printer has finished talking: a late or
  // trickling answer still on its way would otherwise meet the next command,
  // which no reconnect can prevent.
  EXPECT_TRUE(printer_->WaitUntilAnswered(10s));
  link::CloseCurrentLink(*link_);
  opener_->SetUnplugged(false);
  if (printer_->HungUp()) {
    printer_.reset();
    printer_ = std::make_unique<sim::VirtualPrinter>();
  } else {
    printer_->SetSilent(false);
    printer_->SetGarbled(false);
    printer_->SetReplyChunks(0, 0ms);
    printer_->SetReplyDelay(0ms);
    // XON lets the line move again; whatever was held is thrown away by the
    // close and open, as a user's reconnect does.
    printer_->SendXon();
  }
  printer_->ClearReceived();
  struck_ = false;
  drained_.clear();
  const bool opened = Open();
  EXPECT_FALSE(link_->DeviceLost()) << "the reopened port still counts as lost";
  return opened;
}

int FaultLine::Descriptors() {
  return OpenDescriptorCount();
}

}  // namespace kestra::test
