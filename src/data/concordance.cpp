#include "data/concordance.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <thread>

#include "data/search.h"
#include "data/searchedtext.h"
#include "page/displaytext.h"

namespace nadr {

namespace {

// One line while the lines are built and sorted: its texts stand in the
// arenas of the thread that cut it. A quarter of a million lines of five
// strings each cost more in the allocator than in reading their pages.
struct Cut {
  std::uint32_t doc = 0;
  std::uint32_t position = 0;
  std::size_t keyword = 0;
  bool readable = true;
  std::size_t text = 0;  // left, hit and right follow one another in Cuts::text
  std::uint32_t leftLength = 0, hitLength = 0, rightLength = 0;
  std::size_t key = 0;  // the left key (nearest character first), then the right one, in Cuts::keys
  std::uint32_t leftKeyLength = 0, rightKeyLength = 0;
};

struct Cuts {
  std::vector<Cut> cuts;
  // Shared from the start: the lines keep it when the cuts are gone.
  std::shared_ptr<std::u32string> text = std::make_shared<std::u32string>();
  std::u32string keys;

  std::u32string_view Hit(const Cut& c) const {
    return std::u32string_view(*text).substr(c.text + c.leftLength, c.hitLength);
  }
  std::u32string_view LeftKey(const Cut& c) const { return {keys.data() + c.key, c.leftKeyLength}; }
  std::u32string_view RightKey(const Cut& c) const { return {keys.data() + c.key + c.leftKeyLength, c.rightKeyLength}; }
};

// How many indexed characters of a document the lines of its hits need:
// the context after the last hit, and one more to tell whether the
// context reaches the cell's end.
std::uint32_t CharactersNeeded(const DocumentHits& hits, std::uint32_t width) {
  std::uint64_t needed = 0;
  for (const KeywordHits& kh : hits.keywords)
    for (std::size_t h = 0; h < kh.Count(); ++h)
      needed = std::max<std::uint64_t>(needed, std::uint64_t{kh.At(h, kh.Readers() - 1)} + width + 2);
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(needed, UINT32_MAX));
}

// Appends the lines of one document: of its hits in the forms not left out.
void CutLines(const CIndex& index, const Query& query, std::uint32_t doc, const DocumentHits& found,
              const ConcordanceOptions& options, SearchedTextReader& reader, Cuts& out) {
  const std::uint32_t width = options.width;
  const bool readable = reader.Read(index, doc, CharactersNeeded(found, width));
  DocumentHits kept;
  if (!options.excluded.empty()) kept = FilterDocumentHits(query, found, reader.chars, options.excluded);
  const DocumentHits& hits = options.excluded.empty() ? found : kept;
  const std::vector<FilterItem>& runs = reader.runs;
  const std::vector<IndexedChar>& chars = reader.chars;
  const std::size_t n = chars.size();  // all of the cell's, or more than the lines need
  std::u32string& text = *out.text;
  for (const KeywordHits& kh : hits.keywords) {
    for (std::size_t h = 0; h < kh.Count(); ++h) {
      Cut& cut = out.cuts.emplace_back();
      cut.doc = doc;
      cut.keyword = kh.keyword;
      cut.position = kh.At(h, 0);
      cut.text = text.size();
      cut.key = out.keys.size();
      const std::uint32_t first = kh.At(h, 0);
      const std::uint32_t last = kh.At(h, kh.Readers() - 1);
      if (!readable || last >= n) {
        cut.readable = false;
        continue;
      }
      const std::uint32_t from = first >= width ? first - width : 0;
      const std::uint64_t to = std::min<std::uint64_t>(std::uint64_t{last} + width, n - 1);
      // Context before the first counted character starts at the cell's
      // start, and after the last one runs to its end.
      const TextPlace leftBegin = from == 0 ? TextPlace::CellStart() : TextPlace::Before(chars[from]);
      const TextPlace rightEnd = to == n - 1 ? TextPlace::CellEnd(runs) : TextPlace::After(chars[to]);
      std::size_t mark = text.size();
      AppendShownText(runs, leftBegin, TextPlace::Before(chars[first]), text);
      cut.leftLength = static_cast<std::uint32_t>(text.size() - mark);
      mark = text.size();
      AppendShownText(runs, TextPlace::Before(chars[first]), TextPlace::After(chars[last]), text);
      cut.hitLength = static_cast<std::uint32_t>(text.size() - mark);
      mark = text.size();
      AppendShownText(runs, TextPlace::After(chars[last]), rightEnd, text);
      cut.rightLength = static_cast<std::uint32_t>(text.size() - mark);
      for (std::uint32_t p = first; p-- > from;) out.keys += static_cast<char32_t>(chars[p].codePoint);
      for (std::uint64_t p = std::uint64_t{last} + 1; p <= to; ++p)
        out.keys += static_cast<char32_t>(chars[p].codePoint);
      cut.leftKeyLength = first - from;
      cut.rightKeyLength = static_cast<std::uint32_t>(to - last);
    }
  }
}

struct CutRef {
  std::uint64_t prefix;   // the first three code points of the sort key, packed
  std::uint64_t prefix2;  // the next three
  std::uint32_t part;
  std::uint32_t cut;
};

// Orders the lines through small records (a packed prefix of the sort key
// and where the line stands); the full key is compared only on a tie.
std::vector<CutRef> SortCuts(const std::vector<Cuts>& parts, ConcordanceSort sort) {
  const bool right = sort == ConcordanceSort::kRight;
  auto byPlace = [](const Cut& a, const Cut& b) {
    return a.doc != b.doc ? a.doc < b.doc : a.position != b.position ? a.position < b.position : a.keyword < b.keyword;
  };
  auto less = [&](const Cuts& pa, const Cut& a, const Cuts& pb, const Cut& b) {
    if (sort == ConcordanceSort::kPosition) return byPlace(a, b);
    if (int c = (right ? pa.RightKey(a) : pa.LeftKey(a)).compare(right ? pb.RightKey(b) : pb.LeftKey(b))) return c < 0;
    if (int c = pa.Hit(a).compare(pb.Hit(b))) return c < 0;
    if (int c = (right ? pa.LeftKey(a) : pa.RightKey(a)).compare(right ? pb.LeftKey(b) : pb.RightKey(b))) return c < 0;
    return byPlace(a, b);
  };
  // Code points 3 * `third` to 3 * `third` + 2 of the key, 21 bits each; a
  // shorter key sorts first, as in the full comparison (code points shifted
  // up by one leave 0 for "none"). Common keywords share their first
  // characters of context often: six of them settle most comparisons.
  auto prefix = [&](const Cuts& p, const Cut& c, std::size_t third) -> std::uint64_t {
    if (sort == ConcordanceSort::kPosition) return third == 0 ? std::uint64_t{c.doc} << 32 | c.position : 0;
    const std::u32string_view key = right ? p.RightKey(c) : p.LeftKey(c);
    std::uint64_t packed = 0;
    for (std::size_t i = 3 * third; i < 3 * third + 3; ++i)
      packed = packed << 21 | (i < key.size() ? (static_cast<std::uint64_t>(key[i]) + 1) & 0x1FFFFF : 0);
    return packed;
  };
  std::vector<CutRef> order;
  std::size_t lines = 0;
  for (const Cuts& p : parts) lines += p.cuts.size();
  order.reserve(lines);
  for (std::size_t p = 0; p < parts.size(); ++p)
    for (std::size_t i = 0; i < parts[p].cuts.size(); ++i) {
      const Cut& c = parts[p].cuts[i];
      order.push_back({prefix(parts[p], c, 0), prefix(parts[p], c, 1), static_cast<std::uint32_t>(p),
                       static_cast<std::uint32_t>(i)});
    }
  std::sort(order.begin(), order.end(), [&](const CutRef& a, const CutRef& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (a.prefix2 != b.prefix2) return a.prefix2 < b.prefix2;
    const Cuts& pa = parts[a.part];
    const Cuts& pb = parts[b.part];
    const Cut& ca = pa.cuts[a.cut];
    const Cut& cb = pb.cuts[b.cut];
    if (less(pa, ca, pb, cb)) return true;
    if (less(pb, cb, pa, ca)) return false;
    return a.part != b.part ? a.part < b.part : a.cut < b.cut;  // equal lines keep their order
  });
  return order;
}

std::size_t LineCount(const std::vector<Cuts>& parts) {
  std::size_t count = 0;
  for (const Cuts& p : parts) count += p.cuts.size();
  return count;
}

// Where each cut stands when sorted by `sort`: [part][cut].
std::vector<std::vector<std::uint32_t>> RankCuts(const std::vector<Cuts>& parts, ConcordanceSort sort) {
  std::vector<std::vector<std::uint32_t>> rank(parts.size());
  for (std::size_t p = 0; p < parts.size(); ++p) rank[p].resize(parts[p].cuts.size());
  const std::vector<CutRef> order = SortCuts(parts, sort);
  for (std::size_t k = 0; k < order.size(); ++k) rank[order[k].part][order[k].cut] = static_cast<std::uint32_t>(k);
  return rank;
}

}  // namespace

