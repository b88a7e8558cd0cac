// The lookup, the "and"/"or" combination and the result rows against the
// brute-force matcher, on random corpora built with the project's builder.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "data/contents.h"
#include "data/format.h"
#include "data/index.h"
#include "data/resultrows.h"
#include "data/search.h"
#include "search/generatedcorpus.h"
#include "search/searchoracle.h"

namespace nadr::test {
namespace {

// Relies on Scope being numbered as in GeneratedDoc::Scope: 0 whole, 1 main, 2 notes. The
// qualified call reaches the project's function instead of this one.
int IndexTypeOf(int scope) { return nadr::IndexTypeOf(static_cast<Scope>(scope)); }

// docs and hits run in parallel. Equality takes in their order, so a result with the right
// documents in the wrong order fails.
struct Found {
  std::vector<std::uint32_t> docs;
  std::vector<std::uint32_t> hits;
  bool operator==(const Found&) const = default;
};

// GoogleTest finds this by its name and argument type and prints a mismatch as "{ 0:2 3:1 }",
// document then hits.
void PrintTo(const Found& f, std::ostream* os) {
  *os << "{";
  for (std::size_t i = 0; i < f.docs.size(); ++i) *os << " " << f.docs[i] << ":" << f.hits[i];
  *os << " }";
}

Found ResultOf(const SearchResult& r) { return {r.docs, r.hits}; }

// Every keyword's hits per document, by the oracle.
std::vector<std::uint32_t> OracleCounts(const SearchOracle& oracle, const GeneratedCorpus& corpus,
                                        const std::u16string& keyword, int scope, bool variants) {
  // The result has one entry per document, zeros included, so its index is the document number.
  // The oracle gets the three texts of a page whatever the scope.
  OracleKeyword k = ParseOracleKeyword(keyword);
  std::vector<std::uint32_t> counts;
  for (const GeneratedDoc& doc : corpus.docs)
    counts.push_back(
        static_cast<std::uint32_t>(oracle.ReadingStarts(k, doc.whole, doc.main, doc.notes, scope, variants).size()));
  return counts;
}

std::string Describe(const std::u16string& query, int scope, bool variants) {
  return "query \"" + ToUtf8(query) + "\" scope " + std::to_string(scope) + (variants ? " variants" : "");
}

struct ExpectedRow {
  std::string category, book, volume;
  std::uint32_t doc, page, hits;
  bool operator==(const ExpectedRow&) const = default;
};

void PrintTo(const ExpectedRow& r, std::ostream* os) {
  *os << r.doc << " p" << r.page << " x" << r.hits << " " << r.category << "/" << r.book << "/" << r.volume;
}

// Turns the rows into UTF-8 strings so that they compare and print like the expected ones.
std::vector<ExpectedRow> RowsOf(const ResultRowSet& result) {
  std::vector<ExpectedRow> rows;
  for (const SearchNodeTag& r : result.rows)
    rows.push_back({ToUtf8(r.category), ToUtf8(r.bookName), ToUtf8(r.volume), r.doc, r.page, r.hits});
  return rows;
}

// The rows of the documents in [first, first + count), in result order, then
// stably by page; and their hits.
std::pair<std::vector<ExpectedRow>, std::uint64_t> ExpectedRows(const GeneratedCorpus& corpus, const Found& found,
                                                                std::size_t first, std::size_t count) {
  std::vector<ExpectedRow> rows;
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < found.docs.size(); ++i) {
    const std::size_t d = found.docs[i];
    // A folder's documents are consecutive: with first 4 and count 3 this keeps 4, 5 and 6.
    if (d < first || d >= first + count) continue;
    const GeneratedDoc& doc = corpus.docs[d];
    rows.push_back(
        {doc.category, doc.book, doc.volume, found.docs[i], static_cast<std::uint32_t>(doc.page), found.hits[i]});
    total += found.hits[i];
  }
  // Stability matters because an "or" result need not be in document order. Documents 4, 1, 3 on
  // pages 2, 1, 2 become 1, 4, 3, not 1, 3, 4.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const ExpectedRow& a, const ExpectedRow& b) { return a.page < b.page; });
  return {rows, total};
}

// Seeds, each built with and without the renumbered lists, which must
// change no result.
class GeneratedCorpusSearch : public ::testing::TestWithParam<std::tuple<unsigned, bool>> {
 protected:
  static unsigned Seed() { return std::get<0>(GetParam()); }
  void SetUp() override {
    // Both builds of a seed start from the same generator state and so get the same corpus; the
    // tests seed their keywords from Seed() too, so the same queries run on both.
    std::mt19937 rng(Seed());
    m_corpus = GenerateCorpus(m_fixture, rng);
    ASSERT_EQ(m_fixture.Build(0x5A, std::get<1>(GetParam())), "");
    ASSERT_TRUE(ReadContentsFile(m_fixture.data(), m_contents));
    // The contents table has one record more than there are folders, so folder f is record f + 1,
    // as the row test below uses it.
    ASSERT_EQ(static_cast<std::size_t>(m_contents.m_nNodeCount()), m_corpus.folders.size() + 1);
  }

