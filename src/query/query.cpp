/*
 * Turns typed text into a Query. ParseQuery() cuts it into words with their columns; a NEAR word
 * leaves a pending state in QueryParser, and other words are checked, cut at "-" and tokenized
 * into keywords. The first failure records its kind, column and message, empties both keyword
 * lists and ends the parse. CountKeywords(), SplitKeywords() and WrittenForm() work beside the
 * parser and know no operators.
 */
#include "query/query.h"

#include "text/codeconverter.h"

#include <algorithm>

namespace nadr {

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

// Looks at tokens, not at the typed text: punctuation without a slot was dropped by Tokenize() and
// does not count.
bool Keyword::HasPunctuation() const {
  for (const QueryToken& t : tokens)
    if (t.kind == QueryToken::kChar && IsPunctuation(t.codePoint)) return true;
  return false;
}

bool Query::HasPositionalOperators() const {
  for (const Keyword& k : keywords)
    if (!k.notInside.empty() || k.nearNext) return true;
  return false;
}

std::optional<MatchUnit> MatchUnitFromName(std::string_view name) {
  if (name == "page") return MatchUnit::kPage;
  if (name == "volume") return MatchUnit::kVolume;
  if (name == "book") return MatchUnit::kBook;
  return std::nullopt;
}

bool Keyword::Empty() const {
  for (const QueryToken& t : tokens)
    if (t.kind == QueryToken::kChar) return false;
  return true;
}

// Takes each keyword's text whole, "舍利-舍利弗" included, but shows neither NEAR nor the excluded
// keywords.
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
      // Both halves of a surrogate pair are above U+0100, so a character outside the BMP simply
      // continues its keyword.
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

// The views point into the caller's text, which must outlive them.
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
    // Has to pick the same characters that Tokenize() turns into kChar, or the code points would
    // land on the wrong characters.
    const bool isReader = r.codePoint != u'*' && !IsOneCharWildcard(r.codePoint) && SlotOfCodePoint(r.codePoint) >= 0;
    // Once the code points are used up, the rest is copied as typed: two of them replace 舍利 in
    // "舍利-舍利弗" and leave "-舍利弗" alone.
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
        // Drops any "?" gathered so far too, while a "?" after the last leading "*" is kept:
        // "?*?明" gives ? and 明.
        tokens.clear();
        continue;
      }
      // back() exists here, because tokens is cleared only while no character has been seen.
      // "明**月" gets one gap, and a trailing "*" is kept as a gap.
      if (tokens.back().kind != QueryToken::kGap) tokens.push_back({QueryToken::kGap, 0});
    } else if (IsOneCharWildcard(r.codePoint)) {
      tokens.push_back({QueryToken::kOneChar, 0});
    } else if (SlotOfCodePoint(r.codePoint) >= 0) {
      seenChar = true;
      tokens.push_back({QueryToken::kChar, r.codePoint});
    }
  }
  // A keyword of "?" alone ends up without tokens, which is what Empty() reports.
  if (!seenChar) tokens.clear();
  return tokens;
}

}  // namespace

namespace {

// The ASCII form of a full-width operator character (－ ／ ０-９ Ｎ...),
// the character itself otherwise.
char16_t AsciiForm(char16_t u) {
  // The full-width block mirrors ASCII at a fixed offset: "－" is U+FF0D, and 0xFF0D - 0xFEE0 =
  // 0x2D, "-".
  if (u >= 0xFF01 && u <= 0xFF5E) return static_cast<char16_t>(u - 0xFEE0);
  return u;
}

bool IsMinus(char16_t u) { return AsciiForm(u) == u'-'; }

// "NEAR" or "NEAR/n" in any case and either width. Sets `distance`; false
// when the word is no NEAR. A NEAR with a bad number is still a NEAR, with
// `bad` set.
bool ReadNear(std::u16string_view word, std::uint32_t& distance, bool& bad) {
  static constexpr char16_t kNear[] = u"near";
  if (word.size() < 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    char16_t c = AsciiForm(word[i]);
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kNear[i]) return false;
  }
  distance = kDefaultNear;
  bad = false;
  if (word.size() == 4) return true;
  // "NEARBY" is no operator; it goes on to be read as a keyword, where its ASCII letters are
  // refused.
  if (AsciiForm(word[4]) != u'/') return false;
  std::uint64_t n = 0;
  // "NEAR/" with nothing behind the slash never enters the loop, so it is marked bad beforehand.
  bad = word.size() == 5;
  for (std::size_t i = 5; i < word.size(); ++i) {
    const char16_t c = AsciiForm(word[i]);
    if (c < u'0' || c > u'9') {
      bad = true;
      break;
    }
    // The cap keeps a long run of digits from overflowing, yet lies far above kMaxNear, so such a
    // number is still refused.
    n = std::min<std::uint64_t>(n * 10 + (c - u'0'), 1u << 20);
  }
  if (n > kMaxNear) bad = true;
  distance = static_cast<std::uint32_t>(n);
  return true;
}

