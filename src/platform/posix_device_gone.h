// Which failures of a call on an open device node mean the device itself is
// gone, on Linux: a USB serial adapter or a USB printer pulled out, or the
// line hung up. The serial backend and the usblp printer backend both mark
// their device lost on these, so an unplugged printer reads the same on
// either link.
#pragma once

#include <cerrno>

namespace kestra::platform {

// ENODEV: the driver's device went away (usblp and the USB serial drivers
// fail every call on a node whose device was unplugged with it). ENXIO: the
// same while the driver lets go of the node. EIO: a hung-up terminal, which
// is what the tty layer leaves of an unplugged adapter, and a usblp transfer
// cut off by the unplug.
constexpr bool ErrnoMeansDeviceGone(int error) {
  return error == ENODEV || error == ENXIO || error == EIO;
}

}  // namespace kestra::platform
