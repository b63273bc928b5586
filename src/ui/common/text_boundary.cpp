/*
 * Converts between editor text and GBK bytes in two passes. Line breaks are first rewritten on the
 * QString, and then the codec works on its UTF-8 form.
 */
#include "ui/common/text_boundary.h"

#include "codec/gbk_text.h"

namespace kestra::ui {
namespace {

bool IsEditorLineBreak(QChar c) {
  return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

}  // namespace

std::string EditorTextToBytes(const QString& text) {
  QString withCrLf;
  withCrLf.reserve(text.size() + text.size() / 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r')) {
      // A CR followed by LF is consumed as one break, so "a\r\nb" gives a single CR LF rather than
      // two.
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
      withCrLf += QLatin1String("\r\n");
    } else if (IsEditorLineBreak(c)) {
      withCrLf += QLatin1String("\r\n");
    } else {
      withCrLf += c;
    }
  }
  const QByteArray utf8 = withCrLf.toUtf8();
  return codec::EncodeGbk(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QString BytesToEditorText(std::string_view bytes) {
  const std::string utf8 = codec::DecodeGbkForDisplay(bytes);
  QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r')) {
      // Same pairing on the way in: "a\r\nb" and "a\rb" both become "a\nb".
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
      result += QLatin1Char('\n');
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace kestra::ui
