// What the Unihan database says about each CJK character, in one compact
// table: a sorted array of fixed-size entries whose texts live in one
// string pool, and a radical index sorted by (radical, residual strokes,
// code point). About 100 000 characters take a few megabytes; a lookup is a
// binary search.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nadr {

// The text fields kept, in the order of Unihan's field names
// (see CharTableBuilder::FieldOf).
enum class CharField : std::uint8_t {
  kMandarin,
  kCantonese,
  kJapaneseOn,
  kJapaneseKun,
  kKorean,
  kDefinition,
  kTraditionalVariant,  // the variant fields hold the characters, UTF-8,
  kSimplifiedVariant,   // without separators: "鼍"
  kSemanticVariant,
  kZVariant,
  kCount
};
inline constexpr int kCharFieldCount = static_cast<int>(CharField::kCount);

// The radical and strokes of a character (first value of kRSUnicode and
// kTotalStrokes). radical 0: none recorded.
struct RadicalStrokes {
  std::uint8_t radical = 0;         // Kangxi radical 1..214
  bool simplifiedRadical = false;   // "120'": the simplified form of the radical
  std::int8_t residualStrokes = 0;  // strokes beyond the radical (may be negative)
  std::uint8_t totalStrokes = 0;    // 0: not recorded
};

// One character as a value (what CharTable::Find returns).
struct CharInfo {
  char32_t codePoint = 0;
  std::string fields[kCharFieldCount];
  RadicalStrokes radicalStrokes;
  const std::string& Field(CharField f) const { return fields[static_cast<int>(f)]; }
};

// One character of a radical's list.
struct RadicalMember {
  char32_t codePoint;
  std::int8_t residualStrokes;
  std::uint8_t totalStrokes;
};

class CharTable {
 public:
  bool empty() const { return m_entries.empty(); }
  std::size_t size() const { return m_entries.size(); }

  // The character's entry; false when Unihan has nothing on it.
  bool Find(char32_t codePoint, CharInfo& info) const;

  // The characters filed under Kangxi radical `radical` (every value of
  // kRSUnicode counts), by residual strokes then code point; residual < 0
  // gives all of them, else only those with that many residual strokes.
  std::vector<RadicalMember> RadicalMembers(int radical, int residualStrokes = -1) const;

  // The ideograph that stands for a radical (205: 黽; simplified: 黾), 0
  // when unknown.
  char32_t RadicalCharacter(int radical, bool simplified = false) const;
  // The radical a character stands for, accepting the radical's own
  // ideograph (黽) or its form in the Kangxi Radicals block (⿌); 0 when none.
  int RadicalOfCharacter(char32_t codePoint) const;

  // Bytes held, for the benchmark.
  std::size_t MemoryBytes() const;

 private:
  friend class CharTableBuilder;
  struct Entry {
    char32_t codePoint;
    std::uint32_t fields[kCharFieldCount];  // offsets into m_pool; 0: empty
    RadicalStrokes radicalStrokes;
  };
  struct RadicalKey {
    std::uint8_t radical;
    std::int8_t residualStrokes;
    char32_t codePoint;
  };
  std::string_view PoolText(std::uint32_t offset) const;

  std::vector<Entry> m_entries;  // by code point
  std::string m_pool;            // NUL-terminated texts; m_pool[0] == '\0'
  std::vector<RadicalKey> m_radicalIndex;
  char32_t m_radicalChars[215] = {};            // radical -> unified ideograph
  char32_t m_radicalBlockChars[215] = {};       // radical -> Kangxi Radicals block form
  char32_t m_simplifiedRadicalChars[215] = {};  // radical -> its first simplified form
};

// Collects Unihan lines and radical lines into a CharTable.
class CharTableBuilder {
  struct RadicalKeyLine {
    char32_t codePoint;
    std::uint8_t radical;
    std::int8_t residualStrokes;
  };

 public:
  // One Unihan file's text ("U+9F09<TAB>kDefinition<TAB>Chinese allegator
  // ..." lines, "#" comments). Fields other than the kept ones are skipped;
  // a malformed line is counted in BadLines() and skipped.
  void AddUnihanText(std::string_view text);
  // CJKRadicals.txt ("205; 2FCC; 9EFD" lines).
  void AddRadicalsText(std::string_view text);

  std::size_t BadLines() const { return m_badLines; }
  CharTable Finish();

 private:
  void AddLine(std::string_view line);
  CharTable::Entry& At(char32_t codePoint);
  std::uint32_t AddToPool(std::string_view text);

  // Entries in the order first seen (each file is sorted, the files
  // follow one another), sorted in Finish; the texts go straight into the
  // table's pool.
  CharTable m_table;
  std::unordered_map<char32_t, std::uint32_t> m_indexOf;
  std::vector<RadicalKeyLine> m_radicalLines;
  std::size_t m_badLines = 0;
};

}  // namespace nadr
