/*
 * Supplies the simulated printer's configuration words from the full register map's defaults.
 */
#include "sim/register_defaults.h"

#include "config/full_register_map.h"

namespace kestra::sim {

ConfigWords DefaultConfigWords() {
  // The build fails if the two word counts ever differ.
  static_assert(kConfigWordCount == config::kWordCount);
  return config::FullMapDefaultWords();
}

}  // namespace kestra::sim
