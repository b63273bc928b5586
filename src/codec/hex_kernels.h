// Vector kernels behind the hex and escape conversions in escape_hex.cpp.
//
// Each kernel does the bulk of one conversion many bytes per step and leaves
// the odd end (and any block it cannot decide on its own) to the byte-wise
// code, which stays the reference: every kernel writes exactly the bytes that
// code would. On x86-64 the kernels use AVX2 when the CPU has it, checked once
// at run time, so one binary runs on every x86-64 machine; elsewhere, and when
// switched off, the conversions run their byte-wise code only.
//
// Tests switch the kernels off to run the byte-wise code on the same inputs;
// nothing else needs to.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestra::codec::kernels {

// True when the kernels below may be called: an x86-64 CPU with AVX2, and
// the kernels not switched off.
bool Enabled();

// Switches the kernels on (the default where the CPU has AVX2) or off. Meant
// for tests; safe to call while other threads convert.
void SetEnabled(bool enabled);

// Whether this CPU could run the kernels at all.
bool Available();

// Writes the hex view "HH " of the first 32 * blocks bytes of `in`
// (96 * blocks characters).
void HexView(const unsigned char* in, std::size_t blocks, char* out);

// Converts normalized hex text to bytes sixteen pairs per step, as long as
// sixteen pairs are left, and says how many pairs it read and bytes it wrote
// (one per pair, two for a CR LF pair). It may write up to 16 bytes past
// those. Any other character is read the way the byte-wise code reads it, so
// the bytes are the same for every input.
struct PairsDone {
  std::size_t pairs;
  std::size_t bytes;
};
PairsDone PairsToBytes(const unsigned char* hex, std::size_t pairs, char* out);

// For BytesToEscapes: sets bit k of escapes[b] when byte 64 * b + k of the n
// bytes at `s` must be written as an escape, for all (n + 63) / 64 blocks,
// and returns how many bits it set. Runs the portable code when the kernels
// are off, so it always answers.
std::size_t FindEscapes(const unsigned char* s, std::size_t n, std::uint64_t* escapes);

}  // namespace kestra::codec::kernels
