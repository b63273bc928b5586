// The catalogue's names for the bytes of one write, for the protocol log:
// "LinkTestCmd", "RegisterReadCmd 0x1E", "RegisterWriteCmd 0x1E=0123". A
// write that is no whole command of the catalogue (a byte of a send page or
// a download, a label job) has no name.
#pragma once

#include <string>
#include <string_view>

namespace kestra::protocol {

// The name of the command bytes are, or empty when they are none.
std::string CommandName(std::string_view bytes);

}  // namespace kestra::protocol
