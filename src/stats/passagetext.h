// The characters a similar-passage search compares: those the index numbers
// (a character slot) less the punctuation that also has one (the full-width
// comma, colon, question mark...). Two copies of a text that differ only in
// punctuation, line breaks or tags are the same sequence here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/error.h"

namespace nadr {

// Lengths a passage may have, in counted characters.
inline constexpr std::size_t kMinPassageLength = 6;
inline constexpr std::size_t kMaxPassageLength = 1000;

// Whether a character counts: it has a slot and is not one of the
// full-width, small or vertical forms of punctuation and symbols (U+FE10..
// U+FE6F, U+FF01..U+FF64, U+FFE0..U+FFFF) nor the replacement character
// that malformed input decodes to.
bool CountsInPassage(std::uint32_t codePoint);

// The counted characters of UTF-8 text, in order. Numeric references
// ("&#x4E00;") stand for their character and tags are skipped, as on a page,
// so that a stretch copied from a page's source reads as it does on screen.
std::vector<std::uint32_t> PassageCharacters(std::string_view utf8);

// Not ok (a usage error saying how long it is and what is allowed) when a
// passage of `count` counted characters is too short or too long.
Status CheckPassageLength(std::size_t count);

}  // namespace nadr
