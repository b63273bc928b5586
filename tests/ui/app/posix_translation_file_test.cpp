// translations/kestra_en.ts against the sources: lupdate, run over src/ as
// scripts/update-translations runs it, must find nothing to change (a text
// marked in the sources and missing from the file, or one the sources no
// longer have, fails), and every message must carry a finished English
// text that keeps what the program fills in or acts on: the %1 place
// holders, the mnemonic of a menu or button text, the ellipsis of an item
// that opens a dialog. (Linux only: lupdate is a tool of the build machine.)
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QXmlStreamReader>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace kestra {
namespace {

const std::filesystem::path kSourceDir = KESTRA_SOURCE_DIR;
const std::filesystem::path kTsFile = kSourceDir / "translations" / "kestra_en.ts";

struct Message {
  QString context;
  QString source;
  QString comment;            // a disambiguation: the same source meaning another thing
  QString translatorComment;  // why its English differs from another context's
  QString translation;
  QString type;  // "unfinished", "vanished", "obsolete" or empty
};

std::vector<Message> ReadMessages(const std::filesystem::path& path) {
  QFile file(QString::fromStdString(path.string()));
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::vector<Message> messages;
  QXmlStreamReader xml(&file);
  QString context;
  Message message;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"name") {
      context = xml.readElementText();
    } else if (xml.name() == u"message") {
      message = Message{context, {}, {}, {}, {}, {}};
    } else if (xml.name() == u"source") {
      message.source = xml.readElementText();
    } else if (xml.name() == u"comment") {
      message.comment = xml.readElementText();
    } else if (xml.name() == u"translatorcomment") {
      message.translatorComment = xml.readElementText();
    } else if (xml.name() == u"translation") {
      message.type = xml.attributes().value(QStringLiteral("type")).toString();
      message.translation = xml.readElementText();
      messages.push_back(message);
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return messages;
}

QByteArray Contents(const std::filesystem::path& path) {
  QFile file(QString::fromStdString(path.string()));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What of a text the program relies on, whatever the language: the place
// holders it fills, whether it has a mnemonic (a menu's Alt key), whether
// it ends in an ellipsis (the item opens a dialog).
struct Shape {
  QSet<QString> placeHolders;
  bool mnemonic = false;
  bool ellipsis = false;
  bool operator==(const Shape&) const = default;
};

Shape ShapeOf(const QString& text) {
  Shape shape;
  static const QRegularExpression placeHolder(QStringLiteral("%\\d"));
  for (const QRegularExpressionMatch& m : placeHolder.globalMatch(text)) {
    shape.placeHolders.insert(m.captured());
  }
  static const QRegularExpression mnemonic(QStringLiteral("&[^&\\s]"));
  shape.mnemonic =
      mnemonic.match(QString(text).replace(QStringLiteral("&&"), QString())).hasMatch();
  shape.ellipsis = text.endsWith(QStringLiteral("...")) || text.endsWith(QChar(0x2026));
  return shape;
}

std::string Describe(const Shape& shape) {
  QStringList parts(shape.placeHolders.values());
  parts.sort();
  if (shape.mnemonic) parts << QStringLiteral("mnemonic");
  if (shape.ellipsis) parts << QStringLiteral("ellipsis");
  return parts.join(u' ').toStdString();
}

TEST(TranslationFile, LupdateFindsNothingToChange) {
  const test::TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  const std::filesystem::path copy = folder.path() / "kestra_en.ts";
  std::filesystem::copy_file(kTsFile, copy);
  const test::ProgramRun run =
      test::RunProgram({(kSourceDir / "scripts" / "update-translations").string(), copy.string()},
                       test::OwnEnvironment());
  ASSERT_EQ(run.status, 0) << run.err;
  const QByteArray updated = Contents(copy);
  if (updated == Contents(kTsFile)) return;
  // Name what differs: a new text comes in unfinished, a gone one leaves.
  QSet<QString> committed;
  for (const Message& m : ReadMessages(kTsFile)) committed.insert(m.context + u'/' + m.source);
  QSet<QString> current;
  for (const Message& m : ReadMessages(copy)) current.insert(m.context + u'/' + m.source);
  for (const QString& added : current - committed) {
    ADD_FAILURE() << "not in translations/kestra_en.ts: " << added.toStdString();
  }
  for (const QString& gone : committed - current) {
    ADD_FAILURE() << "no longer in the sources: " << gone.toStdString();
  }
  ADD_FAILURE() << "scripts/update-translations changes translations/kestra_en.ts";
}

TEST(TranslationFile, EveryTextHasAFinishedEnglishOfTheSameShape) {
  const std::vector<Message> messages = ReadMessages(kTsFile);
  for (const Message& m : messages) {
    SCOPED_TRACE((m.context + u'/' + m.source).toStdString());
    EXPECT_TRUE(m.type.isEmpty()) << m.type.toStdString();
    EXPECT_FALSE(m.translation.trimmed().isEmpty());
    const Shape source = ShapeOf(m.source);
    const Shape english = ShapeOf(m.translation);
    EXPECT_EQ(Describe(english), Describe(source)) << m.translation.toStdString();
  }
}

// One English for one Chinese: a text that several windows show reads the
// same in all of them, unless it means another thing there ("关闭" is "Off"
// among a setting's choices, "Close" on a button), which the .ts file says
// in a translator's comment beside the message.
TEST(TranslationFile, TheSameChineseTextReadsTheSameInEveryContext) {
  QHash<QString, Message> first;
  for (const Message& m : ReadMessages(kTsFile)) {
    const QString key = m.source + u'\n' + m.comment;
    const auto seen = first.constFind(key);
    if (seen == first.cend()) {
      first.insert(key, m);
      continue;
    }
    if (!m.translatorComment.isEmpty() || !seen->translatorComment.isEmpty()) continue;
    EXPECT_EQ(m.translation, seen->translation)
        << m.source.toStdString() << " in " << seen->context.toStdString() << " and "
        << m.context.toStdString();
  }
}

TEST(TranslationFile, TheShapeOfATextIsReadAsTheProgramUsesIt) {
  struct Case {
    const char* text;
    const char* shape;
  };
  const Case cases[] = {
      {"文件(&F)", "mnemonic"},
      {"&File", "mnemonic"},
      {"选项...", "ellipsis"},
      {"通讯日志…", "ellipsis"},
      {"无法连接到 %1：%2", "%1 %2"},
      {"Tom && Jerry", ""},
      {"a & b", ""},
      {"端口名称： ", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(ShapeOf(QString::fromUtf8(c.text))), c.shape) << c.text;
  }
}

}  // namespace
}  // namespace kestra
