#include "link/link_state.h"

#include "link/clock.h"
#include "link/parallel_channel.h"
#include "link/serial_device.h"
#include "platform/libusb_api.h"
#include "platform/linux_ppdev.h"
#include "platform/linux_services.h"
#include "platform/posix_serial.h"
#include "platform/usblp_printer.h"

namespace kestra::link {
namespace {

// The real backends, all in one place. Backends that are not built yet stay
// null, which the data path treats as a failed channel.
LinkBackends DefaultLinkBackends() {
  LinkBackends backends;
  backends.clock = &SystemClock();
  backends.serial = &platform::PosixSerialOpener();
  backends.portIo = &platform::PpdevPorts();
  backends.services = &platform::LinuxServices();
  backends.usbApi = &platform::LibusbApi();
  backends.usbPrinter = &platform::UsblpPrinters();
  return backends;
}

LinkStateRecord& MakeRecord() {
  static LinkStateRecord record;
  record.backends = DefaultLinkBackends();
  return record;
}

}  // namespace

LinkStateRecord& LinkState() {
  static LinkStateRecord& record = MakeRecord();
  return record;
}

void ResetLinkState() {
  LinkStateRecord& link = LinkState();
  if (auto port = link.ComHandle.exchange(nullptr)) port->Close();

  link.PortKind = kPortSerial;
  link.PortOpen = false;
  link.PendingPortKind = 0;
  link.UsbHandle = 0;
  link.LptBase = 0;
  link.WriteTimeoutMs = 0;
  link.WrittenTotal = 0;
  link.LinkName.clear();
  link.SerialPortName.clear();
  link.UsbDeviceName.clear();
  link.VerifyOnOpen = false;
  link.LastBaudIndex = 0;
  link.LastDataBitsIndex = 0;
  link.LastStopBitsIndex = 0;
  link.LastFlowIndex = 0;
  link.LastParityIndex = 0;
  link.LastLptIndex = 0;
  link.LastUsbIndex = 0;
  link.backends = DefaultLinkBackends();
  ResetParallelChannel();
}

LinkBackends& Backends() {
  return LinkState().backends;
}

void SetLinkBackends(const LinkBackends& backends) {
  LinkState().backends = backends;
}

}  // namespace kestra::link
