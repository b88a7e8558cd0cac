#include "data/librarysearch.h"

#include <algorithm>

#include "data/libraryworkers.h"
#include "data/search.h"
#include "text/codeconverter.h"

namespace nadr {

namespace {

ResultRowRefs SearchMember(const OpenedMember& member, const Query& query, bool variants,
                           const LibraryContentsEntry* range) {
  std::vector<std::uint32_t> units;
  if (query.unit != MatchUnit::kPage)
    units =
        UnitOfDocuments(*member.Contents().m_pRootNode, query.unit == MatchUnit::kBook, member.index->GetDocCount());
  const SearchResult found = Search(*member.index, query, variants, units);
  // A member without a hit needs no labels: its contents stay unread.
  if (found.docs.empty()) return {};
  if (!range || range->slot == 0)
    return BuildResultRowRefsWhole(*member.Contents().m_pRootNode, found.docs, found.hits);
  // A record the tree could not hold covers nothing.
  if (!range->node) return {};
  return BuildResultRowRefs(*range->node, found.docs, found.hits);
}

// The members' rows, each by page, merged by page with members in order
// on equal pages: a counting pass over the page numbers, which are small.
LibraryRowRefs MergeByPage(std::vector<ResultRowRefs>& parts, const std::vector<std::size_t>& members) {
  LibraryRowRefs merged;
  if (parts.size() == 1) {
    merged.total = parts[0].total;
    merged.rows.reserve(parts[0].rows.size());
    for (const ResultRowRef& row : parts[0].rows) merged.rows.push_back({members[0], row});
    return merged;
  }
  std::size_t count = 0;
  std::uint32_t maxPage = 0;
  for (const ResultRowRefs& part : parts) {
    count += part.rows.size();
    merged.total += part.total;
    for (const ResultRowRef& row : part.rows) maxPage = std::max(maxPage, row.page);
  }
  merged.rows.resize(count);
  std::vector<std::size_t> start(std::size_t{maxPage} + 2, 0);
  for (const ResultRowRefs& part : parts)
    for (const ResultRowRef& row : part.rows) ++start[std::size_t{row.page} + 1];
  for (std::size_t p = 1; p < start.size(); ++p) start[p] += start[p - 1];
  for (std::size_t i = 0; i < parts.size(); ++i)
    for (const ResultRowRef& row : parts[i].rows) merged.rows[start[row.page]++] = {members[i], row};
  return merged;
}

// What the concordance sorts by: the indexed characters of a context
// (punctuation, breaks and note brackets stand in it uncounted).
std::u32string Key(std::u32string_view text, bool backwards) {
  std::u32string key;
  for (char32_t c : text)
    if (SlotOfCodePoint(static_cast<std::uint32_t>(c)) >= 0 && !IsPunctuation(static_cast<std::uint32_t>(c))) key += c;
  if (backwards) std::reverse(key.begin(), key.end());
  return key;
}

// What the merge sorts a line by: the keys of its two contexts.
struct SideKeys {
  std::u32string left, right;  // the left one nearest character first
};

// Sorts `sequence` (indexes into `lines`, each member's lines in the
// member's own order for `sort`, members in library order) as one data
// set's lines stand in `sort`. Stable: lines that tie on every key keep
// member, then member order. By place the sequence is that order already.
void MergeMembers(const std::vector<LibraryConcordanceLine>& lines, const std::vector<SideKeys>& keys,
                  ConcordanceSort sort, std::vector<std::size_t>& sequence) {
  if (sort == ConcordanceSort::kPosition) return;
  const bool right = sort == ConcordanceSort::kRight;
  auto first = [&](std::size_t i) -> const std::u32string& { return right ? keys[i].right : keys[i].left; };
  auto second = [&](std::size_t i) -> const std::u32string& { return right ? keys[i].left : keys[i].right; };
  std::stable_sort(sequence.begin(), sequence.end(), [&](std::size_t a, std::size_t b) {
    if (int c = first(a).compare(first(b))) return c < 0;
    if (int c = lines[a].line.Hit().compare(lines[b].line.Hit())) return c < 0;
    return second(a).compare(second(b)) < 0;
  });
}

}  // namespace

LibraryRowRefs SearchLibrary(const CLibraryIndex& library, const Query& query, bool variants,
                             const LibraryContentsEntry* range) {
  std::vector<std::size_t> members;
  if (range)
    members.push_back(range->member);
  else
    for (std::size_t i = 0; i < library.size(); ++i) members.push_back(i);
  std::vector<ResultRowRefs> parts(members.size());
  RunOnCores(members.size(),
             [&](std::size_t i) { parts[i] = SearchMember(library.Member(members[i]), query, variants, range); });
  return MergeByPage(parts, members);
}

std::vector<LibraryConcordanceLine> BuildLibraryConcordance(const CLibraryIndex& library, const Query& query,
                                                            bool variants, const LibraryRowRefs& rows,
                                                            const ConcordanceOptions& options,
                                                            ConcordanceOrders* orders) {
  std::vector<std::vector<std::uint32_t>> docs(library.size());
  for (const LibraryRowRef& r : rows.rows) docs[r.member].push_back(r.row.doc);
  std::vector<std::vector<ConcordanceLine>> parts(library.size());
  // The members' own places, from which each sort's merge starts.
  std::vector<ConcordanceOrders> partOrders(orders ? library.size() : 0);
  RunOnCores(library.size(), [&](std::size_t m) {
    if (docs[m].empty()) return;
    std::sort(docs[m].begin(), docs[m].end());
    parts[m] = BuildConcordance(*library.Member(m).index, query, variants, docs[m], options,
                                orders ? &partOrders[m] : nullptr);
  });
  std::vector<LibraryConcordanceLine> lines;
  std::vector<std::size_t> firstOf(parts.size() + 1, 0);  // each member's first line in `lines`
  for (std::size_t m = 0; m < parts.size(); ++m) firstOf[m + 1] = firstOf[m] + parts[m].size();
  lines.reserve(firstOf.back());
  for (std::size_t m = 0; m < parts.size(); ++m) {
    for (ConcordanceLine& line : parts[m]) lines.push_back({m, std::move(line)});
    parts[m] = {};  // what is left of them: a quarter of a million lines take 30 MB
  }
  if (!orders && options.sort == ConcordanceSort::kPosition) return lines;  // members in order: the library's order
  // One member alone keeps its own sort and places exactly.
  if (library.size() == 1) {
    if (orders && !partOrders.empty()) *orders = std::move(partOrders.front());
    return lines;
  }
  std::vector<SideKeys> keys;
  if (orders || options.sort != ConcordanceSort::kPosition) {
    keys.resize(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
      keys[i] = {Key(lines[i].line.Left(), true), Key(lines[i].line.Right(), false)};
  }
  // The lines (indexes into `lines`) as a build in `sort` gives them: each
  // member's lines in that sort, merged.
  auto merged = [&](ConcordanceSort sort) {
    std::vector<std::size_t> sequence(lines.size());
    for (std::size_t m = 0; m < parts.size(); ++m)
      for (std::size_t j = firstOf[m]; j < firstOf[m + 1]; ++j) {
        const std::size_t place =
            sort == options.sort ? j - firstOf[m] : partOrders[m].rank[static_cast<std::size_t>(sort)][j - firstOf[m]];
        sequence[firstOf[m] + place] = j;
      }
    MergeMembers(lines, keys, sort, sequence);
    return sequence;
  };
  const std::vector<std::size_t> order = merged(options.sort);
  if (orders) {
    std::vector<std::uint32_t> builtAt(lines.size());  // where each of `lines` stands in the lines returned
    for (std::size_t k = 0; k < order.size(); ++k) builtAt[order[k]] = static_cast<std::uint32_t>(k);
    for (std::size_t s = 0; s < orders->rank.size(); ++s) {
      std::vector<std::uint32_t>& rank = orders->rank[s];
      rank.assign(lines.size(), 0);
      const std::vector<std::size_t> sequence =
          static_cast<ConcordanceSort>(s) == options.sort ? order : merged(static_cast<ConcordanceSort>(s));
      for (std::size_t k = 0; k < sequence.size(); ++k) rank[builtAt[sequence[k]]] = static_cast<std::uint32_t>(k);
    }
  }
  std::vector<LibraryConcordanceLine> sorted;
  sorted.reserve(lines.size());
  for (std::size_t i : order) sorted.push_back(std::move(lines[i]));
  return sorted;
}

}  // namespace nadr
