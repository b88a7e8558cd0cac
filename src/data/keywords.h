// How query text is cut into keywords where both spaces separate them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nadr {

// U+0020 and U+3000 both separate keywords; a run of them counts as one.
inline bool IsKeywordSeparator(char16_t unit) { return unit == u' ' || unit == u'\u3000'; }

// The keywords of `query` in order; separators at either end give none.
inline std::vector<std::u16string_view> SplitKeywords(std::u16string_view query) {
  std::vector<std::u16string_view> keywords;
  std::size_t i = 0;
  while (i < query.size()) {
    while (i < query.size() && IsKeywordSeparator(query[i])) ++i;
    const std::size_t first = i;
    while (i < query.size() && !IsKeywordSeparator(query[i])) ++i;
    if (i > first) keywords.push_back(query.substr(first, i - first));
  }
  return keywords;
}

// The typed query with every U+3000 turned into U+0020, as the search
// command hands it to the index (which splits at U+0020 only).
inline std::u16string WithAsciiSpaces(std::u16string_view typed) {
  std::u16string query(typed);
  for (char16_t& unit : query)
    if (unit == u'\u3000') unit = u' ';
  return query;
}

}  // namespace nadr
