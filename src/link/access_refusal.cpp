#include "link/access_refusal.h"

#include <mutex>

namespace kestra::link {
namespace {

std::mutex refusalMutex;
std::string lastRefusal;

}  // namespace

void NoteAccessRefusal(const std::string& hint) {
  std::lock_guard lock(refusalMutex);
  lastRefusal = hint;
}

std::string LastAccessRefusal() {
  std::lock_guard lock(refusalMutex);
  return lastRefusal;
}

void ForgetAccessRefusal() {
  std::lock_guard lock(refusalMutex);
  lastRefusal.clear();
}

}  // namespace kestra::link
