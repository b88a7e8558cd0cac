// Keyword rules on small pages chosen for the fault each one shows.
#include <gtest/gtest.h>

#include "data/format.h"
#include "data/index.h"
#include "data/search.h"
#include "search/generatedcorpus.h"
#include "support/corpusfixture.h"

namespace nadr::test {
namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const std::string kNoteOpen = "<font size=-1 color=\"#993366\">";
const std::string kNoteClose = "</font>";

// Documents, in order; each is one page of one volume.
const std::vector<std::string> kPages = {
    /* 0 */ "一一一",                                     // 一一 overlaps itself: two hits
    /* 1 */ "一" + Repeat("三", 300) + "二",              // gap of exactly 300
    /* 2 */ "一" + Repeat("三", 301) + "二",              // gap of 301
    /* 3 */ "二三一",                                     // 二 only before 一
    /* 4 */ "一あ二",                                     // 一?二
    /* 5 */ "一あア二",                                   // one character too many for 一?二
    /* 6 */ "一二",                                       // nothing between
    /* 7 */ "一一二",                                     // 一*二: each 一 pairs with the same 二
    /* 8 */ "豈" + kNoteOpen + "𠀀" + kNoteClose + "丁",  // a phrase split by an annotation
    /* 9 */ "一、" + Repeat("。", 400) + "x 二",          // characters without a position between
    /* 10 */ "ア三三三ア",                                // one character three times
};

class LookupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_fixture = new CorpusFixture;
    for (std::size_t i = 0; i < kPages.size(); ++i)
      s_fixture->AddPage("01_甲", "01_乙", "01_丙", static_cast<int>(i + 1), kPages[i]);
    s_fixture->SetVariants("4E00,5F0C\n");
    ASSERT_EQ(s_fixture->Build(), "");
  }
  static void TearDownTestSuite() {
    delete s_fixture;
    s_fixture = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(m_index.Open(s_fixture->data(), format::kBaseName, format::kWholeText)); }

  static CorpusFixture* s_fixture;
  CIndex m_index;
};
CorpusFixture* LookupTest::s_fixture = nullptr;

// The first keyword of `text`, or an empty one.
Keyword K(std::u16string_view text) {
  Query q = ParseQuery(text);
  return q.keywords.empty() ? Keyword{} : q.keywords[0];
}

SearchResult Lookup(const CIndex& index, std::u16string_view keyword, bool variants = false) {
  SearchResult r;
  LookupKeyword(index, K(keyword), LookupMode::kReplace, variants, r);
  return r;
}

struct LookupCase {
  std::u16string keyword;
  std::vector<std::uint32_t> docs;
  std::vector<std::uint32_t> hits;
};

