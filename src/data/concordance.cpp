#include "data/concordance.h"

#include <algorithm>

#include "data/search.h"
#include "data/searchedtext.h"
#include "page/displaytext.h"

namespace nadr {

namespace {

// Appends the lines of one document.
void AddLines(const CIndex& index, std::uint32_t doc, const DocumentHits& hits, std::uint32_t width,
              SearchedTextReader& reader, std::vector<ConcordanceLine>& lines) {
  const bool readable = reader.Read(index, doc);
  const std::vector<IndexedChar>& chars = reader.chars;
  const DisplayText shown = readable ? MakeDisplayText(reader.runs, chars) : DisplayText{};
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

// Lines are sorted through small records (a packed prefix of the sort key
// and the line's index) and moved once at the end: comparing and moving
// whole lines with their five strings costs several times more.
void SortLines(std::vector<ConcordanceLine>& lines, ConcordanceSort sort) {
  auto byPlace = [](const ConcordanceLine& a, const ConcordanceLine& b) {
    return a.doc != b.doc ? a.doc < b.doc : a.position != b.position ? a.position < b.position : a.keyword < b.keyword;
  };
  const bool right = sort == ConcordanceSort::kRight;
  auto full = [&](const ConcordanceLine& a, const ConcordanceLine& b) {
    if (sort == ConcordanceSort::kPosition) return byPlace(a, b);
    const std::u32string& a1 = right ? a.rightKey : a.leftKey;
    const std::u32string& b1 = right ? b.rightKey : b.leftKey;
    if (int c = a1.compare(b1)) return c < 0;
    if (int c = a.hit.compare(b.hit)) return c < 0;
    const std::u32string& a2 = right ? a.leftKey : a.rightKey;
    const std::u32string& b2 = right ? b.leftKey : b.rightKey;
    if (int c = a2.compare(b2)) return c < 0;
    return byPlace(a, b);
  };
  // Three code points of 21 bits each; a shorter key sorts first, as in
  // the full comparison (code points shifted up by one leave 0 for "none").
  auto prefix = [&](const ConcordanceLine& line) -> std::uint64_t {
    if (sort == ConcordanceSort::kPosition) return std::uint64_t{line.doc} << 32 | line.position;
    const std::u32string& key = right ? line.rightKey : line.leftKey;
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < 3; ++i)
      packed = packed << 21 | (i < key.size() ? (static_cast<std::uint64_t>(key[i]) + 1) & 0x1FFFFF : 0);
    return packed;
  };
  struct Entry {
    std::uint64_t prefix;
    std::uint32_t line;
  };
  std::vector<Entry> order(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) order[i] = {prefix(lines[i]), static_cast<std::uint32_t>(i)};
  std::sort(order.begin(), order.end(), [&](const Entry& a, const Entry& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const ConcordanceLine& la = lines[a.line];
    const ConcordanceLine& lb = lines[b.line];
    if (full(la, lb)) return true;
    if (full(lb, la)) return false;
    return a.line < b.line;  // equal lines keep their order
  });
  std::vector<ConcordanceLine> sorted;
  sorted.reserve(lines.size());
  for (const Entry& e : order) sorted.push_back(std::move(lines[e.line]));
  lines.swap(sorted);
}

}  // namespace

std::vector<ConcordanceLine> BuildConcordance(const CIndex& index, const Query& query, bool variants,
                                              std::span<const std::uint32_t> docs,
                                              const ConcordanceOptions& options) {
  const std::vector<DocumentHits> hits = FindHitsInDocuments(index, query, variants, docs);
  constexpr std::size_t kParts = 2;
  std::vector<std::vector<ConcordanceLine>> parts(kParts);
  ForEachPart(docs.size(), kParts, [&](std::size_t begin, std::size_t end, std::size_t part) {
    SearchedTextReader reader;
    for (std::size_t i = begin; i < end; ++i) AddLines(index, docs[i], hits[i], options.width, reader, parts[part]);
  });
  std::vector<ConcordanceLine> lines = std::move(parts[0]);
  for (std::size_t p = 1; p < kParts; ++p)
    lines.insert(lines.end(), std::make_move_iterator(parts[p].begin()), std::make_move_iterator(parts[p].end()));
  SortLines(lines, options.sort);
  return lines;
}

}  // namespace nadr
