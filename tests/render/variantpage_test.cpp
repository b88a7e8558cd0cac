// Result pages with variant forms: the per-keyword list and the whole
// expansion give the same bytes; beyond the bounds the variant-aware
// matcher gives the same marks and always finishes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/codeconverter.h"
#include "data/filelist.h"
#include "data/index.h"
#include "data/variants.h"
#include "render/renderfixture.h"
#include "render/resultpage.h"
#include "render/variantmatcher.h"
#include "support/corpusfixture.h"

namespace nadr {
namespace {

// The variant pages of record `doc` of a file list.
int ExpandedPage(const CFileList& list, int doc, const VariantTable& table, std::vector<char>& out,
                 std::u16string_view query, int scope) {
  const test::StoredDocTag s = test::ReadStoredDoc(list, doc);
  return s.ok ? MakeExpandedHitPage(s.page, s.parity, table, out, query, scope) : 0;
}
int VariantPage(const CFileList& list, int doc, const VariantTable& table, std::vector<char>& out,
                std::u16string_view query, int scope, VariantPath* path = nullptr) {
  const test::StoredDocTag s = test::ReadStoredDoc(list, doc);
  return s.ok ? MakeVariantHitPage(s.page, s.parity, table, out, query, scope, path) : 0;
}
int MatchedPage(const CFileList& list, int doc, const VariantTable& table, std::vector<char>& out,
                std::u16string_view query, int scope) {
  const test::StoredDocTag s = test::ReadStoredDoc(list, doc);
  return s.ok ? MakeMatchedHitPage(s.page, s.parity, table, out, query, scope) : 0;
}

using test::AsString;
using test::StoredPage;

// 甲 and 乙 are variants; 丙 has a form outside the basic plane (U+20000)
// and is listed twice; 乙 appears again in a later group, where 丁 takes
// that group but 乙 keeps its first one.
const char* const kTable = "7532,4E59\n4E19,20000,4E19\n4E59,4E01\n";

class VariantPageTest : public ::testing::Test {
 protected:
  void SetUp() override { m_table.Parse(kTable); }
  void Open(const std::vector<test::RecordSpec>& records) {
    test::WriteFileList(m_tmp.root() + "/fl", records);
    ASSERT_TRUE(m_list.Open(m_tmp.root() + "/fl")) << m_list.LastError().message();
  }

  test::CorpusFixture m_tmp;
  CFileList m_list;
  VariantTable m_table;
};

TEST_F(VariantPageTest, PerKeywordListMatchesTheWholeExpansion) {
  // Random pages and queries over a small alphabet, so that forms repeat,
  // overlap and nest; the two exact ways must agree byte for byte.
  std::mt19937 rng(20240611);
  const std::vector<std::string> pieces = {
      "甲", "乙", "丙", "丁", "𠀀", "戊", "<p>", "<h4>", "a", "<font size=-1 color=\"#993366\">", "</font>"};
  const std::vector<std::u16string> tokens = {u"甲", u"乙", u"丙", u"丁", u"𠀀", u"戊", u"?", u"*"};
  const std::vector<std::u16string> separators = {u" ", u"\u3000", u"  ", u" \u3000"};
  auto pick = [&rng](const auto& v) { return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)]; };
  auto count = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

  std::vector<test::RecordSpec> records;
  for (int d = 0; d < 8; ++d) {
    std::string cell;
    for (int i = count(5, 40); i > 0; --i) cell += pick(pieces);
    records.push_back({"v\\" + std::to_string(d + 10) + ".htm", StoredPage("t", cell, cell)});
  }
  Open(records);

  int compared = 0;
  for (int round = 0; round < 400; ++round) {
    std::u16string query = count(0, 1) ? pick(separators) : u"";
    for (int k = count(1, 4); k > 0; --k) {
      for (int t = count(1, 4); t > 0; --t) query += pick(tokens);
      query += pick(separators);
    }
    if (CountVariantForms(m_table, query, kMaxVariantCombinations) > kMaxVariantCombinations) continue;
    const int doc = count(0, 7), scope = count(0, 2);
    SCOPED_TRACE(Utf16ToUtf8(query) + " doc " + std::to_string(doc) + " scope " + std::to_string(scope));
    std::u16string list;
    ASSERT_TRUE(VariantKeywordList(m_table, query, list));
    std::vector<char> exact, perKeyword;
    int a = ExpandedPage(m_list, doc, m_table, exact, query, scope);
    int b = test::KeywordHitPage(m_list, doc, perKeyword, list, scope);
    ASSERT_EQ(a, b);
    ASSERT_EQ(AsString(exact), AsString(perKeyword));
    VariantPath path;
    std::vector<char> chosen;
    EXPECT_EQ(VariantPage(m_list, doc, m_table, chosen, query, scope, &path), a);
    EXPECT_EQ(path, VariantPath::kPerKeyword);
    ++compared;
  }
  EXPECT_GT(compared, 100);
}

TEST_F(VariantPageTest, KeywordOrderOfTheList) {
  // Forms of the whole query vary the last character fastest: 甲 丙 gives
  // 甲 丙, 甲 𠀀, 甲 丙, 乙 丙, ... so the first keyword's other form comes last.
  std::u16string list;
  ASSERT_TRUE(VariantKeywordList(m_table, u"甲\u3000丙", list));
  EXPECT_EQ(list, u"甲 丙 𠀀 丙 乙");
  ASSERT_TRUE(VariantKeywordList(m_table, u"戊", list));
  EXPECT_EQ(list, u"戊");
}