TEST_F(LookupTest, KeywordsFindTheirDocumentsAndHits) {
  const std::vector<LookupCase> cases = {
      {u"一一", {0, 7}, {2, 1}},
      {u"一", {0, 1, 2, 3, 4, 5, 6, 7, 9}, {3, 1, 1, 1, 1, 1, 1, 2, 1}},
      {u"三", {1, 2, 3, 10}, {300, 301, 1, 3}},
      // 一*二: 300 characters between still match, 301 do not; 二 before 一
      // does not; in 一一二 both 一 pair with the one 二.
      {u"一*二", {1, 4, 5, 6, 7, 9}, {1, 1, 1, 1, 2, 1}},
      {u"一?二", {4, 7}, {1, 1}},  // 一一二: the first 一, any one character, 二
      {u"一？二", {4, 7}, {1, 1}},
      {u"一??二", {5}, {1}},
      // A character without a slot takes no place: 一、二 is 一二.
      {u"一、二", {6, 7, 9}, {1, 1, 1}},
      {u"一二", {6, 7, 9}, {1, 1, 1}},
      // A "?" between two stars adds one place: 二 at least two after 一.
      {u"一*?*二", {1, 2, 4, 5, 7}, {1, 1, 1, 1, 1}},
      // Three parts chain through both gaps; 一 before 二 before 三.
      {u"一*二*三", {}, {}},
      {u"一*三*二", {1, 2}, {1, 1}},
      {u"一*一*二", {7}, {1}},
      // Leading stars are dropped, a run of stars is one.
      {u"**一**二", {1, 4, 5, 6, 7, 9}, {1, 1, 1, 1, 2, 1}},
      // Leading parts of "?" only are ignored: ?*一二 is 一二.
      {u"?*一二", {6, 7, 9}, {1, 1, 1}},
      {u"？？*一二", {6, 7, 9}, {1, 1, 1}},
      // A trailing "?" adds a place and no constraint.
      {u"二?", {1, 2, 3, 4, 5, 6, 7, 9}, {1, 1, 1, 1, 1, 1, 1, 1}},
      {u"?二", {1, 2, 3, 4, 5, 6, 7, 9}, {1, 1, 1, 1, 1, 1, 1, 1}},
      // Characters outside the basic plane and compatibility ideographs; in
      // the whole text the phrase is found as written and, with the
      // annotation left out, as 豈丁.
      {u"豈𠀀丁", {8}, {1}},
      {u"豈丁", {8}, {1}},
      {u"𠀀", {8}, {1}},
      {u"豈?丁", {8}, {1}},
      // Characters that all occur but never side by side.
      {u"二一", {}, {}},
      // A character absent from the index, and keywords of wildcards only
      // or of characters without a slot.
      {u"七", {}, {}},
      {u"一七", {}, {}},
      {u"?", {}, {}},
      {u"*", {}, {}},
      {u"?*?", {}, {}},
      {u"、。", {}, {}},
      {u"", {}, {}},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.keyword));
    const SearchResult r = Lookup(m_index, c.keyword);
    EXPECT_EQ(r.docs, c.docs);
    EXPECT_EQ(r.hits, c.hits);
  }
}

TEST_F(LookupTest, MainTextReadsThroughTheAnnotation) {
  CIndex main;
  ASSERT_TRUE(main.Open(s_fixture->data(), format::kBaseName, format::kMainText));
  // The annotation between 豈 and 丁 is invisible to a phrase of the main
  // text, and "?" counts main-text characters only.
  const std::vector<std::pair<std::u16string, bool>> cases = {{u"豈丁", true}, {u"豈?丁", false}, {u"豈𠀀丁", false}};
  for (const auto& [keyword, found] : cases) {
    SCOPED_TRACE(ToUtf8(keyword));
    EXPECT_EQ(Lookup(main, keyword).docs, found ? std::vector<std::uint32_t>{8} : std::vector<std::uint32_t>{});
  }
  CIndex notes;
  ASSERT_TRUE(notes.Open(s_fixture->data(), format::kBaseName, format::kAnnotations));
  EXPECT_EQ(Lookup(notes, u"𠀀").docs, std::vector<std::uint32_t>{8});
  EXPECT_TRUE(Lookup(notes, u"豈").docs.empty());
}

TEST_F(LookupTest, VariantsWidenACharacterToItsGroup) {
  // 弌 is only in the variant table, never in the text.
  EXPECT_TRUE(Lookup(m_index, u"弌弌").docs.empty());
  const SearchResult r = Lookup(m_index, u"弌弌", true);
  EXPECT_EQ(r.docs, (std::vector<std::uint32_t>{0, 7}));
  EXPECT_EQ(r.hits, (std::vector<std::uint32_t>{2, 1}));
}

TEST_F(LookupTest, ALongKeywordIsSearchedWhole) {
  // 302 characters, past any 300-unit buffer: found only where it stands whole.
  const std::u16string keyword = u"一" + std::u16string(300, u'三') + u"二";
  EXPECT_EQ(Lookup(m_index, keyword).docs, std::vector<std::uint32_t>{1});
  const std::u16string tooLong = u"一" + std::u16string(301, u'三') + u"二";
  EXPECT_EQ(Lookup(m_index, tooLong).docs, std::vector<std::uint32_t>{2});
  // A star after 300 more units still counts as a gap.
  const std::u16string starred = std::u16string(150, u'三') + u"*" + std::u16string(151, u'三') + u"二";
  EXPECT_EQ(Lookup(m_index, starred).docs, std::vector<std::uint32_t>{2});
}

