/*
 * Holds one refusal note per thread; taking it returns the note and empties the slot, so each note
 * is read once.
 */
#include "link/access_refusal.h"

#include <utility>

namespace kestra::link {
namespace {

thread_local std::string notedRefusal;

}  // namespace

void NoteAccessRefusal(const std::string& hint) {
  notedRefusal = hint;
}

std::string TakeAccessRefusal() {
  return std::exchange(notedRefusal, std::string{});
}

}  // namespace kestra::link
