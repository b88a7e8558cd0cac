/*
 * Reduces a marked-up passage to the code points that count in a comparison, by skipping tags,
 * resolving character references and decoding UTF-8, and checks that a count of them lies within
 * the limits.
 */
#include "stats/passagetext.h"

#include <string>

#include "text/codeconverter.h"
#include "page/indexedtext.h"

namespace nadr {

// A character needs a slot, yet the form ranges and U+FFFD, Unicode's replacement character, are
// refused even with one.
bool CountsInPassage(std::uint32_t c) {
  if (SlotOfCodePoint(c) < 0) return false;
  const bool punctuationForm =
      (c >= 0xFE10 && c <= 0xFE6F) || (c >= 0xFF01 && c <= 0xFF64) || (c >= 0xFFE0 && c <= 0xFFFF);
  return !punctuationForm && c != 0xFFFD;
}

std::vector<std::uint32_t> PassageCharacters(std::string_view text) {
  std::vector<std::uint32_t> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::uint32_t codePoint = 0;
    std::size_t length = 1;
    if (c == '<') {
      // A tag; a "<" that nothing closes is text (it has no slot anyway).
      const std::size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        i = close + 1;
        continue;
      }
      codePoint = c;
    } else if (c == '&' && ReadCharacterReference(text, i, codePoint, length)) {
    } else {
      // An "&" that begins no reference also comes here and is read as plain text.
      const Utf8Read r = NextUtf8(text, i);
      codePoint = r.codePoint;
      length = static_cast<std::size_t>(r.bytes);
    }
    i += length;
    if (CountsInPassage(codePoint)) out.push_back(codePoint);
  }
  return out;
}

// Both limits are inclusive, and `count` stands for the characters kept, not the bytes of the
// text.
Status CheckPassageLength(std::size_t count) {
  if (count >= kMinPassageLength && count <= kMaxPassageLength) return {};
  return Status::Usage("the passage holds " + std::to_string(count) +
                       " characters that can be compared (punctuation, spaces, Latin letters and digits "
                       "do not count); a passage must hold " +
                       std::to_string(kMinPassageLength) + " to " + std::to_string(kMaxPassageLength));
}

}  // namespace nadr
