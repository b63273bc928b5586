// The parallel and USB fakes and a stepping clock together, installed into
// the link's backends in one call. The serial backend is left as it is, so a
// test can combine these with a real pseudo-terminal or its own serial fake.
#pragma once

#include "link/clock.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/serial_device.h"
#include "support/fake_port_io.h"
#include "support/fake_service_control.h"
#include "support/fake_usb_libraries.h"
#include "support/stepping_clock.h"

namespace kestra::test {

struct FakeLinkBackends {
  SteppingClock clock;
  FakePortIo portIo;
  FakeServiceControl services;
  FakeUsbApiLibrary usbApi;
  FakeUsbPrinterLibrary usbPrinter;

  void InstallInto(link::LinkBackends& backends) {
    backends.clock = &clock;
    backends.portIo = &portIo;
    backends.services = &services;
    backends.usbApi = &usbApi;
    backends.usbPrinter = &usbPrinter;
  }

  // The installed backends with these fakes' parallel and USB ones, the
  // real clock (a window's timers run on it), and serial as the serial
  // backend: a window test's link with a port that can be pulled out.
  link::LinkBackends OverInstalled(link::SerialDeviceOpener& serial) {
    link::LinkBackends backends = link::InstalledLinkBackends();
    InstallInto(backends);
    backends.clock = &link::SystemClock();
    backends.serial = &serial;
    return backends;
  }
};

}  // namespace kestra::test
