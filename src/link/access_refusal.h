// Why the last open of a printer's device was refused for lack of permission,
// in words that say what would let the user open it ("/dev/ttyUSB0 belongs to
// the group dialout: add yourself to the group dialout, then log in again").
//
// The backends in platform/ note it when the system answers an open with
// EACCES or EPERM; the port dialog and kestra-cli add it to their own failure
// texts. The windows may not reach platform/, so the words travel through
// here. Closing the current link, which every open begins with, forgets it,
// so a refusal is never shown for a later failure of another kind.
#pragma once

#include <string>

namespace kestra::link {

void NoteAccessRefusal(const std::string& hint);
// Empty unless the last open was refused for lack of permission.
std::string LastAccessRefusal();
void ForgetAccessRefusal();

}  // namespace kestra::link
