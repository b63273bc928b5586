#include "app/interface_language.h"

#include <QCoreApplication>
#include <QString>

namespace kestra::app {
namespace {

// Where src/app/CMakeLists.txt builds the translations into the program.
const QString kTranslationFolder = QStringLiteral(":/translations");

}  // namespace

InterfaceTranslation::InterfaceTranslation(InterfaceLanguage language) {
  switch (language) {
    case InterfaceLanguage::kChinese:
      // The program's own texts are Chinese already; Qt's are English.
      loaded_ = Install(QStringLiteral("qtbase_zh_CN"));
      break;
    case InterfaceLanguage::kEnglish:
      loaded_ = Install(QStringLiteral("kestra_en")) && Install(QStringLiteral("qtbase_en"));
      break;
  }
}

InterfaceTranslation::~InterfaceTranslation() {
  for (const std::unique_ptr<QTranslator>& translator : translators_) {
    QCoreApplication::removeTranslator(translator.get());
  }
}

bool InterfaceTranslation::Install(const QString& name) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(name, kTranslationFolder)) return false;
  // Installed even when it holds no message (Qt's English has only the
  // plural forms), for which installTranslator says false.
  QCoreApplication::installTranslator(translator.get());
  translators_.push_back(std::move(translator));
  return true;
}

}  // namespace kestra::app