// The first unit below U+0100 that a keyword may not hold ("*" and "?"
// may), or npos.
std::size_t FirstRefusedUnit(std::u16string_view keyword) {
  for (std::size_t i = 0; i < keyword.size(); ++i)
    if (keyword[i] < 0x100 && keyword[i] != u'*' && keyword[i] != u'?') return i;
  return std::u16string_view::npos;
}

// Compares token by token in one unbroken run. "*" and "?" equal only themselves, so 明*月 is not
// contained in 明山月.
bool Contains(const std::vector<QueryToken>& outer, const std::vector<QueryToken>& inner) {
  auto same = [](const QueryToken& a, const QueryToken& b) { return a.kind == b.kind && a.codePoint == b.codePoint; };
  return std::search(outer.begin(), outer.end(), inner.begin(), inner.end(), same) != outer.end();
}

nadr::Keyword MakeKeyword(std::u16string_view text) {
  nadr::Keyword k;
  k.text = std::u16string(text);
  k.tokens = Tokenize(text);
  return k;
}

struct Word {
  std::u16string_view text;
  std::size_t column = 0;  // 1-based
};

std::vector<Word> SplitWords(std::u16string_view typed) {
  std::vector<Word> words;
  for (std::size_t i = 0; i < typed.size();) {
    while (i < typed.size() && IsKeywordSeparator(typed[i])) ++i;
    const std::size_t first = i;
    while (i < typed.size() && !IsKeywordSeparator(typed[i])) ++i;
    if (i > first) words.push_back({typed.substr(first, i - first), first + 1});
  }
  return words;
}

// Carries the state between words. Words go in typed order, the caller stops at the first false,
// and Finish() runs once after the last word.
class QueryParser {
 public:
  explicit QueryParser(Query& query) : m_q(query) {}

  // Returns false so that callers can fail in one statement. Emptying the lists keeps a half-read
  // query from being searched.
  bool Fail(QueryCheck check, std::size_t column, std::string message) {
    m_q.check = check;
    m_q.column = column;
    m_q.message = "column " + std::to_string(column) + ": " + std::move(message);
    m_q.keywords.clear();
    m_q.excluded.clear();
    return false;
  }

