/*
 * Counts a character over a whole index set by searching each member for it and summing the hits.
 */
#include "data/charcount.h"

#include <string>

#include "data/search.h"
#include "query/query.h"
#include "text/codeconverter.h"

namespace nadr {

std::uint64_t CountCharacter(const IndexSet& indexes, char32_t codePoint) {
  // A negative slot ends the count at zero before a query is built.
  if (SlotOfCodePoint(codePoint) < 0) return 0;
  std::u16string keyword;
  AppendUtf16(codePoint, keyword);
  const Query query = ParseQuery(keyword, MatchMode::kAll);
  if (query.check != QueryCheck::kOk) return 0;
  std::uint64_t count = 0;
  for (const IndexSet::Member& m : indexes.Members()) count += Search(*m.index, query, false).TotalHits();
  return count;
}

}  // namespace nadr
