// Marking a page by keyword text: each distinct keyword is applied by one
// pass over the whole page, which marks every byte-wise match of its
// literals ("?" three bytes, "*" any bytes short of a "<p>" or "<h4>") with
// an anchor before each literal. A result page marks the hits that the
// search counted instead (hitpage.h); this marking serves where those hits
// cannot be placed on the page (a data set whose positions were numbered
// otherwise) and shows which bytes a keyword's text matches.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "page/htmlnode.h"
#include "render/seg.h"

namespace nadr {

// The page rebuilt through the template once per distinct keyword of
// `keywords` (separated by runs of U+0020 or U+3000; it ends at its first
// U+0000), every match marked and preceded by an anchor numbered from 0000
// without gaps. `cellParity` selects the searched section (pagesections.h);
// `scope` is 0 whole text, 1 main text, 2 annotations (any other value
// empties the searched section). Returns the number of anchors. `out` is
// cleared and refilled by every applied keyword and left untouched when no
// keyword is applied.
int MakeKeywordHitPage(std::string_view page, int cellParity, std::u16string_view keywords, int scope,
                       std::vector<char>& out);
// One keyword pass over a complete page: appends the rebuilt page to out.
void MarkKeyword(std::string_view page, std::vector<char>& out, std::string_view keyword, int cellParity, int scope,
                 int& anchor);
// Appends the run's text with every match of `keyword` marked. A keyword
// with no literal ("*", "?*?", nothing) copies the run unchanged.
void MarkPattern(const FilterItem& run, std::string keyword, std::string& marked, int& anchor);
// Appends the literals of `keyword`, cut at "*" into stretches.
void ParsePattern(std::string_view keyword, std::vector<Seg>& segs);
// Completes the Seg just appended for the stretch [first, end) (no "*"
// inside) and appends the fixed-gap literals after its "?".
void ParsePiece(const char* first, const char* end, std::vector<Seg>& segs);

}  // namespace nadr
