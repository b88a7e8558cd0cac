// The concordance, the hit distribution and the written forms against the
// brute-force view of random corpora: every counted hit gets one line whose
// context is cut from the page's indexed characters, every node's counts
// are the sums of its documents', every form is what stands on the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <tuple>

#include "data/concordance.h"
#include "data/contents.h"
#include "data/format.h"
#include "data/hitdistribution.h"
#include "data/search.h"
#include "data/writtenforms.h"
#include "search/generatedcorpus.h"

namespace nadr::test {
namespace {

// Order and repeats are kept. Shown text and corpus text both pass through it before they are
// compared, so marks outside the generated alphabet cannot cause a mismatch.
std::u32string OnlyIndexed(std::u32string_view text) {
  std::u32string out;
  for (char32_t c : text)
    if (std::find(std::begin(kIndexedAlphabet), std::end(kIndexedAlphabet), c) != std::end(kIndexedAlphabet) ||
        c == kRareChar)
      out += c;
  return out;
}

// Each seed gives one generated corpus, built into an index on disk and also kept in memory as the
// plain text the tools are measured against.
class ScholarTools : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override {
    std::mt19937 rng(GetParam());
    // The order matters: generate, build, remove the spans file, then open, so that the index is
    // opened without that file. A failed ASSERT here keeps the test body from running.
    m_corpus = GenerateCorpus(m_fixture, rng, /*slottedPunctuation=*/false);
    ASSERT_EQ(m_fixture.Build(), "");
    // These tools are checked against the positions as the page writes
    // them; reading phrases through notes and punctuation is checked by
    // the search's own tests (readingrules_test, generatedsearch_test).
    std::filesystem::remove(m_fixture.data() + "/" + std::string(format::kSpansFileName));
    ASSERT_TRUE(m_index.Open(m_fixture.data(), format::kBaseName, format::kWholeText));
    ASSERT_TRUE(ReadContentsFile(m_fixture.data(), m_contents));
  }
  std::vector<std::u16string> Queries() {
    // A generator of its own gives each test the same 30 keywords for a seed; ten of them are made
    // with 2 as the last argument and twenty with 1.
    std::mt19937 rng(GetParam() * 13u + 5);
    std::vector<std::u16string> queries;
    for (int i = 0; i < 30; ++i) queries.push_back(RandomKeyword(m_corpus, rng, i % 3 == 2 ? 2 : 1));
    return queries;
  }
  CorpusFixture m_fixture;
  GeneratedCorpus m_corpus;
  // Declared after m_fixture, so it is destroyed before the fixture whose directory it opened.
  CIndex m_index;
  ContentsTable m_contents;
};

TEST_P(ScholarTools, ConcordanceLinesCutTheirContextFromThePage) {
  for (const std::u16string& text : Queries()) {
    const Query query = ParseQuery(text);
    if (!query.ok()) continue;
    for (bool variants : {false, true}) {
      SCOPED_TRACE(ToUtf8(text) + (variants ? " variants" : ""));
      const SearchResult found = Search(m_index, query, variants);
      // Sorted as a copy, because found.docs and found.hits are parallel and sorting one in place
      // would break the pairs.
      std::vector<std::uint32_t> docs = found.docs;
      std::sort(docs.begin(), docs.end());
      for (ConcordanceSort sort : {ConcordanceSort::kRight, ConcordanceSort::kLeft, ConcordanceSort::kPosition}) {
        const std::vector<ConcordanceLine> lines = BuildConcordance(m_index, query, variants, docs, {3, sort, {}});
        ASSERT_EQ(lines.size(), found.TotalHits());
        for (const ConcordanceLine& line : lines) {
          ASSERT_TRUE(line.readable);
          const OracleText& chars = m_corpus.docs[line.doc].whole;
          std::u32string left, right;
          // Collects nearest first: position 2 reads 1, then 0, and position 0 reads nothing. at()
          // throws if a place before the hit holds no character, while the right side stops at the
          // first such place.
          for (std::uint32_t p = line.position, k = 0; p-- > 0 && k < 3; ++k) left += chars.at(p);
          // A hit of three indexed characters from position 10 ends at 12, so the right side reads
          // 13 to 15.
          const std::uint32_t last = line.position + static_cast<std::uint32_t>(OnlyIndexed(line.Hit()).size()) - 1;
          for (std::uint32_t p = last + 1; p <= last + 3 && chars.count(p); ++p) right += chars.at(p);
          // The shown context holds exactly those positions; punctuation,
          // with a position of its own or not, is left out on both sides.
          std::u32string shownLeft = OnlyIndexed(line.Left());
          // Left() runs in reading order, while left was collected from the hit outwards.
          std::reverse(shownLeft.begin(), shownLeft.end());
          EXPECT_EQ(shownLeft, OnlyIndexed(left));
          EXPECT_EQ(OnlyIndexed(line.Right()), OnlyIndexed(right));
          EXPECT_EQ(chars.at(line.position), OnlyIndexed(line.Hit()).front());
        }
        auto key = [sort](const ConcordanceLine& l) {
          std::u32string leftKey = OnlyIndexed(l.Left());  // nearest character first
          std::reverse(leftKey.begin(), leftKey.end());
          // Lines with equal context get equal keys, so their order among themselves is left open;
          // only the position sort compares document and position.
          return sort == ConcordanceSort::kRight  ? std::make_tuple(OnlyIndexed(l.Right()), 0u, 0u)
                 : sort == ConcordanceSort::kLeft ? std::make_tuple(leftKey, 0u, 0u)
                                                  : std::make_tuple(std::u32string(), l.doc, l.position);
        };
        EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end(), [&](const ConcordanceLine& a, const ConcordanceLine& b) {
          return key(a) < key(b);
        }));
      }
      // The places kept at the build put each line where a build in the
      // other sort puts it.
      ConcordanceOrders orders;
      const std::vector<ConcordanceLine> lines =
          BuildConcordance(m_index, query, variants, docs, {3, ConcordanceSort::kRight, {}}, &orders);
      for (ConcordanceSort sort : {ConcordanceSort::kRight, ConcordanceSort::kLeft, ConcordanceSort::kPosition}) {
        const std::vector<ConcordanceLine> built = BuildConcordance(m_index, query, variants, docs, {3, sort, {}});
        // The sort's numeric value picks the list. rank[i] is the place of lines[i] in that sort,
        // so rank[0] == 4 pairs lines[0] with built[4].
        const std::vector<std::uint32_t>& rank = orders.rank[static_cast<std::size_t>(sort)];
        ASSERT_EQ(rank.size(), built.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
          ASSERT_LT(rank[i], built.size());
          const ConcordanceLine& b = built[rank[i]];
          ASSERT_EQ(
              std::make_tuple(lines[i].doc, lines[i].position, lines[i].keyword, lines[i].Left(), lines[i].Right()),
              std::make_tuple(b.doc, b.position, b.keyword, b.Left(), b.Right()))
              << "line " << i << " sorted " << static_cast<int>(sort);
        }
      }
    }
  }
}

