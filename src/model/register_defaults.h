// The 128 configuration words a fresh virtual printer starts with.
//
// They are the configuration file's defaults, kept once in the full register
// map (config/full_register_map.h), so a read of a new virtual printer shows
// the same settings as loading a file without entries (with the extended
// block): label length 0400, mark search 0960, head width 0340, the PTC
// erase-head settings, the bit-field words 0070/008C/0018/..., and so on.
// Where the file has no default (the hidden markers, words no dialog handles,
// the counters) the word starts at 0000. The head-to-sensor (F) distance starts
// at 00E4, the value a file load falls back on when that entry reads 0000; the
// resolution word 0x0E starts at 0050 (the file default "50").
#pragma once

#include <array>
#include <cstdint>

namespace kestra::model {

inline constexpr int kConfigWordCount = 128;

using ConfigWords = std::array<std::uint16_t, kConfigWordCount>;

ConfigWords DefaultConfigWords();

}  // namespace kestra::model
