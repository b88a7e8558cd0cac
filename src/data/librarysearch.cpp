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
                                                            const ConcordanceOptions& options) {
  std::vector<std::vector<std::uint32_t>> docs(library.size());
  for (const LibraryRowRef& r : rows.rows) docs[r.member].push_back(r.row.doc);
  std::vector<std::vector<ConcordanceLine>> parts(library.size());
  RunOnCores(library.size(), [&](std::size_t m) {
    if (docs[m].empty()) return;
    std::sort(docs[m].begin(), docs[m].end());
    parts[m] = BuildConcordance(*library.Member(m).index, query, variants, docs[m], options);
  });
  std::vector<LibraryConcordanceLine> lines;
  std::size_t count = 0;
  for (const std::vector<ConcordanceLine>& part : parts) count += part.size();
  lines.reserve(count);
  for (std::size_t m = 0; m < parts.size(); ++m) {
    for (ConcordanceLine& line : parts[m]) lines.push_back({m, std::move(line)});
    parts[m] = {};  // what is left of them: a quarter of a million lines take 30 MB
  }
  // By place, the members in order already are the library's order; so is
  // one member alone, which keeps its own sort exactly.
  if (options.sort == ConcordanceSort::kPosition || library.size() == 1) return lines;

  struct Keys {
    std::u32string first, second;
  };
  const bool right = options.sort == ConcordanceSort::kRight;
  std::vector<Keys> keys(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ConcordanceLine& l = lines[i].line;
    keys[i] =
        right ? Keys{Key(l.Right(), false), Key(l.Left(), true)} : Keys{Key(l.Left(), true), Key(l.Right(), false)};
  }
  std::vector<std::size_t> order(lines.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable: lines that tie on every key keep member, then member order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (int c = keys[a].first.compare(keys[b].first)) return c < 0;
    if (int c = lines[a].line.Hit().compare(lines[b].line.Hit())) return c < 0;
    return keys[a].second.compare(keys[b].second) < 0;
  });
  std::vector<LibraryConcordanceLine> sorted;
  sorted.reserve(lines.size());
  for (std::size_t i : order) sorted.push_back(std::move(lines[i]));
  return sorted;
}

}  // namespace nadr
