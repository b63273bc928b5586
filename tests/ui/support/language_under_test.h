// The interface language a window test program runs in. The window tests run
// in Chinese, the texts as written; the layout checks (tests named *Whole*
// or *Layout*) run once more in English (KESTRA_TEST_LANG=en, which
// gui_test_main.cpp turns into the program's own English translation), so
// that a longer English text that no longer fits fails as a Chinese one
// would. A check of exact Chinese texts in such a test compares them only
// in Chinese.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace kestra::ui::testing {

inline bool InEnglish() {
  return qgetenv("KESTRA_TEST_LANG") == "en";
}

// Whether text holds a Chinese character: in English, every text a window
// shows was translated, so none may.
inline bool HasChinese(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3000 && u <= 0x303F) ||
        (u >= 0xFF00 && u <= 0xFFEF)) {
      return true;
    }
  }
  return false;
}

}  // namespace kestra::ui::testing
