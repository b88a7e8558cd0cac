// Leaving written forms out of a search: on random corpora a form left out
// takes exactly the hits that the form alone finds without variants; on a
// small corpus, which documents stay under "and" and "or" and how a keyword
// typed twice counts; one page's hits without a form.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

#include "data/format.h"
#include "data/formfilter.h"
#include "data/search.h"
#include "data/searchedtext.h"
#include "data/writtenforms.h"
#include "search/generatedcorpus.h"

namespace nadr::test {
namespace {

std::map<std::uint32_t, std::uint32_t> HitsByDoc(const SearchResult& result) {
  std::map<std::uint32_t, std::uint32_t> byDoc;
  for (std::size_t i = 0; i < result.size(); ++i) byDoc[result.docs[i]] += result.hits[i];
  return byDoc;
}

// True when `part` lists its documents in the order `whole` lists them.
bool KeepsOrder(const SearchResult& part, const SearchResult& whole) {
  std::size_t next = 0;
  for (std::uint32_t doc : part.docs) {
    while (next < whole.size() && whole.docs[next] != doc) ++next;
    if (next == whole.size()) return false;
    ++next;
  }
  return true;
}

class RandomForms : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override {
    std::mt19937 rng(GetParam());
    m_corpus = GenerateCorpus(m_fixture, rng);
    ASSERT_EQ(m_fixture.Build(), "");
    // These tools are checked against the positions as the page writes
    // them; reading phrases through notes and punctuation is checked by
    // the search's own tests (readingrules_test, generatedsearch_test).
    std::filesystem::remove(m_fixture.data() + "/" + std::string(format::kSpansFileName));
    ASSERT_TRUE(m_index.Open(m_fixture.data(), "Index", 0));
  }
  CorpusFixture m_fixture;
  GeneratedCorpus m_corpus;
  CIndex m_index;
};

TEST_P(RandomForms, LeavingAFormOutTakesExactlyItsHits) {
  std::mt19937 rng(GetParam() * 7u + 3);
  int several = 0;  // queries found in more than one form
  for (int q = 0; q < 40; ++q) {
    const std::u16string text = RandomKeyword(m_corpus, rng, q % 4 == 3 ? 2 : 1);
    const Query query = ParseQuery(text);
    if (!query.ok()) continue;
    SCOPED_TRACE(ToUtf8(text));
    const SearchResult found = Search(m_index, query, true);
    std::vector<std::uint32_t> docs = found.docs;
    std::sort(docs.begin(), docs.end());

    // The table counts the forms as CountWrittenForms does.
    const FormFilter table = FormFilter::Count(m_index, query, true, docs);
    const std::vector<FormTally> forms = CountWrittenForms(m_index, query, true, docs);
    const std::vector<FormTally> tabled = table.Forms(docs);
    ASSERT_EQ(tabled.size(), forms.size());
    for (std::size_t i = 0; i < forms.size(); ++i) {
      EXPECT_EQ(tabled[i].keyword, forms[i].keyword);
      EXPECT_EQ(tabled[i].form, forms[i].form);
      EXPECT_EQ(tabled[i].hits, forms[i].hits);
      EXPECT_EQ(tabled[i].pages, forms[i].pages);
      EXPECT_EQ(tabled[i].typed, forms[i].typed);
    }

    several += forms.size() > 1;
    FormSet all;
    for (const FormTally& f : forms) {
      SCOPED_TRACE("without " + ToUtf8(f.form));
      all.insert({f.keyword, f.form});
      const SearchResult kept = FilterWrittenForms(m_index, query, true, found, {{f.keyword, f.form}});
      EXPECT_TRUE(KeepsOrder(kept, found));
      EXPECT_EQ(kept.TotalHits(), found.TotalHits() - f.hits);
      const Query alone = ParseQuery(f.form);
      if (alone.keywords.front().HasGap()) continue;  // chains of "*" may pair up differently
      // Without variants the form alone finds the hits that went.
      std::map<std::uint32_t, std::uint32_t> want = HitsByDoc(found);
      for (const auto& [doc, hits] : HitsByDoc(Search(m_index, alone, false)))
        if ((want[doc] -= hits) == 0) want.erase(doc);
      EXPECT_EQ(HitsByDoc(kept), want);
    }
    EXPECT_EQ(FilterWrittenForms(m_index, query, true, found, all).size(), 0u);
    // A form that was not found changes nothing; neither does an empty set.
    const SearchResult same = table.Apply(found, {{0, u"七七"}});
    EXPECT_EQ(same.docs, found.docs);
    EXPECT_EQ(same.hits, found.hits);
  }
  EXPECT_GT(several, 5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomForms, ::testing::Values(1u, 2u, 3u));

// 国 and 國 are variants. Page by page (documents 0-4):
//   國家人民  国家人民  國家國家国家  国家人民人民  人民
class SmallForms : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_fixture = new CorpusFixture;
    s_fixture->SetVariants("56FD,570B\n");
    const char* const pages[] = {"國家人民", "国家人民", "國家國家国家", "国家人民人民", "人民"};
    int page = 1;
    for (const char* text : pages) s_fixture->AddPage("01_a", "01_b", "01_c", page++, text);
    ASSERT_EQ(s_fixture->Build(), "");
  }
  static void TearDownTestSuite() {
    delete s_fixture;
    s_fixture = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(m_index.Open(s_fixture->data(), "Index", 0)); }

