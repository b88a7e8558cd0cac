// The page of a similar passage found (stats/similarpassages.h): the span
// found marked, and inside it the characters that differ from the passage
// (substituted, or added by the text) and those that agree only through a
// variant group marked apart, so that the reader sees the differences in
// the page itself.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "data/index.h"
#include "page/indexedtext.h"
#include "render/markedpage.h"
#include "stats/similarpassages.h"

namespace nadr {

// The ranges to mark on document `doc`, whose indexed characters are
// `chars` (all of the searched section): the part of the place's span that
// lies on that page (from `start` on the first page, to `end` on the last,
// the whole page in between) as kSimilar, and over it each substituted or
// added character as kSimilarDiffers and each variant as kSimilarVariant.
// The span leaves out the counted characters that the alignment passed
// over, those outside the scope searched (an annotation inside a passage
// of the main text): it is cut there and trimmed to the aligned ones.
// Nothing for a page outside the place.
std::vector<MarkedRange> SimilarMarks(const SimilarPassage& place, std::uint32_t doc,
                                      std::span<const IndexedChar> chars);

// Builds the page of `doc` (the place's first page, or one it runs on into)
// with the place marked into `out` and returns its anchors (markedpage.h:
// one before the first mark). Returns 0 and leaves `out` untouched when the
// page cannot be read, -1 when the place does not fit it (positions of
// another data set).
int OpenSimilarPage(const CIndex& index, const SimilarPassage& place, std::uint32_t doc, std::vector<char>& out);

}  // namespace nadr
