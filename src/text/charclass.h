#pragma once
// Character classes of the corpus text, by code point.

#include <cstdint>

namespace nadr::text {

// Punctuation that an editor adds to a text: ASCII and Latin-1
// punctuation, general punctuation, CJK symbols and punctuation (、。「」
// 『』〈〉…; not 々, 〇 or the stand-in 〓), the vertical, compatibility and
// small forms (︰ ﹁ ﹐) and the full-width punctuation (，；：！（）).
// Full-width letters and digits are not punctuation. A phrase reads
// through these; a query of nothing else finds nothing.
bool IsPunctuation(std::uint32_t codePoint);

}  // namespace nadr::text
