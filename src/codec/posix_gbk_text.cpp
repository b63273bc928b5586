#include "codec/gbk_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>

namespace kestra::codec {
namespace {

// Owns one iconv conversion descriptor. A descriptor keeps shift state between
// calls and is not safe to share between threads, so each conversion opens its
// own; glibc caches the converter module, which keeps that cheap.
class IconvConverter {
 public:
  IconvConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~IconvConverter() {
    if (available()) iconv_close(cd_);
  }
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  bool available() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts from `in` into `out`, advancing both. False when it stopped early;
  // errno says why: E2BIG (out is full), EILSEQ (invalid or unconvertible
  // input at `in`) or EINVAL (incomplete input at the end).
  bool Convert(const char*& in, std::size_t& in_left, char*& out, std::size_t& out_left) {
    if (!available()) {
      errno = EILSEQ;
      return false;
    }
    char* in_cursor = const_cast<char*>(in);  // iconv's signature; it does not write
    const std::size_t result = iconv(cd_, &in_cursor, &in_left, &out, &out_left);
    in = in_cursor;
    return result != static_cast<std::size_t>(-1);
  }

  // Forgets any half-read sequence after an error.
  void Reset() {
    if (available()) iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  }

 private:
  iconv_t cd_;
};

// Runs `converter` over `input`, growing the output as needed. At each byte it
// cannot convert, `on_error(input cursor, bytes left, output)` appends what
// stands for it and returns how many input bytes that covered (at least one).
template <class OnError>
std::string ConvertAll(IconvConverter& converter, std::string_view input, std::size_t first_guess,
                       OnError on_error) {
  std::string out(first_guess + 16, '\0');
  std::size_t used = 0;
  const char* in = input.data();
  std::size_t in_left = input.size();
  while (in_left > 0) {
    char* cursor = out.data() + used;
    std::size_t out_left = out.size() - used;
    const bool done = converter.Convert(in, in_left, cursor, out_left);
    const int error = errno;
    used = static_cast<std::size_t>(cursor - out.data());
    if (done) break;
    if (error == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // The stand-in goes in place without shrinking and regrowing the output:
    // regrowing zero-fills the rest each time, which made a text with many
    // undecodable bytes (any binary reply) quadratic.
    std::string stand_in;
    const std::size_t skipped = on_error(in, in_left, stand_in);
    in += skipped;
    in_left -= skipped;
    if (out.size() - used < stand_in.size() + 16) {
      out.resize(std::max(out.size() * 2, used + stand_in.size() + 16));
    }
    out.replace(used, stand_in.size(), stand_in);
    used += stand_in.size();
    converter.Reset();
  }
  out.resize(used);
  return out;
}

// Length of the well-formed UTF-8 sequence at `p`, or 0 if it is malformed.
std::size_t Utf8SequenceLength(const unsigned char* p, std::size_t left) {
  const unsigned char lead = p[0];
  std::size_t length = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  else
    return 0;
  if (left < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::string DecodeGbkForDisplay(std::string_view bytes) {
  IconvConverter converter("UTF-8", "GBK");
  // A GBK pair becomes three UTF-8 bytes at most.
  return ConvertAll(converter, bytes, bytes.size() * 3 / 2,
                    [&converter](const char* at, std::size_t, std::string& out) -> std::size_t {
                      const auto b = static_cast<unsigned char>(*at);
                      if (!converter.available() && b < 0x80) {
                        out.push_back(static_cast<char>(b));  // no converter: ASCII still reads
                        return 1;
                      }
                      char escape[7];
                      std::snprintf(escape, sizeof escape, "<\\x%02X>", b);
                      out.append(escape, 6);
                      return 1;
                    });
}

std::string EncodeGbk(std::string_view utf8) {
  IconvConverter converter("GBK", "UTF-8");
  return ConvertAll(
      converter, utf8, utf8.size(),
      [&converter](const char* at, std::size_t left, std::string& out) -> std::size_t {
        const auto* p = reinterpret_cast<const unsigned char*>(at);
        if (!converter.available() && p[0] < 0x80) {
          out.push_back(static_cast<char>(p[0]));
          return 1;
        }
        out.push_back('?');
        const std::size_t length = Utf8SequenceLength(p, left);
        return length == 0 ? 1 : length;
      });
}

}  // namespace kestra::codec
