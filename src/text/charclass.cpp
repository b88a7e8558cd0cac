/*
 * Tests a code point against fixed ranges in ascending order; whatever no range holds is not
 * punctuation.
 */
#include "text/charclass.h"

namespace nadr::text {

// Of these only the vertical, small and full-width forms have a slot in
// the index.
bool IsPunctuation(std::uint32_t c) {
  if (c < 0x80)
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
  if (c >= 0xA1 && c <= 0xBF) return true;
  if (c >= 0x2010 && c <= 0x2027) return true;
  if (c >= 0x2030 && c <= 0x205E) return true;
  // 々 (3005), 〇 (3007) and 〓 (3013) fall in the gaps between these ranges.
  if (c >= 0x3001 && c <= 0x3003) return true;
  if (c >= 0x3008 && c <= 0x3011) return true;
  if (c >= 0x3014 && c <= 0x301F) return true;
  if (c == 0x3030 || c == 0x303D || c == 0x30FB) return true;
  if (c >= 0xFE10 && c <= 0xFE19) return true;
  if (c >= 0xFE30 && c <= 0xFE6B) return true;
  // The gaps before FF1A, FF3B and FF5B leave out the full-width digits and letters.
  if (c >= 0xFF01 && c <= 0xFF0F) return true;
  if (c >= 0xFF1A && c <= 0xFF20) return true;
  if (c >= 0xFF3B && c <= 0xFF40) return true;
  if (c >= 0xFF5B && c <= 0xFF65) return true;
  return false;
}

}  // namespace nadr::text