TEST_F(VariantPageTest, SeparatorsOrNulInAGroupTakeTheWholeExpansion) {
  Open({{"v\\0002.htm", StoredPage("t", "甲 乙", "")}});
  struct Case {
    const char* table;
    std::u16string query;
  } cases[] = {
      {"20,7532\n", u"甲 乙"},       // a space may become 甲 and 甲 a space
      {"3000,20,4E59\n", u"甲 乙"},  // 乙 may become a separator
      {"0,7532\n", u"甲"},           // 甲 may become U+0000, which ends the joined text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    VariantTable table;
    table.Parse(c.table);
    std::u16string list;
    EXPECT_FALSE(VariantKeywordList(table, c.query, list));
    std::vector<char> a, b;
    VariantPath path;
    EXPECT_EQ(VariantPage(m_list, 0, table, a, c.query, 0, &path), ExpandedPage(m_list, 0, table, b, c.query, 0));
    EXPECT_EQ(path, VariantPath::kExpanded);
    EXPECT_EQ(AsString(a), AsString(b));
  }
  // Separators that only turn into each other keep the keywords.
  VariantTable spaces;
  spaces.Parse("3000,20\n7532,4E59\n");
  std::u16string list;
  EXPECT_TRUE(VariantKeywordList(spaces, u"甲 乙", list));
}

TEST_F(VariantPageTest, MatcherGivesTheSameMarksJustUnderTheBound) {
  // Twelve two-form characters: 4096 forms, the most the exact ways take
  // for one keyword. Where the forms' occurrences do not overlap, the
  // matcher marks the same stretches (its anchors follow the text, not the
  // order of the forms). Every block below has exactly the keyword's length.
  const std::u16string keyword = u"甲甲甲甲甲甲甲甲甲甲甲甲";
  ASSERT_EQ(CountVariantForms(m_table, keyword, kMaxVariantCombinations), 4096u);
  Open({{"v\\0002.htm",
         StoredPage("t", "乙甲乙甲乙甲乙甲乙甲乙甲丙甲甲甲甲甲甲甲甲甲甲甲甲戊乙乙乙乙乙乙乙乙乙乙乙乙", "")},
        {"v\\0004.htm", StoredPage("t", "乙甲乙甲乙甲丙甲甲甲甲甲甲戊乙乙乙乙乙乙", "")}});
  struct Case {
    int doc;
    std::u16string query;
    int anchors;
  } cases[] = {
      {0, keyword, 3},
      {1, u"甲甲甲甲甲甲 乙乙乙乙乙乙", 3},  // the second keyword's forms are all done already
      {0, u"丙?甲*戊", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.query));
    std::vector<char> exact, matched;
    VariantPath path;
    int a = VariantPage(m_list, c.doc, m_table, exact, c.query, 0, &path);
    EXPECT_NE(path, VariantPath::kMatcher);
    int b = MatchedPage(m_list, c.doc, m_table, matched, c.query, 0);
    EXPECT_EQ(a, c.anchors);
    EXPECT_EQ(b, c.anchors);
    int na = 0, nb = 0;
    EXPECT_EQ(test::StripAnchors(AsString(exact), &na), test::StripAnchors(AsString(matched), &nb));
    EXPECT_EQ(na, nb);
  }
}

TEST_F(VariantPageTest, HugeQueriesFinish) {
  // 400 two-form characters in one keyword: 2^400 forms of the whole query.
  std::u16string keyword;
  std::string text;
  for (int i = 0; i < 400; ++i) {
    keyword += i % 3 ? u"甲" : u"乙";
    text += i % 3 ? "乙" : "甲";
  }
  // Sixty keywords of one two-form character each: 2^60 combinations, but
  // only 120 keyword forms, which the exact way still takes.
  std::u16string many;
  for (int i = 0; i < 60; ++i) many += std::u16string(i % 2 ? u"甲" : u"丙") + (i % 2 ? u"戊" : u"") + u" ";
  Open({{"v\\0002.htm", StoredPage("t", text + "丙戊甲戊", "")}});

  std::vector<char> out;
  VariantPath path;
  EXPECT_EQ(VariantPage(m_list, 0, m_table, out, keyword, 0, &path), 1);
  EXPECT_EQ(path, VariantPath::kMatcher);
  EXPECT_EQ(VariantPage(m_list, 0, m_table, out, many, 0, &path), 2);
  EXPECT_EQ(path, VariantPath::kPerKeyword);
}

TEST(OpenResultPage, WithAndWithoutVariants) {
  test::CorpusFixture corpus;
  corpus.SetVariants("56FD,570B\n");  // 国 國
  corpus.AddPage("01_a", "01_b", "01_c", 2, "國<font size=-1 color=\"#993366\">国</font>家");
  ASSERT_EQ(corpus.Build(), "");
  CIndex index;
  ASSERT_TRUE(index.Open(corpus.data(), "Index", 0)) << index.LastError().message();
  std::vector<char> plain, widened, unchanged, same;
  EXPECT_EQ(OpenResultPage(index, ParseQuery(u"国"), false, Scope::kWhole, 0, plain), 1);
  EXPECT_EQ(OpenResultPage(index, ParseQuery(u"国"), true, Scope::kWhole, 0, widened), 2);
  // No character of the query has variants: the same page either way.
  EXPECT_EQ(OpenResultPage(index, ParseQuery(u"家\u3000無"), true, Scope::kWhole, 0, unchanged),
            OpenResultPage(index, ParseQuery(u"家\u3000無"), false, Scope::kWhole, 0, same));
  EXPECT_EQ(AsString(unchanged), AsString(same));
}

}  // namespace
}  // namespace nadr
