/*
 * Marks given character ranges on a page, with a single anchor for all of them. MakeMarkedPage
 * splits the page and reads its characters, then hands over to MarkSplitPage, which turns ranges
 * into pieces and rebuilds the page.
 */
#include "render/markedpage.h"

#include <algorithm>

#include "page/pagesections.h"
#include "render/hitmarker.h"

namespace nadr {

int MarkSplitPage(std::vector<HTMLNode>& sections, int searched, const std::vector<FilterItem>& runs,
                  const std::vector<IndexedChar>& chars, std::span<const MarkedRange> ranges, std::vector<char>& out) {
  // Checked before `out` is cleared, so -1 leaves it untouched; `last` is inclusive, so 9 is the
  // highest for 10 characters.
  for (const MarkedRange& r : ranges)
    if (r.last < r.first || r.last >= chars.size()) return -1;

  const PositionLayout layout(runs, chars);
  std::vector<MarkPiece> pieces;
  for (const MarkedRange& r : ranges) {
    MarkPiece piece;
    piece.begin = layout.Begin(r.first);
    piece.end = layout.End(r.last);
    // A continuing piece takes no anchor of its own; all start so, and the earliest is changed
    // below.
    piece.continues = true;
    piece.kind = r.kind;
    pieces.push_back(piece);
  }
  // The one anchor goes before the earliest piece (the first of those that
  // begin there).
  if (!pieces.empty())
    std::min_element(pieces.begin(), pieces.end(), [](const MarkPiece& a, const MarkPiece& b) {
      return a.begin < b.begin;
    })->continues = false;

  MarkWriter writer(std::move(pieces), layout);
  out.clear();
  // Scope 0 keeps main text and annotations alike; the pieces alone decide what is marked.
  RebuildSections(sections, searched, runs, out, 0,
                  [&](std::size_t index, const FilterItem& run, bool, std::string& text) {
                    writer.WriteRun(index, run.text, text);
                  });
  return ranges.empty() ? 0 : 1;
}

int MakeMarkedPage(std::string_view page, int cellParity, std::span<const MarkedRange> ranges, std::vector<char>& out) {
  std::vector<HTMLNode> sections;
  std::vector<FilterItem> runs;
  const int searched = SplitSearchedSection(page, cellParity, sections, runs);
  // The characters are read only as far as the ranges reach.
  std::uint32_t reached = 0;
  // Ranges ending at 4 and 9 give 10, a count.
  for (const MarkedRange& r : ranges) reached = std::max(reached, r.last + 1);
  std::vector<IndexedChar> chars;
  ExtractIndexedRuns(runs, chars, reached);
  return MarkSplitPage(sections, searched, runs, chars, ranges, out);
}

}  // namespace nadr
