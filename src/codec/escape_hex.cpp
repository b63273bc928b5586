#include "codec/escape_hex.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "codec/hex_digits.h"
#include "codec/hex_kernels.h"

namespace kestra::codec {
namespace {

using Byte = unsigned char;

constexpr char kUpperDigits[] = "0123456789ABCDEF";

// Value of a hex digit of either case, or -1.
constexpr std::array<std::int8_t, 256> kDigitValue = [] {
  std::array<std::int8_t, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = static_cast<std::int8_t>(HexDigitValue(static_cast<char>(c)));
  return table;
}();

constexpr bool IsUpperHexDigit(Byte c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// "HH " for every byte, padded to four so a whole entry can be stored at once.
constexpr std::array<std::array<char, 4>, 256> kHexView = [] {
  std::array<std::array<char, 4>, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = {kUpperDigits[b >> 4], kUpperDigits[b & 15], ' ', ' '};
  return table;
}();

// "<\xHH>" for every byte, padded to eight.
constexpr std::array<std::array<char, 8>, 256> kEscape = [] {
  std::array<std::array<char, 8>, 256> table{};
  for (int b = 0; b < 256; ++b) {
    table[b] = {'<', '\\', 'x', kUpperDigits[b >> 4], kUpperDigits[b & 15], '>', 0, 0};
  }
  return table;
}();
constexpr std::size_t kEscapeSize = 6;

// HexToBytes reads a digit the way the printer tool always did: 0-9 by value,
// anything else as its code minus 'A' plus 10. Normalized text holds only 0-9
// and A-F there, but a stray CR or LF still yields a byte (mod 256), as it did.
constexpr std::array<Byte, 256> kHighNibble = [] {
  std::array<Byte, 256> table{};
  for (int c = 0; c < 256; ++c) {
    const int digit = (c >= '0' && c <= '9') ? c - '0' : c - 0x41 + 10;
    table[c] = static_cast<Byte>(static_cast<unsigned>(digit * 16) & 0xFF);
  }
  return table;
}();
constexpr std::array<Byte, 256> kLowNibble = [] {
  std::array<Byte, 256> table{};
  for (int c = 0; c < 256; ++c) {
    const int digit = (c >= '0' && c <= '9') ? c - '0' : c - 0x41 + 10;
    table[c] = static_cast<Byte>(static_cast<unsigned>(digit) & 0xFF);
  }
  return table;
}();

// CR then LF, read as one 16-bit word.
constexpr std::uint16_t kCrLfWord = [] {
  const unsigned char bytes[2] = {'\r', '\n'};
  return std::bit_cast<std::uint16_t>(bytes);
}();

constexpr bool IsLeadByte(Byte b) {
  return b >= 0x81;
}

// Builds a string of at most `capacity` bytes by letting `fill` write into it
// and return how many it wrote; the buffer is allocated exactly once.
template <class Fill>
std::string BuildString(std::size_t capacity, Fill fill) {
  std::string out;
#if defined(__cpp_lib_string_resize_and_overwrite)
  out.resize_and_overwrite(capacity, [&](char* p, std::size_t) { return fill(p); });
#else
  out.resize(capacity);
  out.resize(fill(out.data()));
#endif
  return out;
}

// The value of the escape <\xHH> starting at p, or -1 if the six bytes from p
// (all of which must lie before end) are not one.
inline int EscapeAt(const Byte* p, const Byte* end) {
  if (end - p < 6 || p[0] != '<' || p[1] != '\\' || (p[2] != 'x' && p[2] != 'X') || p[5] != '>') {
    return -1;
  }
  const int high = kDigitValue[p[3]];
  const int low = kDigitValue[p[4]];
  return (high | low) < 0 ? -1 : high * 16 + low;
}

// Writes "HH " for each of the eight bytes at `s`; each entry is stored whole
// (four bytes), the next one overwriting the pad.
inline void WriteHexView8(const Byte* s, char* out) {
  for (int k = 0; k < 8; ++k) std::memcpy(out + 3 * k, kHexView[s[k]].data(), 4);
}

// True if none of the eight bytes in `word` equals `c`.
inline bool Lacks(std::uint64_t word, Byte c) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  const std::uint64_t x = word ^ (kOnes * c);
  return ((x - kOnes) & ~x & (kOnes * 0x80)) == 0;
}

// HexToEscapes walks its input twice with the same rules: once to size the
// output, once to write it. A sink receives runs copied as they stand and
// bytes to be written as escapes.
struct SizeSink {
  std::size_t size = 0;
  void Copy(const char*, std::size_t count) { size += count; }
  void Escape(Byte) { size += kEscapeSize; }
};

struct WriteSink {
  char* out;
  void Copy(const char* from, std::size_t count) {
    if (count == 0) return;
    std::memcpy(out, from, count);
    out += count;
  }
  void Escape(Byte b) {
    std::memcpy(out, kEscape[b].data(), kEscapeSize);
    out += kEscapeSize;
  }
};

template <class Sink>
void WalkHexToEscapes(std::string_view hex, Sink& sink) {
  const auto* s = reinterpret_cast<const Byte*>(hex.data());
  const std::size_t n = hex.size();
  auto byte = [&sink](Byte b) { sink.Copy(reinterpret_cast<const char*>(&b), 1); };
  auto readable = [s](std::size_t j) { return IsUpperHexDigit(s[j]) && IsUpperHexDigit(s[j + 1]); };
  auto value = [s](std::size_t j) {
    return static_cast<Byte>(kDigitValue[s[j]] * 16 + kDigitValue[s[j + 1]]);
  };

  std::size_t j = 0;
  while (j < n) {
    if (j + 1 == n) {  // a lone last character: not a pair
      sink.Escape(s[j]);
      break;
    }
    if (s[j] == '0' && s[j + 1] == 'D') {
      if (j + 4 <= n && s[j + 2] == '0' && s[j + 3] == 'A') {
        sink.Copy("\r\n", 2);
        j += 4;
      } else {
        sink.Escape(0x0D);
        j += 2;
      }
      continue;
    }
    if (s[j] == '\r' && s[j + 1] == '\n') {
      sink.Copy("\r\n", 2);
      j += 2;
      continue;
    }
    if (!readable(j)) {
      sink.Escape(s[j]);
      sink.Escape(s[j + 1]);
      j += 2;
      continue;
    }
    const Byte b = value(j);
    if (b < 0x20) {
      sink.Escape(b);
    } else if (b <= 0x80) {
      byte(b);
    } else if (j + 2 == n) {
      byte(b);  // the last pair: left raw, unlike BytesToEscapes
    } else if (j + 4 <= n && readable(j + 2) && IsLeadByte(value(j + 2))) {
      byte(b);
      byte(value(j + 2));
      j += 4;
      continue;
    } else if (j + 4 <= n && readable(j + 2) && value(j + 2) == 0x80) {
      byte(b);  // before 0x80: left raw, unlike BytesToEscapes
    } else {
      sink.Escape(b);  // before a byte below 0x80, a line break or an unreadable pair
    }
    j += 2;
  }
}

template <class Walker>
std::string Escaped(std::string_view input, Walker walk) {
  SizeSink size;
  walk(input, size);
  return BuildString(size.size, [input, walk](char* out) {
    WriteSink writer{out};
    walk(input, writer);
    return static_cast<std::size_t>(writer.out - out);
  });
}

}  // namespace

std::string EscapesToBytes(std::string_view text) {
  return BuildString(text.size(), [text](char* out) {
    const auto* in = reinterpret_cast<const Byte*>(text.data());
    const Byte* const end = in + text.size();
    char* o = out;
    while (in < end) {
      const auto* bracket = static_cast<const Byte*>(std::memchr(in, '<', end - in));
      const Byte* const run_end = bracket ? bracket : end;
      std::memcpy(o, in, run_end - in);
      o += run_end - in;
      in = run_end;
      if (!bracket) break;
      const int value = EscapeAt(in, end);
      if (value >= 0) {
        *o++ = static_cast<char>(value);
        in += 6;
      } else {
        *o++ = '<';
        ++in;
      }
    }
    return static_cast<std::size_t>(o - out);
  });
}

std::string BytesToEscapes(std::string_view bytes) {
  if (bytes.empty()) return {};
  const auto* s = reinterpret_cast<const Byte*>(bytes.data());
  const std::size_t n = bytes.size();
  // Which bytes become escapes, one mask per 64 bytes; 4 KiB fit on the stack.
  const std::size_t blocks = (n + 63) / 64;
  std::uint64_t local[64];
  std::unique_ptr<std::uint64_t[]> heap;
  if (blocks > std::size(local)) heap = std::make_unique_for_overwrite<std::uint64_t[]>(blocks);
  std::uint64_t* const escapes = heap ? heap.get() : local;
  const std::size_t escaped = kernels::FindEscapes(s, n, escapes);

  return BuildString(n + (kEscapeSize - 1) * escaped, [&](char* out) {
    char* o = out;
    std::size_t run = 0;  // start of the bytes not yet copied
    for (std::size_t b = 0; b < blocks; ++b) {
      for (std::uint64_t mask = escapes[b]; mask != 0; mask &= mask - 1) {
        const std::size_t at = 64 * b + static_cast<std::size_t>(__builtin_ctzll(mask));
        std::memcpy(o, s + run, at - run);
        o += at - run;
        std::memcpy(o, kEscape[s[at]].data(), kEscapeSize);
        o += kEscapeSize;
        run = at + 1;
      }
    }
    std::memcpy(o, s + run, n - run);
    return static_cast<std::size_t>(o + (n - run) - out);
  });
}

std::string HexToBytes(std::string_view normalized) {
  if (normalized.size() < 2) return {};
  const auto* s = reinterpret_cast<const Byte*>(normalized.data());
  const std::size_t pairs = normalized.size() / 2;  // a lone last character is dropped
  // A CR LF pair gives two bytes. Counted as 16-bit words, which the
  // compiler turns into a vector loop.
  std::size_t line_breaks = 0;
  for (std::size_t j = 0; j < pairs; ++j) {
    std::uint16_t pair;
    std::memcpy(&pair, s + 2 * j, 2);
    line_breaks += pair == kCrLfWord;
  }
  const bool vectors = kernels::Enabled();
  // The vector steps may store up to 16 bytes past their end; cut off below.
  return BuildString(pairs + line_breaks + 16, [s, pairs, vectors](char* out) {
    char* o = out;
    std::size_t j = 0;
    if (vectors) {
      const kernels::PairsDone done = kernels::PairsToBytes(s, pairs, o);
      j = done.pairs;
      o += done.bytes;
    }
    for (; j < pairs; ++j) {
      const Byte high = s[2 * j];
      const Byte low = s[2 * j + 1];
      if (high == '\r' && low == '\n') {
        *o++ = '\r';
        *o++ = '\n';
      } else {
        *o++ = static_cast<char>(static_cast<Byte>(kHighNibble[high] + kLowNibble[low]));
      }
    }
    return static_cast<std::size_t>(o - out);
  });
}

std::string BytesToHex(std::string_view bytes) {
  const auto* s = reinterpret_cast<const Byte*>(bytes.data());
  const std::size_t n = bytes.size();
  // One spare byte lets every entry be stored whole; the pad is cut off.
  return BuildString(n == 0 ? 0 : 3 * n + 1, [s, n](char* out) {
    std::size_t i = 0;
    if (kernels::Enabled()) {
      kernels::HexView(s, n / 32, out);
      i = n / 32 * 32;
    }
    for (; n - i >= 8; i += 8) WriteHexView8(s + i, out + 3 * i);
    for (; i < n; ++i) std::memcpy(out + 3 * i, kHexView[s[i]].data(), 4);
    return 3 * n;
  });
}

NormalizedHex NormalizeHex(std::string_view typed) {
  const auto* s = reinterpret_cast<const Byte*>(typed.data());
  const std::size_t n = typed.size();
  std::int32_t failure = 0;
  // A token of one digit doubles in length; nothing else grows.
  std::string text = BuildString(2 * n, [s, n, &failure](char* out) -> std::size_t {
    char* o = out;
    int digits = 0;  // digits of the token being read
    auto end_token = [&] {
      if (digits == 1) {  // "A" means 0A
        o[0] = o[-1];
        o[-1] = '0';
        ++o;
      }
      const bool too_long = digits > 2;
      digits = 0;
      return !too_long;
    };
    // One space after the text ends the last token like every other.
    for (std::size_t i = 0; i <= n; ++i) {
      Byte c = i < n ? s[i] : ' ';
      if (c >= 'a' && c <= 'f') c = static_cast<Byte>(c - 'a' + 'A');
      if (c == ' ') {
        if (!end_token()) return failure = -2, 0;
      } else if (c == '\r' && i + 1 < n && s[i + 1] == '\n') {
        if (!end_token()) return failure = -2, 0;
        *o++ = '\r';
        *o++ = '\n';
        ++i;
      } else if (IsUpperHexDigit(c) || c == '\r' || c == '\n') {
        *o++ = static_cast<char>(c);
        ++digits;
      } else {
        return failure = -1, 0;
      }
    }
    return static_cast<std::size_t>(o - out);
  });
  if (failure == 0 && text.size() % 2 != 0) failure = -1;
  if (failure != 0) return {std::string(), failure};
  const auto length = static_cast<std::int32_t>(text.size());
  return {std::move(text), length};
}

std::string EscapesToHex(std::string_view text) {
  const auto* s = reinterpret_cast<const Byte*>(text.data());
  const std::size_t n = text.size();
  // Three bytes per input byte at most; one spare byte lets every entry be
  // stored whole.
  return BuildString(n == 0 ? 0 : 3 * n + 1, [s, n](char* out) {
    const Byte* const end = s + n;
    char* o = out;
    const Byte* p = s;
    while (p < end) {
      if (end - p >= 8) {  // the common case: eight bytes with no escape and no CR
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (Lacks(word, '<') && Lacks(word, '\r')) {
          WriteHexView8(p, o);
          o += 24;
          p += 8;
          continue;
        }
      }
      const Byte b = *p;
      if (b == '\r' && p + 1 < end && p[1] == '\n') {
        o[0] = '\r';
        o[1] = '\n';
        o += 2;
        p += 2;
        continue;
      }
      if (b == '<') {
        const int value = EscapeAt(p, end);
        if (value >= 0) {
          std::memcpy(o, kHexView[value].data(), 4);
          o += 3;
          p += 6;
          continue;
        }
      }
      std::memcpy(o, kHexView[b].data(), 4);
      o += 3;
      ++p;
    }
    return static_cast<std::size_t>(o - out);
  });
}

std::string HexToEscapes(std::string_view normalized) {
  return Escaped(normalized, [](std::string_view in, auto& sink) { WalkHexToEscapes(in, sink); });
}

}  // namespace kestra::codec