  // One word that is not an operator: "-B", "A" or "A-B-C".
  bool Keyword(const Word& w) {
    std::u16string_view text = w.text;
    // text[0] exists, as SplitWords() gives no empty word.
    if (IsMinus(text[0])) {
      if (m_pendingNear)
        return Fail(QueryCheck::kSyntax, w.column, "NEAR needs a keyword after it, not an excluded one");
      text.remove_prefix(1);
      if (text.empty() || IsMinus(text[0]))
        return Fail(QueryCheck::kSyntax, w.column, "\"-\" must be followed by the keyword to leave out");
      if (!Checked(text, w.column + 1)) return false;
      m_q.excluded.push_back(MakeKeyword(text));
      m_nearAllowed = false;  // "明 -月 NEAR 風" would join 明 and 風 across the exclusion
      return true;
    }
    std::vector<std::u16string_view> pieces;
    std::vector<std::size_t> columns;
    std::size_t first = 0;
    // Runs one step past the end so that the end closes the last piece like a "-" would. "舍利-舍利弗"
    // is cut at i = 2 and i = 6, giving pieces at offsets 0 and 3; "舍利-" fails at i = 3, where the
    // piece is empty.
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && !IsMinus(text[i])) continue;
      if (i == first)
        return Fail(QueryCheck::kSyntax, w.column + i,
                    "\"-\" inside a keyword must stand between a keyword and a longer one that contains it "
                    "(舍利-舍利弗)");
      pieces.push_back(text.substr(first, i - first));
      columns.push_back(w.column + first);
      first = i + 1;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (!Checked(pieces[i], columns[i])) return false;
    // Inside this class the method Keyword hides the type of that name, hence the qualifier.
    nadr::Keyword k = MakeKeyword(pieces[0]);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      std::vector<QueryToken> outer = Tokenize(pieces[i]);
      // Each later piece is compared with the first, not with the one before it. The test for no
      // tokens is needed because an empty run is found in any non-empty one.
      if (k.tokens.empty() || !Contains(outer, k.tokens))
        return Fail(QueryCheck::kSyntax, columns[i],
                    std::string("\"").append(Utf16ToUtf8(pieces[i])) + "\" does not contain \"" +
                        Utf16ToUtf8(pieces[0]) +
                        "\": after \"-\" comes a longer word that holds the keyword, whose occurrences are left out");
      k.notInside.push_back(std::move(outer));
    }
    k.text = std::u16string(text);
    if (m_pendingNear) {
      // Must come before the push_back below: back() is still the left side of the pair, which
      // Near() has made sure exists.
      m_q.keywords.back().nearNext = true;
      m_q.keywords.back().nearDistance = m_nearDistance;
      m_pendingNear = false;
    }
    m_q.keywords.push_back(std::move(k));
    m_nearAllowed = true;
    return true;
  }

  bool Near(const Word& w, std::uint32_t distance, bool bad) {
    if (bad)
      return Fail(QueryCheck::kSyntax, w.column,
                  "NEAR/n takes a number of characters from 0 to " + std::to_string(kMaxNear));
    // m_nearAllowed stays true after a NEAR, so the pending flag is what stops "明 NEAR NEAR 風".
    if (!m_nearAllowed || m_pendingNear || m_q.keywords.empty())
      return Fail(QueryCheck::kSyntax, w.column, "NEAR needs a keyword before it");
    // In "A NEAR B NEAR C" the second NEAR finds A already joined to B and is refused; in "A NEAR
    // B C NEAR D" it finds B, which has no nearNext, and passes.
    if (m_q.keywords.size() >= 2 && m_q.keywords[m_q.keywords.size() - 2].nearNext)
      return Fail(QueryCheck::kSyntax, w.column, "NEAR joins two keywords; a keyword can be in one NEAR only");
    m_pendingNear = true;
    m_nearDistance = distance;
    return true;
  }

  bool Finish(std::size_t endColumn) {
    if (m_pendingNear) return Fail(QueryCheck::kSyntax, endColumn, "NEAR needs a keyword after it");
    // Failures have returned earlier, so no keyword here means that every word was an exclusion.
    if (m_q.keywords.empty())
      return Fail(QueryCheck::kSyntax, 1, "every keyword is excluded with \"-\"; give one to find");
    return true;
  }

 private:
  bool Checked(std::u16string_view text, std::size_t column) {
    if (std::size_t bad = FirstRefusedUnit(text); bad != std::u16string_view::npos)
      return Fail(QueryCheck::kRefused, column + bad,
                  std::string("\"").append(Utf16ToUtf8(text)) + "\" holds \"" + Utf16ToUtf8(text.substr(bad, 1)) +
                      "\": a keyword holds CJK characters, kana, \"*\" (a gap of up to 300 characters) and \"?\" "
                      "(one character); letters, digits and other ASCII are refused");
    return true;
  }

  Query& m_q;
  bool m_pendingNear = false;
  // Set by a keyword to find, cleared by an excluded one; false at the start, so a leading NEAR is
  // refused.
  bool m_nearAllowed = false;
  // Meaningful only while m_pendingNear is set.
  std::uint32_t m_nearDistance = 0;
};

}  // namespace

Query ParseQuery(std::u16string_view typed, MatchMode mode, MatchUnit unit) {
  if (std::size_t nul = typed.find(u'\0'); nul != std::u16string_view::npos) typed = typed.substr(0, nul);
  Query query;
  query.mode = mode;
  query.unit = unit;
  const std::vector<Word> words = SplitWords(typed);
  if (words.empty()) {
    query.check = QueryCheck::kEmpty;
    return query;
  }
  // Set before parsing, since Fail() overwrites it.
  query.check = QueryCheck::kOk;
  QueryParser parser(query);
  for (const Word& w : words) {
    std::uint32_t distance = 0;
    bool bad = false;
    const bool ok = ReadNear(w.text, distance, bad) ? parser.Near(w, distance, bad) : parser.Keyword(w);
    if (!ok) return query;
  }
  // The result can be dropped: a failure is already written into query. The column is the one just
  // past the typed text.
  parser.Finish(typed.size() + 1);
  return query;
}

}  // namespace nadr
