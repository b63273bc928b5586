// TCP connections to network printers, on the system's sockets: BSD sockets
// on Linux (platform/posix_tcp_connector), Winsock on Windows
// (platform/win32_tcp_connector).
#pragma once

#include "link/network_connector.h"

namespace kestra::platform {

link::NetworkConnector& TcpConnector();

}  // namespace kestra::platform
