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

#include "query/scope.h"

namespace nadr {

// How the keywords of a query combine: pages holding all of them, or any.
enum class MatchMode { kAll, kAny };

// Where "all keywords" must meet: on one page, in one volume or in one
// book. With kVolume, the pages found are those holding a keyword in a
// volume that holds every keyword. "Any" ignores the unit.
enum class MatchUnit { kPage, kVolume, kBook };

// "page", "volume" and "book", as nadr-cli names them.
std::optional<MatchUnit> MatchUnitFromName(std::string_view name);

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

  // "A-B-C": hits of this keyword that lie inside an occurrence of B or C
  // are dropped (each of them contains this keyword).
  std::vector<std::vector<QueryToken>> notInside;
  // "A NEAR/n B" (nearNext on A): this keyword and the next one count only
  // where an occurrence of each stands with at most nearDistance characters
  // between them (punctuation not counted, either order).
  bool nearNext = false;
  std::uint32_t nearDistance = 0;

  bool HasGap() const;
  bool HasOneChar() const;
  // True when a character of the keyword is punctuation: then it matches
  // punctuation where it stands instead of reading through it.
  bool HasPunctuation() const;
  // True when the keyword holds no character: it matches nothing.
  bool Empty() const;
};

enum class QueryCheck {
  kOk,
  kEmpty,    // no keyword: nothing typed, or only spaces
  kRefused,  // a unit below U+0100 other than the space, "*" and "?"
  kSyntax,   // an operator without its keywords, an exclusion that cannot apply
};

struct Query {
  QueryCheck check = QueryCheck::kEmpty;
  MatchMode mode = MatchMode::kAll;
  MatchUnit unit = MatchUnit::kPage;
  std::vector<Keyword> keywords;  // in typed order, duplicates kept
  // "-B": pages holding B are left out of the result, whatever the mode
  // and unit. Never marked.
  std::vector<Keyword> excluded;
  // Why the query cannot be searched (kRefused, kSyntax), naming the
  // keyword and its column (1-based, in UTF-16 units of the typed text).
  std::string message;
  std::size_t column = 0;

  bool ok() const { return check == QueryCheck::kOk; }
  // True when a keyword carries "A-B" or NEAR: hits must be filtered by
  // position, not only counted.
  bool HasPositionalOperators() const;
  // The keywords joined by U+3000, as a search shows them back.
  std::u16string Text() const;
};

// The number of keywords in `typed`, or 0 when it is empty or holds a unit
// below U+0100 other than the space, "*" and "?" (letters, digits, other
// ASCII, control characters): such a query is refused.
int CountKeywords(std::u16string_view typed);

// Parses a typed query (ends at its first U+0000). The syntax, with
// ASCII or full-width forms of "-", "/", digits and NEAR:
//   明月 風        keywords, combined by `mode` within `unit`
//   明月 -故鄉     pages holding 故鄉 are left out of what the rest finds
//   舍利-舍利弗    hits of 舍利 that are not part of 舍利弗 (B must contain A)
//   明月 NEAR/5 風 an occurrence of each within 5 characters (NEAR alone: 10)
// A NEAR pair is one term of the and/or; "-B" applies after and/or and
// unit. What cannot be understood is kSyntax with a message saying where.
Query ParseQuery(std::u16string_view typed, MatchMode mode = MatchMode::kAll, MatchUnit unit = MatchUnit::kPage);

// The default distance of "NEAR" without "/n", and the largest n.
inline constexpr std::uint32_t kDefaultNear = 10;
inline constexpr std::uint32_t kMaxNear = kMaxGap;

// The keyword as written at a hit: each of its indexed characters (the
// readers, in order) replaced by the code point given for it, everything
// else as typed. Used to tell the variant forms that a search found apart.
std::u16string WrittenForm(const Keyword& keyword, std::span<const std::uint32_t> readerCodePoints);

// The keywords of `text` in order; separators at either end give none.
std::vector<std::u16string_view> SplitKeywords(std::u16string_view text);

}  // namespace nadr
