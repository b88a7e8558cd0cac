#include "data/charcount.h"

#include <string>

#include "data/search.h"
#include "query/query.h"
#include "text/codeconverter.h"

namespace nadr {

std::uint64_t CountCharacter(const CIndex& index, char32_t codePoint) {
  if (SlotOfCodePoint(codePoint) < 0) return 0;
  std::u16string keyword;
  AppendUtf16(codePoint, keyword);
  const Query query = ParseQuery(keyword, MatchMode::kAll);
  if (query.check != QueryCheck::kOk) return 0;
  return Search(index, query, false).TotalHits();
}

}  // namespace nadr
