#include "render/similarpage.h"

#include <optional>
#include <string>

#include "page/pagesections.h"
#include "stats/passagetext.h"

namespace nadr {

namespace {

std::optional<MarkKind> KindOf(AlignOp op) {
  switch (op) {
    case AlignOp::kSame:
      return MarkKind::kSimilar;
    case AlignOp::kVariant:
      return MarkKind::kSimilarVariant;
    case AlignOp::kSubstituted:
    case AlignOp::kAdded:
      return MarkKind::kSimilarDiffers;
    case AlignOp::kDropped:
      break;  // no character of the text to mark
  }
  return std::nullopt;
}

}  // namespace

std::vector<MarkedRange> SimilarMarks(const SimilarPassage& place, std::uint32_t doc,
                                      std::span<const IndexedChar> chars) {
  std::vector<MarkedRange> ranges;
  if (doc < place.doc || doc > place.endDoc || chars.empty()) return ranges;
  const std::uint32_t from = doc == place.doc ? place.start : 0;
  const std::uint32_t last = static_cast<std::uint32_t>(chars.size() - 1);
  const std::uint32_t to = doc == place.endDoc ? std::min(place.end, last) : last;
  if (from > to) return ranges;

  // The aligned characters of this page, by position from `from`.
  std::vector<std::optional<MarkKind>> aligned(to - from + 1);
  for (const SimilarStep& step : place.steps) {
    const std::optional<MarkKind> kind = KindOf(step.op);
    if (kind && step.text.doc == doc && step.text.position >= from && step.text.position <= to)
      aligned[step.text.position - from] = kind;
  }

  // The span: stretches from an aligned character to an aligned one, with
  // the punctuation between, cut at a counted character left unaligned.
  bool inSpan = false;
  std::uint32_t spanFirst = 0, spanLast = 0;
  for (std::uint32_t p = from; p <= to; ++p) {
    if (aligned[p - from]) {
      if (!inSpan) spanFirst = p;
      inSpan = true;
      spanLast = p;
    } else if (inSpan && CountsInPassage(chars[p].codePoint)) {
      ranges.push_back({spanFirst, spanLast, MarkKind::kSimilar});
      inSpan = false;
    }
  }
  if (inSpan) ranges.push_back({spanFirst, spanLast, MarkKind::kSimilar});

  // The differences and variants over it, neighbours of one kind as one range.
  for (std::uint32_t p = from; p <= to; ++p) {
    const std::optional<MarkKind>& kind = aligned[p - from];
    if (!kind || *kind == MarkKind::kSimilar) continue;
    if (!ranges.empty() && ranges.back().kind == *kind && ranges.back().last + 1 == p)
      ranges.back().last = p;
    else
      ranges.push_back({p, p, *kind});
  }
  return ranges;
}

int OpenSimilarPage(const CIndex& index, const SimilarPassage& place, std::uint32_t doc, std::vector<char>& out) {
  std::string page;
  int cellParity = 0;
  if (!index.FileList().ReadPage(doc, page, cellParity)) return 0;
  std::vector<HTMLNode> sections;
  std::vector<FilterItem> runs;
  std::vector<IndexedChar> chars;
  const int searched = SplitSearchedSection(page, cellParity, sections, runs);
  ExtractIndexedRuns(runs, chars);
  const std::vector<MarkedRange> ranges = SimilarMarks(place, doc, chars);
  // The page is split once: for its characters and for its marks.
  return MarkSplitPage(sections, searched, runs, chars, ranges, out);
}

}  // namespace nadr
