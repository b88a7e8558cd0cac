// A brute-force keyword matcher for the search tests, written from the
// search rules and not from the engine: it looks at every position of a
// document's text instead of walking posting lists.
//
// Rules it follows:
// - a keyword is cut at "*" into parts; leading stars and characters that
//   are not indexed are ignored; "?" and "？" stand for exactly one position;
// - parts before the first indexed character, and after the last, constrain
//   nothing; a part made only of "?" between two others lengthens the
//   distance between its neighbours by its "?"s;
// - between two neighbouring parts, 0 to 300 positions lie beyond what the
//   "?"s between them take;
// - a keyword character matches the same character, or with variants on any
//   member of the first variant group that lists it.
// Hits: every place where the first part stands and from which every later
// part follows within its gap counts once.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nadr::test {

// What the index of one scope holds of a document: indexed characters by
// their position (positions are shared by the three scopes).
using OracleText = std::map<std::uint32_t, std::uint32_t>;

struct OracleKeyword {
  struct Char {
    std::uint32_t codePoint;
    std::uint32_t offset;  // from the first indexed character of its part
  };
  struct Part {
    std::vector<Char> chars;
    std::uint32_t questionsBefore = 0;  // "?" places between the previous part's last char and this part's first
  };
  std::vector<Part> parts;  // only parts that hold an indexed character
};

OracleKeyword ParseOracleKeyword(const std::u16string& keyword);

// The punctuation that the generated pages and the tests put in a text with
// a position of its own (full-width, small and vertical forms).
bool IsOraclePunctuation(std::uint32_t c);

class SearchOracle {
 public:
  // groups: the variant table, one vector of code points per group.
  explicit SearchOracle(std::vector<std::vector<std::uint32_t>> groups) : m_groups(std::move(groups)) {}

  // Hits of `keyword` in `text` (0: not found).
  std::uint32_t Count(const OracleKeyword& keyword, const OracleText& text, bool variants) const;
  // Where those hits start (the first character of their first part).
  std::vector<std::uint32_t> HitStarts(const OracleKeyword& keyword, const OracleText& text, bool variants) const;

  // The hits of `keyword` in one page with the reading rules of phrases: a
  // phrase reads through punctuation (unless it holds some), in the main
  // text through the annotations, and in the whole text it is read as
  // written and with the annotations left out, a hit found both ways
  // counted once. `whole` and `main` are the page's whole and main text,
  // `scope` 0 whole, 1 main, 2 annotations; starts are document positions.
  std::vector<std::uint32_t> ReadingStarts(const OracleKeyword& keyword, const OracleText& whole,
                                           const OracleText& main, const OracleText& notes, int scope,
                                           bool variants) const;

  bool Matches(std::uint32_t keywordChar, std::uint32_t textChar, bool variants) const;

 private:
  // Positions (of the part's first character) where a part stands.
  std::vector<std::uint32_t> Starts(const OracleKeyword::Part& part, const OracleText& text, bool variants) const;
  std::vector<std::vector<std::uint32_t>> m_groups;
};

}  // namespace nadr::test
