// A result page marks what the search counted: on random corpora whose
// pages put punctuation, line breaks, paragraph and heading tags and
// annotations between the keyword's characters, every page found opens with
// its hits marked, and the page stays well-formed.
#include <gtest/gtest.h>

#include <random>

#include "data/format.h"
#include "data/index.h"
#include "data/search.h"
#include "page/pagesections.h"
#include "render/hitmarker.h"
#include "render/hitpage.h"
#include "search/generatedcorpus.h"
#include "render/resultpage.h"

namespace nadr::test {
namespace {

// Anchors one hit of a keyword without "*" takes: one per run of
// characters, one per "?" stretch between two runs.
int AnchorsPerHit(const Keyword& keyword) {
  int runs = 0;
  bool inRun = false;
  for (const QueryToken& t : keyword.tokens) {
    if (t.kind == QueryToken::kChar && !inRun) ++runs;
    inRun = t.kind == QueryToken::kChar;
  }
  return 2 * runs - 1;
}

std::size_t CountOf(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Marks open and close in turn, and only anchors stand inside a mark.
void ExpectWellFormedMarks(std::string_view page) {
  std::size_t at = 0;
  while ((at = page.find(kMarkOpen, at)) != std::string_view::npos) {
    const std::size_t close = page.find(kMarkClose, at);
    ASSERT_NE(close, std::string_view::npos) << "a mark is never closed";
    std::string_view inside = page.substr(at + kMarkOpen.size(), close - at - kMarkOpen.size());
    for (std::size_t t = inside.find('<'); t != std::string_view::npos; t = inside.find('<', t + 1))
      EXPECT_TRUE(inside.substr(t).starts_with("<a name=\"") || inside.substr(t).starts_with("</a>"))
          << "a tag inside a mark: " << inside;
    EXPECT_EQ(inside.find(kMarkOpen), std::string_view::npos);
    at = close;
  }
}

class MarkedHits : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override {
    std::mt19937 rng(GetParam());
    m_corpus = GenerateCorpus(m_fixture, rng);
    ASSERT_EQ(m_fixture.Build(), "");
  }
  CorpusFixture m_fixture;
  GeneratedCorpus m_corpus;
};

TEST_P(MarkedHits, EveryHitTheSearchCountsIsMarked) {
  std::mt19937 rng(GetParam() * 31u + 7);
  std::vector<std::u16string> queries;
  for (int i = 0; i < 80; ++i) {
    std::u16string q = RandomKeyword(m_corpus, rng, i % 3 == 2 ? 3 : 1);
    if (i % 5 == 4) q += u" " + RandomKeyword(m_corpus, rng, 1);
    queries.push_back(q);
  }
  for (Scope scope : {Scope::kWhole, Scope::kMain, Scope::kNotes}) {
    CIndex index;
    ASSERT_TRUE(index.Open(m_fixture.data(), format::kBaseName, scope));
    PostingSkips skips;  // entering the lists near the document finds the same hits
    for (const std::u16string& text : queries) {
      const Query query = ParseQuery(text);
      if (!query.ok()) continue;
      for (bool variants : {false, true}) {
        const SearchResult found = Search(index, query, variants);
        for (std::size_t i = 0; i < found.size(); ++i) {
          SCOPED_TRACE(ToUtf8(text) + " scope " + std::string(ScopeName(scope)) + (variants ? " variants" : "") +
                       " doc " + std::to_string(found.docs[i]));
          const DocumentHits hits = FindDocumentHits(index, query, variants, found.docs[i]);
          std::string page;
          ASSERT_TRUE(index.ReadText(found.docs[i], page));
          const int parity = CellParityOf(m_corpus.docs[found.docs[i]].page);
          std::vector<char> out;
          const int anchors =
              MakeHitPage(page, parity, scope, query, hits, variants ? &index.Variants() : nullptr, out);
          ASSERT_NE(anchors, kHitsDoNotFit);

          // Plain keywords and keywords with "?": every counted hit is
          // marked. With "*", overlapping hits are marked once.
          std::uint64_t counted = 0, expected = 0;
          bool gaps = false;
          for (const KeywordHits& kh : hits.keywords) {
            counted += kh.Count();
            expected += kh.Count() * static_cast<std::uint64_t>(AnchorsPerHit(query.keywords[kh.keyword]));
            gaps = gaps || query.keywords[kh.keyword].HasGap();
          }
          const bool repeated = query.keywords.size() == 2 && query.keywords[0].text == query.keywords[1].text;
          if (!repeated) {
            EXPECT_EQ(counted, found.hits[i]);
          }
          if (gaps) {
            EXPECT_GE(anchors, 1);
          } else {
            EXPECT_EQ(static_cast<std::uint64_t>(anchors), expected);
          }

          const std::string_view built(out.data(), out.size());
          EXPECT_EQ(CountOf(built, "<a name=\""), static_cast<std::size_t>(anchors));
          ExpectWellFormedMarks(built);

          std::vector<char> opened;
          EXPECT_EQ(OpenResultPage(index, query, variants, scope, found.docs[i], opened, &skips), anchors);
          EXPECT_EQ(opened, out);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MarkedHits, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace nadr::test