  CorpusFixture m_fixture;
  GeneratedCorpus m_corpus;
  ContentsTable m_contents;
};

// Keywords of one to four parts: documents and hit counts.
TEST_P(GeneratedCorpusSearch, LookupAgreesWithBruteForce) {
  std::mt19937 rng(Seed() * 7919u + 1);
  SearchOracle oracle(m_corpus.groups);
  std::vector<std::u16string> keywords;
  // Drawn before the loops so that the same 140 keywords run in each scope. One in four may have
  // up to 4 parts, the others up to 2.
  for (int i = 0; i < 140; ++i) keywords.push_back(RandomKeyword(m_corpus, rng, i % 4 == 3 ? 4 : 2));
  for (int scope = 0; scope < 3; ++scope) {
    CIndex index;
    ASSERT_TRUE(index.Open(m_fixture.data(), format::kBaseName, IndexTypeOf(scope)));
    // Makes sure the parameter took effect; otherwise both variants of a seed could test the same
    // path unnoticed.
    ASSERT_EQ(index.RenumberedLists() != nullptr, std::get<1>(GetParam()));
    for (const std::u16string& keyword : keywords) {
      for (bool variants : {false, true}) {
        SCOPED_TRACE(Describe(keyword, scope, variants));
        std::vector<std::uint32_t> counts = OracleCounts(oracle, m_corpus, keyword, scope, variants);
        const Query query = ParseQuery(keyword);
        SearchResult r;
        // A keyword made only of characters without a slot may parse to nothing. r then stays
        // empty, and the oracle must find no hits either. The first entry is enough, since
        // RandomKeyword writes no spaces.
        if (!query.keywords.empty()) LookupKeyword(index, query.keywords[0], LookupMode::kReplace, variants, r);
        Found want;
        // A single keyword's documents are expected in ascending order, without those that have no
        // hit.
        for (std::uint32_t d = 0; d < counts.size(); ++d)
          if (counts[d]) {
            want.docs.push_back(d);
            want.hits.push_back(counts[d]);
          }
        EXPECT_EQ(ResultOf(r), want);
        // Where the hits stand: many pages at once (on the renumbered
        // lists where there are some) as page by page (on the index's).
        const std::vector<DocumentHits> many = FindHitsInDocuments(index, query, variants, r.docs);
        // many is parallel to r.docs. Positions must agree between the two ways of finding them,
        // and their number must equal the count that the lookup gave.
        for (std::size_t i = 0; i < r.docs.size(); ++i) {
          const DocumentHits one = FindDocumentHits(index, query, variants, r.docs[i]);
          ASSERT_EQ(many[i].keywords.size(), 1u);
          ASSERT_EQ(one.keywords.size(), 1u);
          EXPECT_EQ(many[i].keywords[0].positions, one.keywords[0].positions) << "page " << r.docs[i];
          EXPECT_EQ(many[i].keywords[0].Count(), r.hits[i]) << "page " << r.docs[i];
        }
      }
    }
  }
}

// "and" and "or" of two or three keywords, then the result rows of every
// contents record as the range and of the whole work.
TEST_P(GeneratedCorpusSearch, CombinedQueriesAndRowsAgreeWithBruteForce) {
  std::mt19937 rng(Seed() * 104729u + 3);
  SearchOracle oracle(m_corpus.groups);
  for (int scope = 0; scope < 3; ++scope) {
    CIndex index;
    ASSERT_TRUE(index.Open(m_fixture.data(), format::kBaseName, IndexTypeOf(scope)));
    for (int q = 0; q < 25; ++q) {
      const int n = std::uniform_int_distribution<int>(2, 3)(rng);
      std::vector<std::u16string> keywords;
      // Varies the blanks: some queries start with a space, and every third has two spaces after
      // each keyword, the last included. None of this may add a keyword or change the result.
      std::u16string query = q % 5 == 0 ? u" " : u"";
      for (int i = 0; i < n; ++i) {
        keywords.push_back(RandomKeyword(m_corpus, rng, 2));
        query += keywords.back() + (q % 3 == 0 ? u"  " : i + 1 < n ? u" " : u"");
      }
      for (bool any : {false, true}) {
        for (bool variants : {false, true}) {
          SCOPED_TRACE(Describe(query, scope, variants) + (any ? " or" : " and"));
          Found want;
          std::vector<std::vector<std::uint32_t>> counts;
          // One list per keyword, so a keyword drawn twice adds its hits twice.
          for (const auto& k : keywords) counts.push_back(OracleCounts(oracle, m_corpus, k, scope, variants));
          if (any) {
            // The first keyword's documents ascending, then each later
            // keyword's new documents ascending; hits add up.
            for (const auto& c : counts)
              for (std::uint32_t d = 0; d < c.size(); ++d) {
                // With counts {0,2,0,1} and then {3,1,0,0}, the first keyword gives documents 1
                // and 3. The second appends 0 and adds one hit to 1, so the result is 1, 3, 0 with
                // 3, 1, 3 hits.
                if (!c[d]) continue;
                auto at = std::find(want.docs.begin(), want.docs.end(), d);
                if (at == want.docs.end()) {
                  want.docs.push_back(d);
                  want.hits.push_back(c[d]);
                } else {
                  want.hits[static_cast<std::size_t>(at - want.docs.begin())] += c[d];
                }
              }
          } else {
            // The same two lists under "and" leave only document 1, with 2 + 1 = 3 hits.
            for (std::uint32_t d = 0; d < m_corpus.docs.size(); ++d) {
              std::uint32_t sum = 0;
              bool all = true;
              for (const auto& c : counts) {
                all = all && c[d] > 0;
                sum += c[d];
              }
              if (all) {
                want.docs.push_back(d);
                want.hits.push_back(sum);
              }
            }
          }

          Found got = ResultOf(Search(index, ParseQuery(query, any ? MatchMode::kAny : MatchMode::kAll), variants));
          // Stops at a mismatch, because the rows below are worked out from got and would only
          // repeat the error.
          ASSERT_EQ(got, want);

          for (std::size_t f = 0; f < m_corpus.folders.size(); ++f) {
            const GeneratedFolder& folder = m_corpus.folders[f];
            SCOPED_TRACE("range " + folder.name + " level " + std::to_string(folder.level));
            ContentsNodeTag* node = FindNode(m_contents.m_pRootNode.get(), m_contents.m_NodeItem[f + 1]);
            ASSERT_NE(node, nullptr);
            // Starts from the search's own result, already checked above, so a failure here points
            // at the building of the rows.
            auto [rows, total] = ExpectedRows(m_corpus, got, folder.firstDoc, folder.docCount);
            ResultRowSet result = BuildResultRows(*node, got.docs, got.hits);
            EXPECT_EQ(RowsOf(result), rows);
            EXPECT_EQ(result.total, total);
          }
          // The whole work is the range from document 0 over the full count, and has to give the
          // rows of the complete result.
          auto [rows, total] = ExpectedRows(m_corpus, got, 0, m_corpus.docs.size());
          ResultRowSet result = BuildResultRowsWhole(*m_contents.m_pRootNode, got.docs, got.hits);
          EXPECT_EQ(RowsOf(result), rows);
          EXPECT_EQ(result.total, total);
        }
      }
    }
  }
}

// Five seeds, each with and without renumbered lists, run both tests ten times.
INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedCorpusSearch,
                         ::testing::Combine(::testing::Values(1u, 2u, 3u, 4u, 5u), ::testing::Bool()));

}  // namespace
}  // namespace nadr::test
