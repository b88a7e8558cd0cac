// Random corpora for the search tests: pages over a small alphabet, so that
// phrases repeat, written as a corpus tree and remembered as what each scope
// of the index should hold.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "search/searchoracle.h"
#include "support/corpusfixture.h"

namespace nadr::test {

// The alphabet: CJK characters of three variant groups (with 三 listed in
// two of them), kana, a character outside the basic plane, a compatibility
// ideograph, a rare character, and characters that take no position.
inline constexpr std::uint32_t kIndexedAlphabet[] = {
    0x4E00,   // 一   group 0 with 弌
    0x4E8C,   // 二   group 1 with 貳
    0x4E09,   // 三   group 2 with 叁, and group 3 with 參
    0x5F0C,   // 弌
    0x8CB3,   // 貳
    0x53C1,   // 叁
    0x53C3,   // 參   group 3: its first group; 三 searched with variants stays in group 2
    0x3042,   // あ
    0x30A2,   // ア
    0x20000,  // 𠀀  a surrogate pair in UTF-16
    0xF900,   // 豈  compatibility ideograph
    0xE000,   // private use
};
inline constexpr std::uint32_t kRareChar = 0x4E01;    // 丁: a few pages only
inline constexpr std::uint32_t kAbsentChar = 0x4E03;  // 七: never in the corpus
inline constexpr char kVariantTable[] = "4E00,5F0C\n4E8C,8CB3\r\n4E09,53C1\n53C3,4E09\n";

struct GeneratedDoc {
  std::string category, book, volume;  // display names
  int page = 0;
  OracleText whole, main, notes;  // what each index scope holds
  const OracleText& Scope(int scope) const { return scope == 1 ? main : scope == 2 ? notes : whole; }
};

// A category, book or volume folder, in tree order (the order of the
// contents records).
struct GeneratedFolder {
  int level = 0;
  std::string name;
  std::size_t firstDoc = 0;
  std::size_t docCount = 0;
};

struct GeneratedCorpus {
  std::vector<GeneratedDoc> docs;  // in document order
  std::vector<GeneratedFolder> folders;
  std::vector<std::vector<std::uint32_t>> groups;
};

// Writes a corpus of 2 categories x 2 books x 2 volumes with a few pages
// each into `fixture` (variant table included) and returns what it holds.
// slottedPunctuation puts punctuation with a position of its own (，﹐)
// between characters; tests of the tools whose context counts positions
// leave it out.
GeneratedCorpus GenerateCorpus(CorpusFixture& fixture, std::mt19937& rng, bool slottedPunctuation = true);

// A random keyword over the alphabet with "?", "？", "*", characters that are
// not indexed and at most `maxParts` parts; or, half of the time, a piece of
// a page's text so that it is found.
std::u16string RandomKeyword(const GeneratedCorpus& corpus, std::mt19937& rng, int maxParts);

std::string ToUtf8(const std::u16string& s);
std::u16string FromCodePoints(const std::vector<std::uint32_t>& cps);

}  // namespace nadr::test
