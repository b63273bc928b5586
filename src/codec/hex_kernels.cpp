#include "codec/hex_kernels.h"

#include <array>
#include <atomic>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KESTRA_CODEC_AVX2 1
#include <immintrin.h>
#endif

namespace kestra::codec::kernels {
namespace {

using Byte = unsigned char;

std::atomic<bool> switched_off{false};

// ---------------------------------------------------------------------------
// BytesToEscapes, decided 64 bytes at a time from bit masks (bit k = byte k).
//
// Seen this way the display rules are local: a CR is escaped unless an LF
// follows; an LF unless a CR precedes (a CR is never the second byte of a
// pair, so it always starts one); every other control byte is escaped; and a
// run of lead bytes (0x81..0xFF) pairs up from its start, so only the last
// byte of a run of odd length is escaped. What crosses a block edge is
// carried: the CR before byte 0, and whether byte 0 completes a pair.

struct BlockMasks {
  std::uint64_t control = 0;  // below 0x20
  std::uint64_t lead = 0;     // 0x81 and above
  std::uint64_t cr = 0;
  std::uint64_t lf = 0;
};

struct EscapeCarry {
  bool prev_is_cr = false;      // the byte before this block is a CR
  bool completes_pair = false;  // byte 0 is the second byte of a double-byte character
};

inline std::uint64_t EscapesOfBlock(const BlockMasks& m, bool next_is_lf, bool next_is_lead,
                                    EscapeCarry& carry) {
  const std::uint64_t cr_in_pair = m.cr & ((m.lf >> 1) | (std::uint64_t{next_is_lf} << 63));
  const std::uint64_t lf_in_pair = m.lf & ((m.cr << 1) | std::uint64_t{carry.prev_is_cr});
  std::uint64_t escapes = m.control & ~cr_in_pair & ~lf_in_pair;

  std::uint64_t lead = m.lead;
  if (carry.completes_pair) lead &= ~std::uint64_t{1};
  carry.completes_pair = false;
  carry.prev_is_cr = (m.cr >> 63) != 0;
  // Label text has few runs; each is handled in a few steps.
  while (lead != 0) {
    const int start = __builtin_ctzll(lead);
    const std::uint64_t from_start = ~(lead >> start);
    const int length = from_start == 0 ? 64 : __builtin_ctzll(from_start);
    const bool reaches_end = start + length == 64;
    if (length % 2 == 1) {
      if (reaches_end && next_is_lead) {
        carry.completes_pair = true;  // its partner is the next block's byte 0
      } else {
        escapes |= std::uint64_t{1} << (start + length - 1);
      }
    }
    if (reaches_end) break;
    lead &= ~(((std::uint64_t{1} << length) - 1) << start);
  }
  return escapes;
}

BlockMasks PortableMasks(const Byte* s) {
  BlockMasks m;
  for (int k = 0; k < 64; ++k) {
    const std::uint64_t bit = std::uint64_t{1} << k;
    if (s[k] < 0x20) m.control |= bit;
    if (s[k] >= 0x81) m.lead |= bit;
    if (s[k] == '\r') m.cr |= bit;
    if (s[k] == '\n') m.lf |= bit;
  }
  return m;
}

// The last, partial block, copied into zeros: a zero byte is neither an LF
// nor a lead byte, so the rules end there as they do at the end of the input.
struct TailBlock {
  alignas(32) Byte bytes[64] = {};
  std::uint64_t valid;
  TailBlock(const Byte* s, std::size_t count) : valid((std::uint64_t{1} << count) - 1) {
    std::memcpy(bytes, s, count);
  }
};

std::size_t PortableFindEscapes(const Byte* s, std::size_t n, std::uint64_t* escapes) {
  const std::size_t whole = n / 64;
  EscapeCarry carry;
  std::size_t count = 0;
  for (std::size_t b = 0; b < whole; ++b) {
    const std::size_t next = 64 * b + 64;
    const bool next_is_lf = next < n && s[next] == '\n';
    const bool next_is_lead = next < n && s[next] >= 0x81;
    escapes[b] = EscapesOfBlock(PortableMasks(s + 64 * b), next_is_lf, next_is_lead, carry);
    count += static_cast<std::size_t>(__builtin_popcountll(escapes[b]));
  }
  if (n % 64 != 0) {
    const TailBlock tail(s + 64 * whole, n % 64);
    escapes[whole] = EscapesOfBlock(PortableMasks(tail.bytes), false, false, carry) & tail.valid;
    count += static_cast<std::size_t>(__builtin_popcountll(escapes[whole]));
  }
  return count;
}

#if KESTRA_CODEC_AVX2

bool CpuHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
}

__attribute__((target("avx2"))) inline std::uint64_t Bits(__m256i v) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
}

