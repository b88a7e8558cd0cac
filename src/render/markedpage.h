// A page with stretches of its searched section marked by index positions,
// each stretch with its kind of mark: what a tool that finds places by
// position shows (a similar passage with its differences, similarpage.h),
// written through the same mark writer as a search's result page, so marks
// never enclose tags and the rest of the page is byte for byte the stored
// page rebuilt through the template.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "page/htmlnode.h"
#include "page/indexedtext.h"
#include "render/markwriter.h"

namespace nadr {

// Index positions [first, last], both included, marked as `kind`. The
// bytes between two positions of a range (punctuation and line breaks that
// have no position) are marked with them.
struct MarkedRange {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  MarkKind kind = MarkKind::kSimilar;
};

// Builds the page into `out` (cleared first) with every range marked and
// one anchor, "0000", before the first marked byte; where ranges overlap,
// the later kind shows (MarkKind). `cellParity` selects the searched
// section (pagesections.h). Returns the anchors written: 1, or 0 without
// ranges. Returns -1 and leaves `out` untouched when a range runs past the
// page's indexed characters or ends before it begins.
int MakeMarkedPage(std::string_view page, int cellParity, std::span<const MarkedRange> ranges, std::vector<char>& out);

// The same for a page already split by SplitSearchedSection (`searched` is
// what it returned) whose indexed characters `chars` reach at least as far
// as the ranges, for a caller that read them to make the ranges.
int MarkSplitPage(std::vector<HTMLNode>& sections, int searched, const std::vector<FilterItem>& runs,
                  const std::vector<IndexedChar>& chars, std::span<const MarkedRange> ranges, std::vector<char>& out);

}  // namespace nadr
