#include "codec/escape_hex.h"

#include <array>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestra::codec {
namespace {

using Byte = unsigned char;

constexpr char kUpperDigits[] = "0123456789ABCDEF";

// Value of a hex digit of either case, or -1.
constexpr std::array<std::int8_t, 256> kDigitValue = [] {
  std::array<std::int8_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    if (c >= '0' && c <= '9')
      table[c] = static_cast<std::int8_t>(c - '0');
    else if (c >= 'A' && c <= 'F')
      table[c] = static_cast<std::int8_t>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      table[c] = static_cast<std::int8_t>(c - 'a' + 10);
    else
      table[c] = -1;
  }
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

// How BytesToEscapes treats a byte on its own.
enum EscapeClass : Byte { kCopy, kControl, kLead };
constexpr std::array<EscapeClass, 256> kEscapeClass = [] {
  std::array<EscapeClass, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = b < 0x20 ? kControl : (b <= 0x80 ? kCopy : kLead);
  return table;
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

// Index of the first byte from `i` on that BytesToEscapes cannot copy as it
// stands on its own (below 0x20 or above 0x80), or n. Ordinary label text is
// mostly such plain bytes, so they are skipped sixteen at a time where SSE2
// is there (every x86-64) and eight at a time elsewhere.
inline std::size_t SkipPlain(const Byte* s, std::size_t i, std::size_t n) {
#if defined(__SSE2__)
  // b is special when (b - 0x20) mod 256 > 0x60; SSE2 compares signed bytes,
  // hence the flip of the top bit on both sides.
  const __m128i shift = _mm_set1_epi8(0x20);
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i limit = _mm_set1_epi8(static_cast<char>(0x60 ^ 0x80));
  for (; n - i >= 16; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i moved = _mm_xor_si128(_mm_sub_epi8(bytes, shift), flip);
    const int mask = _mm_movemask_epi8(_mm_cmpgt_epi8(moved, limit));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#else
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  for (; n - i >= 8; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s + i, 8);
    const std::uint64_t below_space = (word - kOnes * 0x20) & ~word & kHighBits;
    if (((word & kHighBits) | below_space) != 0) break;  // the byte loop finds which
  }
#endif
  while (i < n && kEscapeClass[s[i]] == kCopy) ++i;
  return i;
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

// The escaping conversions walk their input twice with the same rules: once
// to size the output, once to write it. A sink receives runs copied as they
// stand and bytes to be written as escapes.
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

// Bit k of each mask describes byte k of a 64-byte block.
struct BlockMasks {
  std::uint64_t control = 0;  // below 0x20
  std::uint64_t lead = 0;     // 0x81 and above
  std::uint64_t cr = 0;
  std::uint64_t lf = 0;
};

inline BlockMasks MasksOf64(const Byte* s) {
  BlockMasks m;
#if defined(__SSE2__)
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i space = _mm_set1_epi8(static_cast<char>(0x20 ^ 0x80));
  const __m128i above_80 = _mm_set1_epi8(static_cast<char>(0x80 ^ 0x80));
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * part));
    const __m128i flipped = _mm_xor_si128(bytes, flip);  // unsigned order as signed
    auto bits = [](__m128i v) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(v)));
    };
    const int shift = 16 * part;
    m.control |= bits(_mm_cmplt_epi8(flipped, space)) << shift;
    m.lead |= bits(_mm_cmpgt_epi8(flipped, above_80)) << shift;
    m.cr |= bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))) << shift;
    m.lf |= bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))) << shift;
  }
#else
  for (int k = 0; k < 64; ++k) {
    const std::uint64_t bit = std::uint64_t{1} << k;
    if (s[k] < 0x20) m.control |= bit;
    if (s[k] >= 0x81) m.lead |= bit;
    if (s[k] == '\r') m.cr |= bit;
    if (s[k] == '\n') m.lf |= bit;
  }
#endif
  return m;
}

