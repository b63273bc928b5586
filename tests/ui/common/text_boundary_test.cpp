// The editor text boundary: GBK both ways, line breaks as CR LF on the byte
// side, nothing lost.
#include "ui/common/text_boundary.h"

#include <gtest/gtest.h>
#include <random>

namespace kestra::ui {
namespace {

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}
std::string B(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

TEST(EditorTextToBytes, EncodesGbkWithCrLfLineBreaks) {
  struct Case {
    QString text;
    std::string bytes;
  };
  const Case cases[] = {
      {U("本埠平信"), B({0xB1, 0xBE, 0xB2, 0xBA, 0xC6, 0xBD, 0xD0, 0xC5})},
      {U("<\\x02>L\n克"), std::string("<\\x02>L\r\n") + B({0xBF, 0xCB})},
      {U("a\r\nb"), "a\r\nb"},
      {U("a\rb\n\nc"), "a\r\nb\r\n\r\nc"},
      {QStringLiteral("a") + QChar(QChar::ParagraphSeparator) + QStringLiteral("b") +
           QChar(QChar::LineSeparator) + QStringLiteral("c"),
       "a\r\nb\r\nc"},
      {QString(QChar(0)) + QChar(2) + QChar(0x1B), std::string("\0\x02\x1B", 3)},
      {U("€"), B({0x80})},
      {QString(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EditorTextToBytes(c.text), c.bytes) << c.text.toStdString();
}

TEST(BytesToEditorText, DecodesGbkAndTurnsEveryLineEndIntoABreak) {
  struct Case {
    std::string bytes;
    QString text;
  };
  const Case cases[] = {
      {B({0xB1, 0xBE, 0xB2, 0xBA, 0xC6, 0xBD, 0xD0, 0xC5}), U("本埠平信")},
      {"a\r\nb", U("a\nb")},
      {"a\rb", U("a\nb")},
      {"a\nb", U("a\nb")},
      {"a\r\n\rb\r", U("a\n\nb\n")},
      {B({0xFF, 0xFF}), U("<\\xFF><\\xFF>")},
      {B({'A', 0xB0}), U("A<\\xB0>")},
      {std::string("\0\x02", 2), QString(QChar(0)) + QChar(2)},
      {B({0x80}), U("€")},
  };
  for (const Case& c : cases) EXPECT_EQ(BytesToEditorText(c.bytes), c.text) << c.bytes;
}

// Bytes that hold no lone CR or LF come back byte for byte, invalid ones
// through their <\xHH> escapes read back by the send path.
TEST(TextBoundary, RoundTripsValidGbkWithCrLf) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    for (int i = 0; i < 40; ++i) {
      switch (random() % 4) {
        case 0:
          bytes += static_cast<char>(0x20 + random() % 0x5F);
          break;
        case 1:
          bytes += "\r\n";
          break;
        case 2:  // a GB2312 hanzi: lead 0xB0..0xD6, trail 0xA1..0xFE
          bytes += static_cast<char>(0xB0 + random() % 0x27);
          bytes += static_cast<char>(0xA1 + random() % 0x5E);
          break;
        default:
          bytes += static_cast<char>(random() % 0x20);  // CR and LF are dropped below
      }
    }
    std::string noLoneBreaks;
    for (size_t i = 0; i < bytes.size(); ++i) {
      const bool crlf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
      if (crlf) {
        noLoneBreaks += "\r\n";
        ++i;
      } else if (bytes[i] != '\r' && bytes[i] != '\n') {
        noLoneBreaks += bytes[i];
      }
    }
    EXPECT_EQ(EditorTextToBytes(BytesToEditorText(noLoneBreaks)), noLoneBreaks);
  }
}

}  // namespace
}  // namespace kestra::ui
