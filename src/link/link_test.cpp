/*
 * Builds the link test's two command bytes from a char initializer list.
 */
#include "link/link_test.h"

namespace kestra::link {

std::string LinkTestCmd() {
  return std::string{'\x02', 'k'};
}

}  // namespace kestra::link
