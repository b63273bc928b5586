// Why an open of a printer's device was refused for lack of permission, in
// words that say what would let the user open it ("/dev/ttyUSB0 belongs to
// the group dialout: add yourself to the group dialout, then log in again").
//
// The backends in platform/ note it when the system answers an open with
// EACCES or EPERM; they know nothing of links, so the note waits in a slot of
// the calling thread. The port opening, which runs the backend's open on that
// same thread, takes it right after and keeps it in the link it opened
// (Link::AccessRefusal), where the port dialog and kestra-cli find it for
// their failure texts. So a refusal is never shown for another printer, nor
// for a later failure of another kind.
#pragma once

#include <string>

namespace kestra::link {

void NoteAccessRefusal(const std::string& hint);
// What the calling thread noted since it last took it; empty when nothing.
std::string TakeAccessRefusal();

}  // namespace kestra::link
