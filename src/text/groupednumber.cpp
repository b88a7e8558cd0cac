/*
 * Inserts spaces from the right end: 1234567 becomes 1 234 567.
 */
#include "text/groupednumber.h"

namespace nadr {

std::string GroupedNumber(std::uint64_t n) {
  std::string digits = std::to_string(n);
  for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, 1, ' ');
  return digits;
}

}  // namespace nadr
