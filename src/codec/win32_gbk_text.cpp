// The GBK boundary on Windows: code page 936 is the system's own GBK, so each
// character goes through MultiByteToWideChar / WideCharToMultiByte. Those
// convert whole strings and give up on the first bad byte (or, without
// MB_ERR_INVALID_CHARS, silently substitute it), while the boundary must
// escape exactly the bytes that are no character and go on; so the bytes
// are walked here one character at a time and each character is asked of
// the code page alone. The results are those of the glibc converter on
// Linux (posix_gbk_text.cpp): the same tests run on both.
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "codec/gbk_text.h"

namespace kestra::codec {
namespace {

constexpr UINT kGbkCodePage = 936;

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The one character code page 936 makes of these bytes; false when they are
// not exactly one valid character.
bool DecodeOne(const char* bytes, int count, std::string& out) {
  wchar_t wide[2];
  const int units = MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, bytes, count, wide, 2);
  if (units != 1) return false;
  AppendUtf8(static_cast<char32_t>(wide[0]), out);
  return true;
}

// Length of the well-formed UTF-8 sequence at p and its code point; length
// 0 when it is malformed (overlong, a surrogate, beyond U+10FFFF, cut short).
std::size_t Utf8Sequence(const unsigned char* p, std::size_t left, char32_t& code) {
  const unsigned char lead = p[0];
  std::size_t length;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (left < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (p[k] & 0x3F);
  }
  return length;
}

bool Unencodable(char32_t code, std::size_t length) {
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  return code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF;
}

// The GBK bytes of one code point; false when code page 936 has no such
// character. WC_NO_BEST_FIT_CHARS: Windows would otherwise send a look-alike
// ("n" for "ñ") where the printer must get "?".
bool EncodeOne(char32_t code, std::string& out) {
  wchar_t wide[2];
  int units = 1;
  if (code < 0x10000) {
    wide[0] = static_cast<wchar_t>(code);
  } else {
    wide[0] = static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
    wide[1] = static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    units = 2;
  }
  char bytes[4];
  BOOL usedDefault = FALSE;
  const int count = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide, units, bytes,
                                        sizeof bytes, nullptr, &usedDefault);
  if (count <= 0 || usedDefault) return false;
  out.append(bytes, static_cast<std::size_t>(count));
  return true;
}

}  // namespace

std::string DecodeGbkForDisplay(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3 / 2 + 16);
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // A lead byte with its trail byte, or 0x80 (the euro sign) alone.
    if (i + 1 < bytes.size() && b >= 0x81 && b <= 0xFE && DecodeOne(&bytes[i], 2, out)) {
      i += 2;
      continue;
    }
    if (DecodeOne(&bytes[i], 1, out)) {
      ++i;
      continue;
    }
    char escape[7];
    std::snprintf(escape, sizeof escape, "<\\x%02X>", b);
    out.append(escape, 6);
    ++i;
  }
  return out;
}

std::string EncodeGbk(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data() + i);
    char32_t code = 0;
    const std::size_t length = Utf8Sequence(p, utf8.size() - i, code);
    if (length == 1) {
      out.push_back(static_cast<char>(code));
    } else if (length == 0 || Unencodable(code, length) || !EncodeOne(code, out)) {
      out.push_back('?');
    }
    i += length == 0 ? 1 : length;
  }
  return out;
}

}  // namespace kestra::codec