TEST_F(LookupTest, ModesReplaceUniteAndIntersect) {
  SearchResult r;
  LookupKeyword(m_index, K(u"二三"), LookupMode::kReplace, false, r);  // doc 3
  LookupKeyword(m_index, K(u"一一"), LookupMode::kUnite, false, r);    // docs 0, 7
  EXPECT_EQ(r.docs, (std::vector<std::uint32_t>{3, 0, 7}));
  // A document found before keeps its place and gains the hits.
  LookupKeyword(m_index, K(u"一二"), LookupMode::kUnite, false, r);  // docs 6, 7, 9
  EXPECT_EQ(r.docs, (std::vector<std::uint32_t>{3, 0, 7, 6, 9}));
  EXPECT_EQ(r.hits, (std::vector<std::uint32_t>{1, 2, 2, 1, 1}));
  // Intersection keeps the found (ascending) order and adds the hits.
  EXPECT_EQ(LookupKeyword(m_index, K(u"一"), LookupMode::kIntersect, false, r), 5u);
  EXPECT_EQ(r.docs, (std::vector<std::uint32_t>{0, 3, 6, 7, 9}));
  EXPECT_EQ(r.hits, (std::vector<std::uint32_t>{5, 2, 2, 4, 2}));
  // An empty keyword: unite leaves the result, intersect and replace empty it.
  EXPECT_EQ(LookupKeyword(m_index, K(u"七"), LookupMode::kUnite, false, r), 5u);
  EXPECT_EQ(LookupKeyword(m_index, K(u"七"), LookupMode::kIntersect, false, r), 0u);
  EXPECT_TRUE(r.docs.empty() && r.hits.empty());
}

TEST_F(LookupTest, SearchAllAndAny) {
  struct Case {
    std::u16string query;
    bool any;
    std::vector<std::uint32_t> docs, hits;
  };
  const std::vector<Case> cases = {
      {u"一 二", false, {1, 2, 3, 4, 5, 6, 7, 9}, {2, 2, 2, 2, 2, 2, 3, 2}},
      {u"一\u3000二", false, {1, 2, 3, 4, 5, 6, 7, 9}, {2, 2, 2, 2, 2, 2, 3, 2}},
      {u"ア 二", false, {5}, {2}},
      {u"ア 二", true, {5, 10, 1, 2, 3, 4, 6, 7, 9}, {2, 2, 1, 1, 1, 1, 1, 1, 1}},
      {u"  ア   ア ", false, {5, 10}, {2, 4}},
      // An absent keyword empties "and" and adds nothing to "or".
      {u"一 七", false, {}, {}},
      {u"ア 七", true, {5, 10}, {1, 2}},
      {u"七 ア", true, {5, 10}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.query) + (c.any ? " or" : " and"));
    const Query query = ParseQuery(c.query, c.any ? MatchMode::kAny : MatchMode::kAll);
    const SearchResult r = Search(m_index, query, false);
    EXPECT_EQ(r.docs, c.docs);
    EXPECT_EQ(r.hits, c.hits);
  }
}

TEST_F(LookupTest, ARefusedOrEmptyQueryFindsNothing) {
  const std::vector<std::pair<std::u16string, QueryCheck>> cases = {
      {u"一a", QueryCheck::kRefused},    {u"abc", QueryCheck::kRefused}, {u"1", QueryCheck::kRefused},
      {u"一\t二", QueryCheck::kRefused}, {u" ", QueryCheck::kEmpty},     {u"", QueryCheck::kEmpty},
      {u"\u3000", QueryCheck::kEmpty},
  };
  for (const auto& [text, check] : cases) {
    SCOPED_TRACE(ToUtf8(text));
    for (MatchMode mode : {MatchMode::kAll, MatchMode::kAny}) {
      const Query query = ParseQuery(text, mode);
      EXPECT_EQ(query.check, check);
      EXPECT_TRUE(query.keywords.empty());
      EXPECT_TRUE(Search(m_index, query, false).docs.empty());
    }
  }
}