TEST_P(ScholarTools, DistributionSumsTheDocumentsOfEachNode) {
  for (const std::u16string& text : Queries()) {
    const SearchResult found = Search(m_index, ParseQuery(text, MatchMode::kAny), true);
    // Both lists go in as the search returned them, still paired and in result order.
    const HitDistribution distribution(found.docs, found.hits);
    for (std::size_t f = 0; f < m_corpus.folders.size(); ++f) {
      const GeneratedFolder& folder = m_corpus.folders[f];
      SCOPED_TRACE(ToUtf8(text) + " in " + folder.name);
      HitCount want;
      for (std::size_t i = 0; i < found.size(); ++i)
        if (found.docs[i] >= folder.firstDoc && found.docs[i] < folder.firstDoc + folder.docCount) {
          // A page here is one found document, however many hits it has. A folder with firstDoc 4
          // and docCount 3 takes documents 4, 5 and 6.
          ++want.pages;
          want.hits += found.hits[i];
        }
      // Folder f answers to item f + 1, so the folders and the contents items must keep the same
      // order; entry 0 is not used here.
      const ContentsNodeTag* node = FindNode(m_contents.m_pRootNode.get(), m_contents.m_NodeItem[f + 1]);
      ASSERT_NE(node, nullptr);
      const HitCount got = distribution.Of(*node);
      EXPECT_EQ(got.pages, want.pages);
      EXPECT_EQ(got.hits, want.hits);
    }
  }
}

TEST_P(ScholarTools, WrittenFormsAreWhatStandsOnThePage) {
  for (const std::u16string& text : Queries()) {
    const Query query = ParseQuery(text);
    if (!query.ok()) continue;
    SCOPED_TRACE(ToUtf8(text));
    const SearchResult found = Search(m_index, query, true);
    std::vector<std::uint32_t> docs = found.docs;
    std::sort(docs.begin(), docs.end());
    const std::vector<FormTally> forms = CountWrittenForms(m_index, query, true, docs);
    std::uint64_t hits = 0;
    std::set<std::u16string> seen;
    for (const FormTally& f : forms) {
      hits += f.hits;
      EXPECT_TRUE(seen.insert(f.form).second) << "a form listed twice";
      // The flag must be set exactly when the form equals the keyword's own text, and unset for a
      // variant of it.
      EXPECT_EQ(f.typed, f.form == query.keywords[f.keyword].text);
      // Without variants the form alone finds exactly its hits.
      const Query exact = ParseQuery(f.form);
      // The empty check comes first because front() needs at least one keyword. Forms with a gap
      // still add to the sum but are not searched again.
      if (!f.form.empty() && !exact.keywords.front().HasGap()) {
        EXPECT_EQ(Search(m_index, exact, false).TotalHits(), f.hits) << ToUtf8(f.form);
      }
    }
    // The forms share out all hits: 5 of one form and 2 of another must make a total of 7.
    EXPECT_EQ(hits, found.TotalHits());
  }
}

// Each of the three tests runs once per seed, six runs in all; a further value adds another
// corpus.
INSTANTIATE_TEST_SUITE_P(Seeds, ScholarTools, ::testing::Values(1u, 2u));

}  // namespace
}  // namespace nadr::test
