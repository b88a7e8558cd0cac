// Characters typed by their code point: "U+9F09" and "&#x9F09;" (or the
// decimal "&#40713;") stand for 鼉, so a character that cannot be typed can
// still be searched or looked up.
#pragma once

#include <string>
#include <string_view>

namespace nadr {

// `text` with every such notation replaced by its character, UTF-8. Only a
// notation that names a character is replaced: "U+" needs 4 to 6 hex
// digits not followed by another one, "&#x...;" and "&#...;" their ";";
// control characters, surrogates and values past U+10FFFF, and everything
// else, stay as typed.
std::string ExpandCodePointNotation(std::string_view text);

// How a code point is named where it is shown: "U+9F09", at least four
// upper-case hexadecimal digits ("U+20000" beyond the basic plane).
std::string CodePointName(char32_t codePoint);

}  // namespace nadr
