#pragma once
// Character classes of the corpus text, by code point.

#include <cstdint>

namespace nadr::text {

// Punctuation as the corpus writes it: ASCII punctuation, the general
// punctuation block (—, …, “ ”), CJK symbols and punctuation (、。「」《》),
// and the full-width forms (，！？：；（）). A query character of this
// class finds nothing, since the index holds the text's characters, not
// its marks. The full-width letters and digits are not punctuation.
bool IsPunctuation(std::uint32_t codePoint);

}  // namespace nadr::text