  static CorpusFixture* s_fixture;
  CIndex m_index;
};
CorpusFixture* SmallForms::s_fixture = nullptr;

TEST_F(SmallForms, DocumentsStayByTheMatchMode) {
  struct Case {
    const char16_t* query;
    MatchMode mode;
    FormSet excluded;
    std::vector<std::uint32_t> docs, hits;  // in result order
  } cases[] = {
      {u"國家", MatchMode::kAll, {{0, u"国家"}}, {0, 2}, {1, 2}},
      {u"國家", MatchMode::kAll, {{0, u"國家"}}, {1, 2, 3}, {1, 1, 1}},
      {u"國家", MatchMode::kAll, {{0, u"国家"}, {0, u"國家"}}, {}, {}},
      {u"國家", MatchMode::kAll, {{0, u"囯家"}}, {0, 1, 2, 3}, {1, 1, 3, 1}},
      // "and": a page whose 國家 are all 国家 no longer holds every keyword.
      {u"國家 人民", MatchMode::kAll, {{0, u"国家"}}, {0}, {2}},
      // "or": it keeps its 人民; the order of the search stays (人民 first).
      {u"人民 國家", MatchMode::kAny, {{1, u"国家"}}, {0, 1, 3, 4, 2}, {2, 1, 2, 1, 2}},
      // Typed twice, a keyword's hits count twice, and so do those left out.
      {u"國家 國家", MatchMode::kAll, {{0, u"国家"}}, {0, 2}, {2, 4}},
  };
  for (const Case& c : cases) {
    const Query query = ParseQuery(c.query, c.mode);
    SCOPED_TRACE(ToUtf8(c.query));
    const SearchResult kept = FilterWrittenForms(m_index, query, true, Search(m_index, query, true), c.excluded);
    EXPECT_EQ(kept.docs, c.docs);
    EXPECT_EQ(kept.hits, c.hits);
  }
}

TEST_F(SmallForms, OnePageKeepsTheHitsOfTheFormsLeft) {
  const Query query = ParseQuery(u"國家");
  const DocumentHits hits = FindDocumentHits(m_index, query, true, 2);
  SearchedTextReader page;
  ASSERT_TRUE(page.Read(m_index, 2));
  struct Case {
    FormSet excluded;
    std::vector<std::uint32_t> positions;
  } cases[] = {
      {{}, {0, 1, 2, 3, 4, 5}},
      {{{0, u"国家"}}, {0, 1, 2, 3}},
      {{{0, u"國家"}}, {4, 5}},
      {{{0, u"國家"}, {0, u"国家"}}, {}},
  };
  for (const Case& c : cases) {
    const DocumentHits kept = FilterDocumentHits(query, hits, page.chars, c.excluded);
    std::vector<std::uint32_t> positions;
    for (const KeywordHits& kh : kept.keywords)
      positions.insert(positions.end(), kh.positions.begin(), kh.positions.end());
    EXPECT_EQ(positions, c.positions);
  }
  // Without the page's characters every hit counts as typed.
  EXPECT_TRUE(FilterDocumentHits(query, hits, {}, {{0, u"國家"}}).keywords.empty());
  EXPECT_EQ(FilterDocumentHits(query, hits, {}, {{0, u"国家"}}).keywords.size(), 1u);
}

}  // namespace
}  // namespace nadr::test
