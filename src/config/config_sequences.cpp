#include "config/config_sequences.h"

namespace kestra::config {

ReadOutcome ReadAllWords(const protocol::ExchangeChannel&, RegisterEngine&, const WordProgress&) {
  return {};
}
int WordsToWrite(RegisterEngine&) {
  return 0;
}
UpdateOutcome UpdateAllWords(const protocol::ExchangeChannel&, RegisterEngine&,
                             const WordProgress&) {
  return {};
}

}  // namespace kestra::config
