#include "platform/real_backends.h"

#include "link/clock.h"
#include "platform/libusb_api.h"
#include "platform/linux_ppdev.h"
#include "platform/linux_services.h"
#include "platform/posix_serial.h"
#include "platform/tcp_connector.h"
#include "platform/usblp_printer.h"

namespace kestra::platform {

link::LinkBackends RealLinkBackends() {
  link::LinkBackends backends;
  backends.clock = &link::SystemClock();
  backends.serial = &PosixSerialOpener();
  backends.network = &TcpConnector();
  backends.portIo = &PpdevPorts();
  backends.services = &LinuxServices();
  backends.usbApi = &LibusbApi();
  backends.usbPrinter = &UsblpPrinters();
  return backends;
}

}  // namespace kestra::platform
