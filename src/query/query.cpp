#include "query/query.h"

#include "data/codeconverter.h"

namespace nadr {

std::optional<Scope> ScopeFromName(std::string_view name) {
  if (name == "whole") return Scope::kWhole;
  if (name == "main") return Scope::kMain;
  if (name == "notes") return Scope::kNotes;
  return std::nullopt;
}

bool Keyword::HasGap() const {
  for (const QueryToken& t : tokens)
    if (t.kind == QueryToken::kGap) return true;
  return false;
}

bool Keyword::HasOneChar() const {
  for (const QueryToken& t : tokens)
    if (t.kind == QueryToken::kOneChar) return true;
  return false;
}

bool Keyword::Empty() const {
  for (const QueryToken& t : tokens)
    if (t.kind == QueryToken::kChar) return false;
  return true;
}

std::u16string Query::Text() const {
  std::u16string text;
  for (const Keyword& k : keywords) {
    if (!text.empty()) text += u'\u3000';
    text += k.text;
  }
  return text;
}

int CountKeywords(std::u16string_view typed) {
  int count = 0;
  bool inKeyword = false;
  for (char16_t u : typed) {
    if (IsKeywordSeparator(u)) {
      inKeyword = false;
    } else if (u >= 0x100 || u == u'*' || u == u'?') {
      if (!inKeyword) ++count;
      inKeyword = true;
    } else {
      return 0;
    }
  }
  return count;
}

std::vector<std::u16string_view> SplitKeywords(std::u16string_view text) {
  std::vector<std::u16string_view> keywords;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsKeywordSeparator(text[i])) ++i;
    const std::size_t first = i;
    while (i < text.size() && !IsKeywordSeparator(text[i])) ++i;
    if (i > first) keywords.push_back(text.substr(first, i - first));
  }
  return keywords;
}

std::u16string WrittenForm(const Keyword& keyword, std::span<const std::uint32_t> readerCodePoints) {
  std::u16string form;
  std::size_t reader = 0;
  for (std::size_t at = 0; at < keyword.text.size();) {
    const CodePointRead r = NextCodePoint(keyword.text, at);
    const bool isReader = r.codePoint != u'*' && !IsOneCharWildcard(r.codePoint) && SlotOfCodePoint(r.codePoint) >= 0;
    if (isReader && reader < readerCodePoints.size())
      AppendUtf16(readerCodePoints[reader++], form);
    else
      form.append(keyword.text, at, static_cast<std::size_t>(r.units));
    at += static_cast<std::size_t>(r.units);
  }
  return form;
}

namespace {

std::vector<QueryToken> Tokenize(std::u16string_view keyword) {
  std::vector<QueryToken> tokens;
  bool seenChar = false;
  for (std::size_t at = 0; at < keyword.size();) {
    const CodePointRead r = NextCodePoint(keyword, at);
    at += static_cast<std::size_t>(r.units);
    if (r.codePoint == u'*') {
      // Until the first character, "*" and "?" constrain nothing; the
      // marker of a result page ignores them the same way.
      if (!seenChar) {
        tokens.clear();
        continue;
      }
      if (tokens.back().kind != QueryToken::kGap) tokens.push_back({QueryToken::kGap, 0});
    } else if (IsOneCharWildcard(r.codePoint)) {
      tokens.push_back({QueryToken::kOneChar, 0});
    } else if (SlotOfCodePoint(r.codePoint) >= 0) {
      seenChar = true;
      tokens.push_back({QueryToken::kChar, r.codePoint});
    }
  }
  if (!seenChar) tokens.clear();
  return tokens;
}

}  // namespace

Query ParseQuery(std::u16string_view typed, MatchMode mode) {
  if (std::size_t nul = typed.find(u'\0'); nul != std::u16string_view::npos) typed = typed.substr(0, nul);
  Query query;
  query.mode = mode;
  if (SplitKeywords(typed).empty()) {
    query.check = QueryCheck::kEmpty;
    return query;
  }
  if (CountKeywords(typed) == 0) {
    query.check = QueryCheck::kRefused;
    return query;
  }
  query.check = QueryCheck::kOk;
  for (std::u16string_view text : SplitKeywords(typed))
    query.keywords.push_back(Keyword{std::u16string(text), Tokenize(text)});
  return query;
}

}  // namespace nadr