std::vector<ConcordanceLine> BuildConcordance(const CIndex& index, const Query& query, bool variants,
                                              std::span<const std::uint32_t> docs, const ConcordanceOptions& options,
                                              ConcordanceOrders* orders) {
  std::vector<DocumentHits> hits = FindHitsInDocuments(index, query, variants, docs);
  constexpr std::size_t kParts = 2;
  std::vector<Cuts> parts(kParts);
  ForEachPart(docs.size(), kParts, [&](std::size_t begin, std::size_t end, std::size_t part) {
    // Growing the arenas line by line would copy them over and over.
    std::size_t lines = 0;
    for (std::size_t i = begin; i < end; ++i)
      for (const KeywordHits& kh : hits[i].keywords) lines += kh.Count();
    parts[part].cuts.reserve(lines);
    parts[part].keys.reserve(lines * 2 * options.width);
    parts[part].text->reserve(lines * (2 * std::size_t{options.width} + 8));
    SearchedTextReader reader;
    for (std::size_t i = begin; i < end; ++i) {
      CutLines(index, query, docs[i], hits[i], options, reader, parts[part]);
      hits[i] = {};  // a common character's hits weigh as much as its lines' texts
    }
  });
  hits = {};
  // Each line is written where the sort puts it, part by part; the lines
  // keep their part's text, and its keys are let go once sorted.
  const std::vector<std::vector<std::uint32_t>> rank = RankCuts(parts, options.sort);
  // The other sorts' places, each on a thread of its own while the lines
  // are written: the arenas then stay until both are done.
  std::array<std::vector<std::vector<std::uint32_t>>, 3> otherRank;
  std::vector<std::thread> sorting;
  if (orders)
    for (std::size_t s = 0; s < otherRank.size(); ++s)
      if (static_cast<ConcordanceSort>(s) != options.sort)
        sorting.emplace_back(
            [&parts, &otherRank, s] { otherRank[s] = RankCuts(parts, static_cast<ConcordanceSort>(s)); });
  if (sorting.empty())
    for (Cuts& p : parts) p.keys = {};  // the sort's alone
  std::vector<ConcordanceLine> lines(LineCount(parts));
  for (std::size_t p = 0; p < kParts; ++p) {
    const std::shared_ptr<const std::u32string> texts = parts[p].text;
    for (std::size_t i = 0; i < parts[p].cuts.size(); ++i) {
      const Cut& c = parts[p].cuts[i];
      ConcordanceLine& line = lines[rank[p][i]];
      line.doc = c.doc;
      line.position = c.position;
      line.keyword = c.keyword;
      line.texts = texts;
      line.offset = c.text;
      line.leftLength = c.leftLength;
      line.hitLength = c.hitLength;
      line.rightLength = c.rightLength;
      line.readable = c.readable;
    }
    if (sorting.empty()) parts[p] = {};
  }
  for (std::thread& t : sorting) t.join();
  if (orders) {
    for (std::size_t s = 0; s < orders->rank.size(); ++s) {
      const std::vector<std::vector<std::uint32_t>>& of =
          static_cast<ConcordanceSort>(s) == options.sort ? rank : otherRank[s];
      std::vector<std::uint32_t>& out = orders->rank[s];
      out.assign(lines.size(), 0);
      for (std::size_t p = 0; p < kParts; ++p)
        for (std::size_t i = 0; i < of[p].size(); ++i) out[rank[p][i]] = of[p][i];
    }
  }
  return lines;
}

}  // namespace nadr