// The first 一 cannot reach 二 within the gap, the second can: a lookup that
// gave up on the document after the first one's gap failed would miss it.
TEST(ThreeParts, AChainFromALaterOccurrenceIsFound) {
  CorpusFixture fixture;
  fixture.AddPage("01_甲", "01_乙", "01_丙", 1,
                  "一" + Repeat("三", 149) + "一" + Repeat("四", 249) + "二" + Repeat("四", 49) + "五");
  ASSERT_EQ(fixture.Build(), "");
  CIndex index;
  ASSERT_TRUE(index.Open(fixture.data(), format::kBaseName, format::kWholeText));
  for (const char16_t* keyword : {u"一*二*五", u"一*二", u"三*二*五"}) {
    SCOPED_TRACE(ToUtf8(keyword));
    const SearchResult r = Lookup(index, keyword);
    EXPECT_EQ(r.docs, std::vector<std::uint32_t>{0});
  }
  EXPECT_EQ(Lookup(index, u"一*二*五").hits, std::vector<std::uint32_t>{1});
  // The 三 at positions 99 to 149 have at most 300 places before 二 at 400.
  EXPECT_EQ(Lookup(index, u"三*二*五").hits, std::vector<std::uint32_t>{51});
}

TEST(SearchClosedIndex, FindsNothing) {
  CIndex never;
  const Query query = ParseQuery(u"一 二");
  EXPECT_TRUE(SearchAll(never, query, true).docs.empty());
  EXPECT_TRUE(SearchAny(never, query, false).docs.empty());
  EXPECT_TRUE(CompileKeyword(never, query.keywords[0], false).empty);

  CIndex failed;
  EXPECT_FALSE(failed.Open("/nonexistent-nadr-folder", format::kBaseName, format::kWholeText));
  EXPECT_TRUE(Search(failed, ParseQuery(u"一"), true).docs.empty());
}

TEST(CountKeywords, CountsOrRefuses) {
  const std::vector<std::pair<std::u16string, int>> cases = {
      {u"一 二", 2},  {u"一\u3000二", 2}, {u"  一  ", 1}, {u"*", 1},      {u"? *", 2},
      {u"一a", 0},    {u"abc", 0},        {u"1", 0},      {u"", 0},       {u"   ", 0},
      {u"一\t二", 0}, {u"一、二", 1},     {u"\u00E9", 0}, {u"\u0100", 1}, {u"𠀀 ア", 2},
  };
  for (const auto& [query, count] : cases) {
    SCOPED_TRACE(ToUtf8(query));
    EXPECT_EQ(CountKeywords(query), count);
  }
}

TEST_F(LookupTest, CompiledKeywordsHoldReadersAndSegments) {
  struct Case {
    std::u16string keyword;
    std::uint32_t length;
    std::vector<std::uint32_t> places, segReaders, segEnd;
  };
  const std::vector<Case> cases = {
      {u"**一**二", 2, {0, 1}, {1, 1}, {1, 2}},
      {u"一?二", 3, {0, 2}, {2}, {2}},
      {u"?一", 2, {1}, {1}, {1}},
      {u"一?", 2, {0}, {1}, {1}},
      {u"一*?*二", 3, {0, 2}, {1, 1}, {1, 2}},  // the "?" part has no reader
      {u"?*一二", 2, {0, 1}, {2}, {2}},
      {u"一、二", 2, {0, 1}, {2}, {2}},
      {u"𠀀豈", 2, {0, 1}, {2}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.keyword));
    KeywordPattern p = CompileKeyword(m_index, K(c.keyword), false);
    ASSERT_FALSE(p.empty);
    EXPECT_EQ(p.length, c.length);
    std::vector<std::uint32_t> places;
    for (const KeywordReader& r : p.readers) places.push_back(r.place);
    EXPECT_EQ(places, c.places);
    EXPECT_EQ(p.segReaders, c.segReaders);
    EXPECT_EQ(p.segEnd, c.segEnd);
  }
  // With variants, 一 reads the list of its group.
  EXPECT_EQ(CompileKeyword(m_index, K(u"一"), true).readers.at(0).slot, format::kVariantSlotBase);
  EXPECT_EQ(CompileKeyword(m_index, K(u"一"), false).readers.at(0).slot, 0x4E00u - 0x3400u);
}

}  // namespace
}  // namespace nadr::test
