// Puts the interface into its language before any window is made: Chinese,
// the texts as the program is written, whatever the desktop's locale; or
// English, from the translation built into the program
// (translations/kestra_en.ts). Qt's own texts (the file dialog's labels, a
// line edit's context menu) follow the same language from Qt's translations,
// also built in, so a Windows installation needs no files beside the
// program.
#pragma once

#include <QTranslator>
#include <memory>
#include <vector>

#include "app/user_settings.h"

namespace kestra::app {

// The language's translators, installed in the application while this
// lives (make it after the application object, before the first window).
class InterfaceTranslation {
 public:
  explicit InterfaceTranslation(InterfaceLanguage language);
  ~InterfaceTranslation();
  InterfaceTranslation(const InterfaceTranslation&) = delete;
  InterfaceTranslation& operator=(const InterfaceTranslation&) = delete;

  // False when a translation could not be loaded: the program then shows the
  // texts as written, in Chinese.
  bool Loaded() const { return loaded_; }

 private:
  bool Install(const QString& name);

  std::vector<std::unique_ptr<QTranslator>> translators_;
  bool loaded_ = true;
};

}  // namespace kestra::app
