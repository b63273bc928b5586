#include "platform/win32_line_settings.h"

namespace kestra::platform {

// The DCB the printer's line needs. The flag word is replaced as a whole:
// XON/XOFF both ways with DC1/DC3, or output held by CTS with RTS on, or
// neither; DTR off. fBinary is set although the line settings leave it
// clear: Windows supports binary transfers only, and a driver that honoured
// a clear bit would end reads at the EOF character.
DCB LineDcb(const DCB& reported, const link::SerialLineSettings& settings) {
  DCB line{};
  line.DCBlength = sizeof line;
  line.BaudRate = static_cast<DWORD>(settings.baud);
  line.ByteSize = settings.dataBits;
  line.Parity = static_cast<BYTE>(settings.parity);
  line.StopBits = settings.twoStopBits ? TWOSTOPBITS : ONESTOPBIT;
  line.fBinary = TRUE;
  line.fDtrControl = DTR_CONTROL_DISABLE;
  line.fRtsControl = RTS_CONTROL_DISABLE;
  if (settings.flow == link::SerialFlow::kSoftware) {
    line.fOutX = TRUE;
    line.fInX = TRUE;
  } else if (settings.flow == link::SerialFlow::kHardware) {
    line.fOutxCtsFlow = TRUE;
    line.fRtsControl = RTS_CONTROL_ENABLE;
  }
  line.XonLim = reported.XonLim;
  line.XoffLim = reported.XoffLim;
  line.ErrorChar = reported.ErrorChar;
  line.EofChar = reported.EofChar;
  line.EvtChar = reported.EvtChar;
  line.XonChar = settings.flow == link::SerialFlow::kSoftware ? 0x11 : reported.XonChar;
  line.XoffChar = settings.flow == link::SerialFlow::kSoftware ? 0x13 : reported.XoffChar;
  return line;
}

COMMTIMEOUTS LineTimeouts() {
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = 0;
  timeouts.ReadTotalTimeoutConstant = 0;
  timeouts.WriteTotalTimeoutMultiplier = 0;
  timeouts.WriteTotalTimeoutConstant = kDriverWriteLimitMs;
  return timeouts;
}

}  // namespace kestra::platform
