#include "data/concordance.h"

#include <algorithm>

#include "data/search.h"
#include "data/searchedtext.h"
#include "page/displaytext.h"

namespace nadr {

namespace {

// Appends the lines of one document.
void AddLines(const CIndex& index, std::uint32_t doc, const DocumentHits& hits, std::uint32_t width,
              std::vector<ConcordanceLine>& lines) {
  std::vector<FilterItem> runs;
  std::vector<IndexedChar> chars;
  const bool readable = ReadSearchedText(index, doc, runs, chars);
  const DisplayText shown = readable ? MakeDisplayText(runs, chars) : DisplayText{};
  const std::size_t n = chars.size();
  for (const KeywordHits& kh : hits.keywords) {
    for (std::size_t h = 0; h < kh.Count(); ++h) {
      ConcordanceLine& line = lines.emplace_back();
      line.doc = doc;
      line.keyword = kh.keyword;
      line.position = kh.At(h, 0);
      const std::uint32_t first = kh.At(h, 0);
      const std::uint32_t last = kh.At(h, kh.Readers() - 1);
      if (!readable || last >= n) {
        line.readable = false;
        continue;
      }
      const std::uint32_t from = first >= width ? first - width : 0;
      const std::uint64_t to = std::min<std::uint64_t>(std::uint64_t{last} + width, n - 1);
      // Context before the first counted character starts at the page's
      // start, and after the last one runs to its end.
      const std::uint32_t leftBegin = from == 0 ? 0 : shown.begin[from];
      const std::uint32_t rightEnd = to == n - 1 ? static_cast<std::uint32_t>(shown.text.size()) : shown.end[to];
      line.left = shown.text.substr(leftBegin, shown.begin[first] - leftBegin);
      line.hit = shown.text.substr(shown.begin[first], shown.end[last] - shown.begin[first]);
      line.right = shown.text.substr(shown.end[last], rightEnd - shown.end[last]);
      for (std::uint32_t p = first; p-- > from;) line.leftKey += static_cast<char32_t>(chars[p].codePoint);
      for (std::uint64_t p = std::uint64_t{last} + 1; p <= to; ++p)
        line.rightKey += static_cast<char32_t>(chars[p].codePoint);
    }
  }
}

void SortLines(std::vector<ConcordanceLine>& lines, ConcordanceSort sort) {
  auto byPlace = [](const ConcordanceLine& a, const ConcordanceLine& b) {
    return a.doc != b.doc ? a.doc < b.doc : a.position != b.position ? a.position < b.position : a.keyword < b.keyword;
  };
  if (sort == ConcordanceSort::kPosition) {
    std::stable_sort(lines.begin(), lines.end(), byPlace);
    return;
  }
  const bool right = sort == ConcordanceSort::kRight;
  std::stable_sort(lines.begin(), lines.end(), [&](const ConcordanceLine& a, const ConcordanceLine& b) {
    const std::u32string& a1 = right ? a.rightKey : a.leftKey;
    const std::u32string& b1 = right ? b.rightKey : b.leftKey;
    if (int c = a1.compare(b1)) return c < 0;
    if (int c = a.hit.compare(b.hit)) return c < 0;
    const std::u32string& a2 = right ? a.leftKey : a.rightKey;
    const std::u32string& b2 = right ? b.leftKey : b.rightKey;
    if (int c = a2.compare(b2)) return c < 0;
    return byPlace(a, b);
  });
}

}  // namespace

std::vector<ConcordanceLine> BuildConcordance(const CIndex& index, const Query& query, bool variants,
                                              std::span<const std::uint32_t> docs,
                                              const ConcordanceOptions& options) {
  const std::vector<DocumentHits> hits = FindHitsInDocuments(index, query, variants, docs);
  constexpr std::size_t kParts = 2;
  std::vector<std::vector<ConcordanceLine>> parts(kParts);
  ForEachPart(docs.size(), kParts, [&](std::size_t begin, std::size_t end, std::size_t part) {
    for (std::size_t i = begin; i < end; ++i) AddLines(index, docs[i], hits[i], options.width, parts[part]);
  });
  std::vector<ConcordanceLine> lines = std::move(parts[0]);
  for (std::size_t p = 1; p < kParts; ++p)
    lines.insert(lines.end(), std::make_move_iterator(parts[p].begin()), std::make_move_iterator(parts[p].end()));
  SortLines(lines, options.sort);
  return lines;
}

}  // namespace nadr
