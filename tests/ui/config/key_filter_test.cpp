// Which typed characters the configuration edits' key filters let through.
#include "ui/config/key_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace kestra::ui::config {
namespace {

using kestra::config::KeyFilter;

// One row of the table: the filter, the characters it must let through, and the characters it must
// drop.
struct KeyCase {
  KeyFilter filter;
  std::u16string passing;
  std::u16string dropped;
};

class KeyFilterTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyFilterTable, PassesExactlyItsCharacters) {
  const KeyCase& c = GetParam();
  // A failure prints the character's code, so a failing non-ASCII or control character can still
  // be told apart.
  for (char16_t typed : c.passing) EXPECT_TRUE(KeyPasses(c.filter, QChar(typed))) << int(typed);
  for (char16_t typed : c.dropped) EXPECT_FALSE(KeyPasses(c.filter, QChar(typed))) << int(typed);
}

// Backspace goes through every filter, so a deletion is never blocked. The full-width zero is
// dropped by both digit filters. kNone drops nothing, so its list of dropped characters is empty.
INSTANTIATE_TEST_SUITE_P(Filters, KeyFilterTable,
                         ::testing::Values(KeyCase{KeyFilter::kHexWord, u"\b0123456789ABCDEFabcdef",
                                                   u"gGzZ/:@`- .xX\u4e2d\uff10"},
                                           KeyCase{KeyFilter::kDecimal, u"\b0123456789",
                                                   u"aAfF/: -+.\uff10"},
                                           KeyCase{KeyFilter::kNone, u"\b09aZ- .\u4e2d", u""}));

}  // namespace
}  // namespace kestra::ui::config