// The four masks from two 32-byte loads. AVX2 compares bytes as signed, so
// "below 0x20" and "above 0x80" are asked of the bytes with the top bit
// flipped, which orders them as unsigned.
__attribute__((target("avx2"))) inline BlockMasks Avx2Masks(const Byte* s) {
  const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i space = _mm256_set1_epi8(static_cast<char>(0x20 ^ 0x80));
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  BlockMasks m;
  for (int half = 0; half < 2; ++half) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32 * half));
    const __m256i flipped = _mm256_xor_si256(bytes, flip);
    const int shift = 32 * half;
    m.control |= Bits(_mm256_cmpgt_epi8(space, flipped)) << shift;
    m.lead |= Bits(_mm256_cmpgt_epi8(flipped, _mm256_setzero_si256())) << shift;
    m.cr |= Bits(_mm256_cmpeq_epi8(bytes, cr)) << shift;
    m.lf |= Bits(_mm256_cmpeq_epi8(bytes, lf)) << shift;
  }
  return m;
}

__attribute__((target("avx2,popcnt"))) std::size_t Avx2FindEscapes(const Byte* s, std::size_t n,
                                                                   std::uint64_t* escapes) {
  const std::size_t whole = n / 64;
  EscapeCarry carry;
  std::size_t count = 0;
  for (std::size_t b = 0; b < whole; ++b) {
    const std::size_t next = 64 * b + 64;
    const bool next_is_lf = next < n && s[next] == '\n';
    const bool next_is_lead = next < n && s[next] >= 0x81;
    escapes[b] = EscapesOfBlock(Avx2Masks(s + 64 * b), next_is_lf, next_is_lead, carry);
    count += static_cast<std::size_t>(__builtin_popcountll(escapes[b]));
  }
  if (n % 64 != 0) {
    const TailBlock tail(s + 64 * whole, n % 64);
    escapes[whole] = EscapesOfBlock(Avx2Masks(tail.bytes), false, false, carry) & tail.valid;
    count += static_cast<std::size_t>(__builtin_popcountll(escapes[whole]));
  }
  return count;
}

// ---------------------------------------------------------------------------
// BytesToHex, 32 bytes (96 characters) per step.
//
// The high and low nibbles of all 32 bytes become digit characters with one
// table lookup each (pshufb on "0123456789ABCDEF"). The view is then three
// 32-byte stores; every output byte is either the high digit of input byte
// k = g / 3 (g % 3 == 0), its low digit (g % 3 == 1) or a space. pshufb only
// moves bytes inside a 16-byte lane, so each store's lanes are fed the
// 16 input bytes they need: the first store only the low half of the input
// (bytes 0..10) in both lanes, the second the input as loaded (10..15 and
// 16..21), the third the high half in both lanes (21..31). An index with its
// top bit set yields zero, where the other digit or the space is ORed in.

struct HexViewIndexes {
  std::array<std::array<Byte, 32>, 3> high{}, low{}, spaces{};
};

constexpr HexViewIndexes kHexViewIndexes = [] {
  HexViewIndexes t;
  for (int store = 0; store < 3; ++store) {
    for (int at = 0; at < 32; ++at) {
      const int g = 32 * store + at;
      const auto k = static_cast<Byte>((g / 3) & 15);  // the byte within its 16-byte lane
      t.high[store][at] = g % 3 == 0 ? k : 0x80;
      t.low[store][at] = g % 3 == 1 ? k : 0x80;
      t.spaces[store][at] = g % 3 == 2 ? ' ' : 0;
    }
  }
  return t;
}();

__attribute__((target("avx2"))) inline __m256i Load32(const Byte* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((target("avx2"))) inline void Avx2HexView(const Byte* in, std::size_t blocks,
                                                        char* out) {
  const __m256i digits = _mm256_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A',
                                          'B', 'C', 'D', 'E', 'F', '0', '1', '2', '3', '4', '5',
                                          '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F');
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  __m256i high_index[3], low_index[3], spaces[3];
  for (int store = 0; store < 3; ++store) {
    high_index[store] = Load32(kHexViewIndexes.high[store].data());
    low_index[store] = Load32(kHexViewIndexes.low[store].data());
    spaces[store] = Load32(kHexViewIndexes.spaces[store].data());
  }
  for (std::size_t b = 0; b < blocks; ++b, in += 32, out += 96) {
    const __m256i bytes = Load32(in);
    const __m256i high =
        _mm256_shuffle_epi8(digits, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble));
    const __m256i low = _mm256_shuffle_epi8(digits, _mm256_and_si256(bytes, nibble));
    const __m256i high_by_store[3] = {_mm256_permute2x128_si256(high, high, 0x00), high,
                                      _mm256_permute2x128_si256(high, high, 0x11)};
    const __m256i low_by_store[3] = {_mm256_permute2x128_si256(low, low, 0x00), low,
                                     _mm256_permute2x128_si256(low, low, 0x11)};
    for (int store = 0; store < 3; ++store) {
      const __m256i view = _mm256_or_si256(
          _mm256_or_si256(_mm256_shuffle_epi8(high_by_store[store], high_index[store]),
                          _mm256_shuffle_epi8(low_by_store[store], low_index[store])),
          spaces[store]);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * store), view);
    }
  }
}

