// A query as the user typed it, parsed once: keywords made of tokens, the
// and/or mode and whether it can be searched at all. The search, the result
// page, the reader and nadr-cli all take this form; none of them reads the
// typed text again.
//
// Example: "**明、?月*  風" with "and" parses into two keywords:
//   明?月*  tokens 明 (char), ? (one character), 月 (char)      "*" runs kept as one gap
//   風      tokens 風
// The ideographic comma has no slot and is dropped, the leading stars too.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nadr {

// How the keywords of a query combine: pages holding all of them, or any.
enum class MatchMode { kAll, kAny };

// What part of the text is searched and marked. Each scope has an index of
// its own (index.h: IndexTypeOf).
enum class Scope { kWhole = 0, kMain = 1, kNotes = 2 };

// "whole", "main" and "notes", as nadr-cli names them.
std::optional<Scope> ScopeFromName(std::string_view name);

// U+0020 and U+3000 both separate keywords; a run of them counts as one.
inline bool IsKeywordSeparator(char16_t unit) { return unit == u' ' || unit == u'\u3000'; }

// "?" and its full-width form "？" stand for exactly one indexed character.
// They differ from characters that have no slot (punctuation, U+3000, and
// the like), which are dropped from a keyword: 一、二 searches 一二, while
// 一？二 searches 一, any one character, 二.
inline bool IsOneCharWildcard(std::uint32_t codePoint) { return codePoint == u'?' || codePoint == 0xFF1F; }
// "*" stands for a gap of 0 to kMaxGap indexed characters.
inline constexpr std::uint32_t kMaxGap = 300;

struct QueryToken {
  enum Kind : std::uint8_t { kChar, kOneChar, kGap };
  Kind kind = kChar;
  std::uint32_t codePoint = 0;  // kChar only
};

struct Keyword {
  // The keyword as typed (between two separators).
  std::u16string text;
  // Its tokens: characters that have a slot, "?"/"？", and "*". Leading "*"
  // and leading parts made only of "?" and "*" are dropped (they constrain
  // nothing), and a run of "*" is one gap.
  std::vector<QueryToken> tokens;

  bool HasGap() const;
  bool HasOneChar() const;
  // True when the keyword holds no character: it matches nothing.
  bool Empty() const;
};

enum class QueryCheck {
  kOk,
  kEmpty,    // no keyword: nothing typed, or only spaces
  kRefused,  // a unit below U+0100 other than the space, "*" and "?"
};

struct Query {
  QueryCheck check = QueryCheck::kEmpty;
  MatchMode mode = MatchMode::kAll;
  std::vector<Keyword> keywords;  // in typed order, duplicates kept

  bool ok() const { return check == QueryCheck::kOk; }
  // The keywords joined by U+3000, as a search shows them back.
  std::u16string Text() const;
};

// The number of keywords in `typed`, or 0 when it is empty or holds a unit
// below U+0100 other than the space, "*" and "?" (letters, digits, other
// ASCII, control characters): such a query is refused.
int CountKeywords(std::u16string_view typed);

// Parses a typed query (ends at its first U+0000).
Query ParseQuery(std::u16string_view typed, MatchMode mode = MatchMode::kAll);

// The keyword as written at a hit: each of its indexed characters (the
// readers, in order) replaced by the code point given for it, everything
// else as typed. Used to tell the variant forms that a search found apart.
std::u16string WrittenForm(const Keyword& keyword, std::span<const std::uint32_t> readerCodePoints);

// The keywords of `text` in order; separators at either end give none.
std::vector<std::u16string_view> SplitKeywords(std::u16string_view text);

}  // namespace nadr
