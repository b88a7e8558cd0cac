// How a character that Unicode lacks is written into an imported page. It
// stands between its neighbours as one indexed character, so that "葬棺"
// does not run across it and "葬?棺" finds it: a private-use character
// (U+E000 + the code's number, U+F8FF for a code past that range, U+F8FE
// for a glyph description). The reader shows, instead of that character,
// the table's image or "〓" (the code in the tooltip), or a description as
// written:
//   <span class="nadr-gaiji" title="&amp;KR1239;" data-shown="〓">U+E4D7&amp;KR1239;</span>
//   <span class="nadr-gaiji" title="&amp;KR0990;" data-shown="" style="--g:url(data:…)">…</span>
//   <span class="nadr-gaiji nadr-desc" title="[口*(隹/乃)]" data-shown="[口*(隹/乃)]">U+F8FE</span>
// The code after the stand-in holds no indexed character; it is what a
// concordance line shows. A code the table gives a Unicode character for
// is written as that character, searchable like any other:
//   <span class="nadr-gaiji-mapped" title="&amp;KR0005;">將</span>
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "import/importtree.h"
#include "import/kanripogaiji.h"

namespace nadr::import {

inline constexpr std::uint32_t kDescriptionStandIn = 0xF8FE;
inline constexpr std::uint32_t kOtherCodeStandIn = 0xF8FF;

// The stand-in of a code without "&" and ";" ("KR1239" gives U+E4D7).
std::uint32_t StandInOf(std::string_view code);

// The HTML of the code `code` ("KR1239"); `table` may be null. Counts it
// in `summary`.
std::string MissingCharacterHtml(std::string_view code, const KanripoGaiji* table, ImportSummary& summary);

// The HTML of a glyph description such as "[口*(隹/乃)]", brackets included.
std::string GlyphDescriptionHtml(std::string_view description, ImportSummary& summary);

// The length of a glyph description at `pos` ("[" … "]" on one line, at
// most 60 bytes, holding one of the operators * / - + @ and no bracket,
// parenthesis-balanced), or 0.
std::size_t GlyphDescriptionLength(std::string_view text, std::size_t pos);

}  // namespace nadr::import