// ---------------------------------------------------------------------------
// HexToBytes, 16 pairs per step.
//
// A digit character c counts c - '0' when it is 0-9 and c - 0x37 otherwise
// (A..F give 10..15; the byte-wise code reads any other character the same
// way, modulo 256). pmaddubsw then forms 16 * high + low for each pair in a
// 16-bit word (at most 255 * 17, no saturation), whose low byte is the byte.
// A CR LF pair stands for two bytes: the step's sixteen bytes are then
// written in pieces between the line breaks, each piece as one 16-byte store
// that the next piece partly overwrites (hence the 16 spare bytes).

__attribute__((target("avx2"))) PairsDone Avx2PairsToBytes(const Byte* hex, std::size_t pairs,
                                                           char* out) {
  const __m256i crlf = _mm256_set1_epi16(0x0A0D);  // '\r' then '\n' in memory
  const __m256i below_zero = _mm256_set1_epi8('0' - 1);
  const __m256i above_nine = _mm256_set1_epi8('9' + 1);
  const __m256i letter_offset = _mm256_set1_epi8(0x37);
  const __m256i digit_extra = _mm256_set1_epi8(0x37 - '0');
  const __m256i weights = _mm256_set1_epi16(0x0110);  // 16 for the first digit, 1 for the second
  // The low byte of each 16-bit word to the front of its lane.
  const __m256i low_bytes =
      _mm256_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, -1, -1, -1, -1, -1, -1, -1, -1, 0, 2, 4, 6, 8, 10,
                       12, 14, -1, -1, -1, -1, -1, -1, -1, -1);
  PairsDone done{0, 0};
  char* o = out;
  for (; pairs - done.pairs >= 16; done.pairs += 16) {
    const __m256i chars = Load32(hex + 2 * done.pairs);
    const __m256i is_digit = _mm256_and_si256(_mm256_cmpgt_epi8(chars, below_zero),
                                              _mm256_cmpgt_epi8(above_nine, chars));
    const __m256i values = _mm256_add_epi8(_mm256_sub_epi8(chars, letter_offset),
                                           _mm256_and_si256(is_digit, digit_extra));
    const __m256i words = _mm256_maddubs_epi16(values, weights);
    const __m128i bytes = _mm256_castsi256_si128(
        _mm256_permute4x64_epi64(_mm256_shuffle_epi8(words, low_bytes), 0b00001000));
    // Two bits per pair, both set for a CR LF pair.
    auto line_breaks =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(chars, crlf)));
    if (line_breaks == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), bytes);
      o += 16;
      continue;
    }
    alignas(16) char step[32] = {};
    _mm_store_si128(reinterpret_cast<__m128i*>(step), bytes);
    int from = 0;  // the first pair of the piece not yet written
    for (; line_breaks != 0; line_breaks &= line_breaks - 1, line_breaks &= line_breaks - 1) {
      const int at = __builtin_ctz(line_breaks) / 2;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(step + from)));
      o += at - from;
      *o++ = '\r';
      *o++ = '\n';
      from = at + 1;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(step + from)));
    o += 16 - from;
  }
  done.bytes = static_cast<std::size_t>(o - out);
  return done;
}

#endif  // KESTRA_CODEC_AVX2

}  // namespace

bool Available() {
#if KESTRA_CODEC_AVX2
  static const bool has_avx2 = CpuHasAvx2();
  return has_avx2;
#else
  return false;
#endif
}

bool Enabled() {
  return Available() && !switched_off.load(std::memory_order_relaxed);
}

void SetEnabled(bool enabled) {
  switched_off.store(!enabled, std::memory_order_relaxed);
}

void HexView(const unsigned char* in, std::size_t blocks, char* out) {
#if KESTRA_CODEC_AVX2
  Avx2HexView(in, blocks, out);
#else
  (void)in, (void)blocks, (void)out;
#endif
}

PairsDone PairsToBytes(const unsigned char* hex, std::size_t pairs, char* out) {
#if KESTRA_CODEC_AVX2
  return Avx2PairsToBytes(hex, pairs, out);
#else
  (void)hex, (void)pairs, (void)out;
  return {0, 0};
#endif
}

std::size_t FindEscapes(const unsigned char* s, std::size_t n, std::uint64_t* escapes) {
#if KESTRA_CODEC_AVX2
  if (Enabled()) return Avx2FindEscapes(s, n, escapes);
#endif
  return PortableFindEscapes(s, n, escapes);
}

}  // namespace kestra::codec::kernels
