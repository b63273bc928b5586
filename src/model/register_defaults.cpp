/*
 * Gives a fresh virtual printer the full register map's default words; both word counts must match
 * when compiled.
 */
#include "model/register_defaults.h"

#include "config/full_register_map.h"
#include "config/map_default_words.h"

namespace kestra::model {

ConfigWords DefaultConfigWords() {
  static_assert(kConfigWordCount == config::kWordCount);
  return config::MapDefaultWords(config::FullRegisterMap());
}

}  // namespace kestra::model
