/*
 * Decides which typed characters a configuration edit takes, and hangs that decision on the edit
 * as an event filter so that every keystroke is checked through KeyPasses.
 */
#include "ui/config/key_filter.h"

#include "ui/common/typed_key_filter.h"

namespace kestra::ui::config {

using kestra::config::KeyFilter;

bool KeyPasses(KeyFilter filter, QChar typed) {
  constexpr char16_t kBackspace = 0x08;
  // Backspace passes before the filter kind is looked at, so every kind lets the user delete.
  if (typed.unicode() == kBackspace) return true;
  const char16_t c = typed.unicode();
  const bool decimal = c >= u'0' && c <= u'9';
  switch (filter) {
    case KeyFilter::kNone:
      return true;
    case KeyFilter::kDecimal:
      return decimal;
    case KeyFilter::kHexWord:
      return decimal || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
  }
  return false;
}

void InstallKeyFilter(KeyFilter filter, QObject* edit) {
  edit->installEventFilter(
      new TypedKeyFilter([filter](QChar typed) { return KeyPasses(filter, typed); }, edit));
}

}  // namespace kestra::ui::config
