#include "app/interface_language.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace kestra::app {
namespace {

// Where src/app/CMakeLists.txt builds the translations into the program.
const QString kTranslationFolder = QStringLiteral(":/translations");

bool Install(QCoreApplication& application, const QString& name) {
  auto* translator = new QTranslator(&application);
  if (!translator->load(name, kTranslationFolder)) {
    delete translator;
    return false;
  }
  // Installed even when it holds no message (Qt's English has only the
  // plural forms), for which installTranslator says false.
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace

bool LoadInterfaceLanguage(QCoreApplication& application, InterfaceLanguage language) {
  switch (language) {
    case InterfaceLanguage::kChinese:
      // The program's own texts are Chinese already; Qt's are English.
      return Install(application, QStringLiteral("qtbase_zh_CN"));
    case InterfaceLanguage::kEnglish:
      return Install(application, QStringLiteral("kestra_en")) &&
             Install(application, QStringLiteral("qtbase_en"));
  }
  return false;
}

}  // namespace kestra::app