// Decides a whole 64-byte block at `i` (of n, with i + 64 <= n) at once:
// returns the bytes it settled (64, or fewer so that a run of lead bytes that
// may go on past the block starts the next one) and sets `escapes` to those of
// them that BytesToEscapes writes as escapes.
//
// The rules are local once seen this way: a CR is escaped unless an LF
// follows; an LF unless a CR precedes (a CR is never the second byte of a
// pair, so it always starts one); and in a run of lead bytes, paired from its
// start, only the last byte of a run of odd length is left alone.
inline std::size_t SettleBlock(const Byte* s, std::size_t i, std::size_t n,
                               std::uint64_t& escapes) {
  const BlockMasks m = MasksOf64(s + i);
  const std::uint64_t next_is_lf = (i + 64 < n && s[i + 64] == '\n') ? 1 : 0;
  const std::uint64_t prev_is_cr = (i > 0 && s[i - 1] == '\r') ? 1 : 0;
  const std::uint64_t cr_in_pair = m.cr & ((m.lf >> 1) | (next_is_lf << 63));
  const std::uint64_t lf_in_pair = m.lf & ((m.cr << 1) | prev_is_cr);
  escapes = m.control & ~cr_in_pair & ~lf_in_pair;

  std::size_t settled = 64;
  std::uint64_t lead = m.lead;
  while (lead != 0) {
    const int start = __builtin_ctzll(lead);
    const std::uint64_t from_start = ~(lead >> start);
    const int length = from_start == 0 ? 64 : __builtin_ctzll(from_start);
    if (start + length == 64) {  // reaches the end of the block
      // A block full of lead bytes pairs them all; the run goes on evenly.
      if (start > 0) settled = static_cast<std::size_t>(start);
      break;
    }
    if (length % 2 == 1) escapes |= std::uint64_t{1} << (start + length - 1);
    lead &= ~(((std::uint64_t{1} << length) - 1) << start);
  }
  if (settled < 64) escapes &= (std::uint64_t{1} << settled) - 1;
  return settled;
}

template <class Sink>
void WalkBytesToEscapes(std::string_view bytes, Sink& sink) {
  const auto* s = reinterpret_cast<const Byte*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t run = 0;  // start of the bytes not yet handed to the sink
  std::size_t i = 0;
  while (n - i >= 64) {
    std::uint64_t escapes;
    const std::size_t settled = SettleBlock(s, i, n, escapes);
    while (escapes != 0) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctzll(escapes));
      sink.Copy(bytes.data() + run, at - run);
      sink.Escape(s[at]);
      run = at + 1;
      escapes &= escapes - 1;
    }
    i += settled;
  }
  // The last bytes one at a time; an LF here may close a CR LF of the blocks.
  if (i > 0 && i < n && s[i] == '\n' && s[i - 1] == '\r') ++i;
  while (i < n) {
    i = SkipPlain(s, i, n);
    if (i == n) break;
    const Byte b = s[i];
    switch (kEscapeClass[b]) {
      case kCopy:  // not reached: SkipPlain stops only at the others
        ++i;
        continue;
      case kControl:
        if (b == '\r' && i + 1 < n && s[i + 1] == '\n') {
          i += 2;
          continue;
        }
        break;
      case kLead:
        if (i + 1 < n && IsLeadByte(s[i + 1])) {  // a GBK double-byte character
          i += 2;
          continue;
        }
        break;
    }
    sink.Copy(bytes.data() + run, i - run);
    sink.Escape(b);
    run = ++i;
  }
  sink.Copy(bytes.data() + run, n - run);
}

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
  return Escaped(bytes, [](std::string_view in, auto& sink) { WalkBytesToEscapes(in, sink); });
}

std::string HexToBytes(std::string_view normalized) {
  const auto* s = reinterpret_cast<const Byte*>(normalized.data());
  const std::size_t pairs = normalized.size() / 2;  // a lone last character is dropped
  std::size_t line_breaks = 0;                      // a CR LF pair gives two bytes
  for (std::size_t j = 0; j < pairs; ++j) {
    if (s[2 * j] == '\r' && s[2 * j + 1] == '\n') ++line_breaks;
  }
  return BuildString(pairs + line_breaks, [s, pairs](char* out) {
    char* o = out;
    for (std::size_t j = 0; j < pairs; ++j) {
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
