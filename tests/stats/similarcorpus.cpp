/*
 * Builds a random corpus and writes it twice: as HTML pages into the fixture, and as a plain list
 * of counted characters with document and position to compare searches with. The variant pairs are
 * made first, because the page loop draws on them to swap in other forms. All randomness comes
 * from the caller's generator, so the same seed and library give the same corpus.
 */
#include "stats/similarcorpus.h"

#include <cstdio>

#include "text/codeconverter.h"

namespace nadr::test {

namespace {

// Both ends are included.
int Uniform(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// The alphabet takes every third code point, 0x4E00 to 0x4F65, and so never meets the variant
// forms from 0x8A00 on.
constexpr std::uint32_t kFirstChar = 0x4E00;
constexpr int kAlphabetSize = 120;
constexpr int kVariantPairs = 12;
constexpr std::uint32_t kFirstVariantForm = 0x8A00;  // other forms lie far from the alphabet

}  // namespace

// Works in both directions: 0x4E00 gives 0x8A00 and 0x8A00 gives 0x4E00.
std::uint32_t SimilarCorpus::VariantOf(std::uint32_t c) const {
  for (const auto& [a, b] : variants) {
    if (a == c) return b;
    if (b == c) return a;
  }
  return 0;
}

SimilarCorpus GenerateSimilarCorpus(CorpusFixture& fixture, std::mt19937& rng) {
  SimilarCorpus corpus;
  for (int k = 0; k < kAlphabetSize; ++k) corpus.alphabet.push_back(kFirstChar + 3 * static_cast<std::uint32_t>(k));
  std::string table;
  for (int k = 0; k < kVariantPairs; ++k) {
    const std::uint32_t a = corpus.alphabet[static_cast<std::size_t>(k)];
    const std::uint32_t b = kFirstVariantForm + static_cast<std::uint32_t>(k);
    corpus.variants.emplace_back(a, b);
    char line[32];
    std::snprintf(line, sizeof line, "%X,%X\n", a, b);
    table += line;
  }
  fixture.SetVariants(table);

  const char* const categories[] = {"01_甲部", "02_乙部"};
  const char* const books[] = {"01_甲書", "02_乙書"};
  const char* const volumes[] = {"01_卷一", "02_卷二"};
  std::uint32_t doc = 0;
  for (const char* category : categories)
    for (const char* book : books)
      for (const char* volume : volumes) {
        std::vector<CorpusChar>& chars = corpus.volumes.emplace_back();
        for (int page = 1; page <= 5; ++page, ++doc) {
          std::string html;
          // Positions restart on each page, while doc runs on through all volumes.
          std::uint32_t position = 0;
          const int length = Uniform(rng, 60, 240);
          for (int i = 0; i < length; ++i) {
            // Verse: a comma (which has a position) or a full stop and a
            // break (which have none) every five to seven characters.
            if (i > 0 && Uniform(rng, 0, 5) == 0) {
              if (Uniform(rng, 0, 1) == 0) {
                html += "，";
                // The comma uses up a position but is not recorded in chars.
                ++position;
              } else {
                html += "。<br>";
              }
            }
            std::uint32_t c = corpus.alphabet[static_cast<std::size_t>(Uniform(rng, 0, kAlphabetSize - 1))];
            // A character with a variant is swapped about one time in four.
            if (const std::uint32_t other = corpus.VariantOf(c); other && Uniform(rng, 0, 3) == 0) c = other;
            AppendUtf8(c, html);
            chars.push_back({c, doc, position++});
          }
          fixture.AddPage(category, book, volume, page, html);
        }
      }
  return corpus;
}

}  // namespace nadr::test
