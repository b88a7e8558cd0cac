// Passages cut from random corpora with random edits are found at rank 1,
// at the span they were cut from, with every edit named.
//
// Edits stand at least three characters apart and off the first and last
// two characters of the passage: closer together, or at an end, several
// edit scripts explain a pair of texts equally well (a dropped and an added
// character next to each other read as one substitution) and no aligner
// can tell which one was made.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <tuple>

#include "text/codeconverter.h"
#include "data/contents.h"
#include "data/index.h"
#include "stats/passagetext.h"
#include "stats/similarcorpus.h"
#include "stats/similarpassages.h"

namespace nadr::test {
namespace {

int Uniform(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

enum class Edit { kSubstitute, kVariant, kInsert, kDelete };

// A difference as the search should name it.
using Named = std::tuple<AlignOp, std::uint32_t /*passage index*/, std::uint32_t /*passage char*/,
                         std::uint32_t /*text char*/, std::uint32_t /*doc*/, std::uint32_t /*position*/>;

struct EditedPassage {
  std::string typed;  // with punctuation strewn in
  std::vector<Named> differences;
  std::string description;
};

class Editor {
 public:
  Editor(const SimilarCorpus& corpus, std::mt19937& rng) : m_corpus(corpus), m_rng(rng) {}

  // A character that differs from each of `avoid` and from their variants.
  std::uint32_t Other(std::initializer_list<std::uint32_t> avoid) {
    for (;;) {
      const std::uint32_t c = m_corpus.alphabet[static_cast<std::size_t>(Uniform(m_rng, 0, 119))];
      bool ok = true;
      for (std::uint32_t a : avoid) ok = ok && c != a && c != m_corpus.VariantOf(a);
      if (ok) return c;
    }
  }

  // Up to `edits` places in [2, n - 3], three apart at least.
  std::set<std::size_t> Places(std::size_t n, std::size_t edits) {
    std::set<std::size_t> places;
    for (int tries = 0; places.size() < edits && tries < 1000; ++tries) {
      const std::size_t p = static_cast<std::size_t>(Uniform(m_rng, 2, static_cast<int>(n) - 3));
      bool apart = true;
      for (std::size_t q : places) apart = apart && (p > q ? p - q : q - p) >= 3;
      if (apart) places.insert(p);
    }
    return places;
  }

  EditedPassage Edit(std::span<const CorpusChar> source, std::size_t edits, bool variants) {
    EditedPassage out;
    const std::set<std::size_t> places = Places(source.size(), edits);
    std::uint32_t index = 0;  // passage characters so far
    std::size_t deleted = 0;
    std::ostringstream what;
    for (std::size_t j = 0; j < source.size(); ++j) {
      const CorpusChar& s = source[j];
      if (Uniform(m_rng, 0, 9) == 0) out.typed += Uniform(m_rng, 0, 1) ? "，" : "。\n";
      if (!places.count(j)) {
        AppendUtf8(s.codePoint, out.typed);
        ++index;
        continue;
      }
      const std::uint32_t before = source[j - 1].codePoint, after = source[j + 1].codePoint;
      auto kind = static_cast<nadr::test::Edit>(Uniform(m_rng, 0, 3));
      if (kind == Edit::kVariant && !m_corpus.VariantOf(s.codePoint)) kind = Edit::kSubstitute;
      // A dropped text character next to an equal one could be either.
      const auto agree = [&](std::uint32_t x) { return x == s.codePoint || x == m_corpus.VariantOf(s.codePoint); };
      if (kind == Edit::kDelete && (agree(before) || agree(after))) kind = Edit::kSubstitute;
      // Nor may a passage fall below the shortest one searched.
      if (kind == Edit::kDelete && ++deleted + kMinPassageLength > source.size()) kind = Edit::kSubstitute;
      switch (kind) {
        case Edit::kSubstitute: {
          const std::uint32_t c = Other({s.codePoint, before, after});
          AppendUtf8(c, out.typed);
          out.differences.emplace_back(AlignOp::kSubstituted, index++, c, s.codePoint, s.doc, s.position);
          what << " sub@" << j;
          break;
        }
        case Edit::kVariant: {
          const std::uint32_t c = m_corpus.VariantOf(s.codePoint);
          AppendUtf8(c, out.typed);
          out.differences.emplace_back(variants ? AlignOp::kVariant : AlignOp::kSubstituted, index++, c, s.codePoint,
                                       s.doc, s.position);
          what << " var@" << j;
          break;
        }
        case Edit::kInsert: {
          // The passage has a character the text lacks, before s.
          const std::uint32_t c = Other({s.codePoint, before});
          AppendUtf8(c, out.typed);
          out.differences.emplace_back(AlignOp::kDropped, index++, c, 0, 0, 0);
          AppendUtf8(s.codePoint, out.typed);
          ++index;
          what << " ins@" << j;
          break;
        }
        case Edit::kDelete:
          // The text has s, the passage not: it stands before the next one.
          out.differences.emplace_back(AlignOp::kAdded, index, 0, s.codePoint, s.doc, s.position);
          what << " del@" << j;
          break;
      }
    }
    out.description = what.str();
    return out;
  }

 private:
  const SimilarCorpus& m_corpus;
  std::mt19937& m_rng;
};

std::vector<Named> NamedDifferences(const SimilarPassage& p) {
  std::vector<Named> out;
  for (const SimilarStep& s : p.steps)
    if (s.op != AlignOp::kSame)
      out.emplace_back(s.op, s.passageIndex, s.passageChar, s.text.codePoint, s.text.doc, s.text.position);
  return out;
}

TEST(SimilarRandomTest, EditedPassagesFoundWithEveryEditNamed) {
  for (unsigned seed : {23u, 24u}) {
    SCOPED_TRACE("corpus seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    CorpusFixture fixture;
    const SimilarCorpus corpus = GenerateSimilarCorpus(fixture, rng);
    ASSERT_EQ(fixture.Build(), "");
    CIndex index;
    ASSERT_TRUE(index.OpenFolder(fixture.data(), format::kBaseName, format::kWholeText).ok());
    ContentsTable contents;
    ASSERT_TRUE(LoadContentsFile(fixture.data(), contents).ok());
    const VolumeRuns volumes = VolumeRuns::FromContents(*contents.m_pRootNode);
    Editor editor(corpus, rng);

    int crossingPages = 0;
    for (int trial = 0; trial < 60; ++trial) {
      const std::size_t lengths[] = {6, 8, 12, 20, 40, 100};
      const std::size_t n = lengths[trial % 6];
      const auto& volume = corpus.volumes[static_cast<std::size_t>(Uniform(rng, 0, 7))];
      const std::size_t start = static_cast<std::size_t>(Uniform(rng, 0, static_cast<int>(volume.size() - n)));
      const std::span<const CorpusChar> source(volume.data() + start, n);
      const std::size_t edits = static_cast<std::size_t>(Uniform(rng, 0, static_cast<int>(n / 5)));
      const bool variants = trial % 4 != 3;
      const EditedPassage edited = editor.Edit(source, edits, variants);
      SCOPED_TRACE("trial " + std::to_string(trial) + ": " + edited.typed + edited.description +
                   (variants ? "" : " (variants off)"));
      crossingPages += source.front().doc != source.back().doc;

      SimilarOptions options;
      options.variants = variants;
      options.volumes = &volumes;
      SimilarResult result;
      ASSERT_TRUE(FindSimilarPassages(index, PassageCharacters(edited.typed), options, result).ok());
      ASSERT_FALSE(result.passages.empty());
      const SimilarPassage& best = result.passages.front();
      EXPECT_EQ(std::tie(best.doc, best.start, best.endDoc, best.end),
                std::tie(source.front().doc, source.front().position, source.back().doc, source.back().position));
      EXPECT_EQ(NamedDifferences(best), edited.differences);
    }
    // The corpus gives some passages that run on into the next page.
    EXPECT_GT(crossingPages, 0);
  }
}

}  // namespace
}  // namespace nadr::test
