// Marking by keyword text (MakeKeywordHitPage): reading the page, the page-number rule, the
// keyword loop with its done-keyword set and anchor numbering, and the
// whole page built from a data set made by the builder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/filelist.h"
#include "render/renderfixture.h"
#include "support/corpusfixture.h"

namespace nadr {
namespace {

using test::A;
using test::AsString;
using test::GeneratedPage;
using test::M;
using test::StoredPage;

// A test writes its records with Open and then asks for pages by document number, which is the
// record's place in the vector. Being declared last, m_list is destroyed before m_tmp.
class HitPageTest : public ::testing::Test {
 protected:
  // A failed ASSERT in this helper leaves the helper alone; the calling test goes on with a list
  // that did not open.
  void Open(const std::vector<test::RecordSpec>& records) {
    test::WriteFileList(m_tmp.root() + "/fl", records);
    ASSERT_TRUE(m_list.Open(m_tmp.root() + "/fl")) << m_list.LastError().message();
  }
  // The output starts empty on each call, so the returned string is what this one call wrote. The
  // anchor count comes back through the pointer.
  std::string Page(int doc, std::u16string_view keywords, int scope, int* anchors) {
    std::vector<char> out;
    *anchors = test::KeywordHitPage(m_list, doc, out, keywords, scope);
    return AsString(out);
  }

  test::CorpusFixture m_tmp;  // only for its temporary folder
  CFileList m_list;
};

// The number is read after the last backslash and needs a "." behind it, else it counts as 0. Its
// remainder by two picks the section: 12 gives 0 and the first cell, 13 gives 1 and the second
// cell. In C++ the remainder of -13 is -1, which selects the title, while -12 gives 0 again.
TEST_F(HitPageTest, PageNumberParityChoosesTheSearchedSection) {
  struct Case {
    std::string name;
    int section;  // 0 title, 1 first cell, 2 second cell
  };
  const std::vector<Case> cases = {
      {"v\\0012.htm", 1},    {"v\\0013.htm", 2},     {"0013.htm", 1},  // no backslash: page 0
      {"v\\0013", 1},        {"v.1\\0013", 1},                         // no "." after the last backslash
      {"v\\-0013.htm", 0},   {"v\\+0013.htm", 2},    {"v\\ 13x.htm", 2},
      {"a\\b\\0013.htm", 2}, {"v\\13.5.htm", 2},     {"v\\x13.htm", 1},  // no digits: 0
      {"v\\-0012.htm", 1},   {"a\\13\\0012.htm", 1},
  };
  // All names go into one list in table order, so case i is document i.
  std::vector<test::RecordSpec> records;
  for (const Case& c : cases) records.push_back({c.name, StoredPage("甲", "甲", "甲")});
  Open(records);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // The three sections hold the same character, so a wrongly chosen section shows as a mark in
    // the wrong place and not as a missing one.
    std::string s[3] = {"甲", "甲", "甲"};
    s[cases[i].section] = A(0) + M("甲");
    int anchors = -1;
    EXPECT_EQ(Page(static_cast<int>(i), u"甲", 0, &anchors), GeneratedPage(s[0], s[1], s[2]));
    EXPECT_EQ(anchors, 1);
  }
}

// A query of blanks, ideographic spaces included, holds no keyword: the call returns 0 and does
// not touch the output. The last query is given its length of 2 so that the view really contains
// U+0000, which ends the query before 甲.
TEST_F(HitPageTest, NoKeywordLeavesOutAsItWas) {
  Open({{"v\\0002.htm", StoredPage("t", "甲", "")}});
  for (std::u16string_view q : {std::u16string_view(u""), std::u16string_view(u" "),
                                std::u16string_view(u"\u3000 \u3000"), std::u16string_view(u"\0甲", 2)}) {
    // The buffer is filled beforehand, since an empty one could not show the difference between
    // untouched and cleared.
    std::vector<char> out{'k', 'e', 'e', 'p'};
    EXPECT_EQ(test::KeywordHitPage(m_list, 0, out, q, 0), 0);
    EXPECT_EQ(AsString(out), "keep");
  }
}

// The same answer is wanted in three states: before the list is opened, for numbers outside the
// single record 0, and after Close. In each the count is 0 and the output keeps its byte.
TEST_F(HitPageTest, NothingIsReadFromAClosedListOrAMissingRecord) {
  std::vector<char> out{'k'};
  EXPECT_EQ(test::KeywordHitPage(m_list, 0, out, u"甲", 0), 0);  // never opened
  Open({{"v\\0002.htm", StoredPage("t", "甲", "")}});
  for (int doc : {-1, 1, 1000000}) {
    SCOPED_TRACE(doc);
    EXPECT_EQ(test::KeywordHitPage(m_list, doc, out, u"甲", 0), 0);
    EXPECT_EQ(AsString(out), "k");
  }
  m_list.Close();
  EXPECT_EQ(test::KeywordHitPage(m_list, 0, out, u"甲", 0), 0);
  EXPECT_EQ(AsString(out), "k");
}

TEST_F(HitPageTest, DamagedTextRangeGivesNoPage) {
  // The record claims more text than the text file holds.
  test::WriteFileList(m_tmp.root() + "/bad", {{"v\\0002.htm", StoredPage("t", "甲", "")}});
  // The text file is cut only after the list has been written, so the stored range of record 0 now
  // runs past its end.
  std::filesystem::resize_file(m_tmp.root() + "/bad/Index-fl.cnt", 10);
  CFileList list;
  // The result of Open is not checked here; the test rests on the page call giving 0 and leaving
  // the output alone.
  list.Open(m_tmp.root() + "/bad");
  std::vector<char> out{'k'};
  EXPECT_EQ(test::KeywordHitPage(list, 0, out, u"甲", 0), 0);
  EXPECT_EQ(AsString(out), "k");
}

// Each keyword is a pass over the page that the pass before it wrote, with one anchor counter
// running through them all. For 乙 甲 the first pass gives 0 and 1 to 乙, the second 2 and 3 to 甲,
// although 甲 stands first in the cell.
TEST_F(HitPageTest, KeywordLoop) {
  // The searched cell holds 甲乙丙甲乙.
  Open({{"v\\0002.htm", StoredPage("t", "甲乙丙甲乙", "m")}});
  struct Case {
    const char* what;
    std::u16string query;
    std::string cell;
    int anchors;
  };
  // Later passes meet the tags of earlier ones. After 甲乙 is marked, a closing tag stands between 乙
  // and 丙, so 乙丙 is no longer found; 乙 alone still is, inside the mark.
  const std::vector<Case> cases = {
      {"one keyword", u"甲", A(0) + M("甲") + "乙丙" + A(1) + M("甲") + "乙", 2},
      {"anchors of the first keyword come first, the second's continue", u"乙 甲",
       A(2) + M("甲") + A(0) + M("乙") + "丙" + A(3) + M("甲") + A(1) + M("乙"), 4},
      {"a second keyword's mark nests in the first's", u"甲乙\u3000乙",
       A(0) + M("甲" + A(2) + M("乙")) + "丙" + A(1) + M("甲" + A(3) + M("乙")), 4},
      {"a hit straddling the end of an earlier mark is not found", u"甲乙 乙丙",
       A(0) + M("甲乙") + "丙" + A(1) + M("甲乙"), 2},
      {"a keyword that matches nothing still rebuilds the page", u"無", "甲乙丙甲乙", 0},
      {"unmatched keyword between matched ones takes no number", u"丙 無 丙", "甲乙" + A(0) + M("丙") + "甲乙", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting at -1 tells a real count of 0 from a count that was never set.
    int anchors = -1;
    EXPECT_EQ(Page(0, c.query, 0, &anchors), GeneratedPage("t", c.cell, "m"));
    EXPECT_EQ(anchors, c.anchors);
  }
}

// A keyword whose bytes were already done is skipped, so repeats neither add marks nor use up
// anchor numbers. Without that, 甲 甲 would mark the same two places twice and count 4.
TEST_F(HitPageTest, DoneKeywordSet) {
  Open({{"v\\0002.htm", StoredPage("t", "甲乙丙甲乙", "m")}});
  // Each query gives the same page and count as its plain form.
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"甲 甲", u"甲"},
      {u"甲\u3000乙 甲", u"甲 乙"},
      {u"  甲\u3000\u3000 ", u"甲"},
      {u"甲 乙 甲乙 乙 甲", u"甲 乙 甲乙"},
      // A high surrogate that ends a keyword converts to nothing, so the
      // second keyword has the same bytes as the first.
      {u"甲 甲\xD800", u"甲"},
      {std::u16string(u"甲\0乙", 3), u"甲"},  // the string ends at U+0000
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& [query, plain] = cases[i];
    // The two counts start out different, so they can only compare equal if the calls set them.
    int a = -1, b = -2;
    EXPECT_EQ(Page(0, query, 0, &a), Page(0, plain, 0, &b));
    EXPECT_EQ(a, b);
  }
  // "甲" and "甲?" compile alike but are different keywords: both apply.
  int anchors = 0;
  // The set compares the keywords' bytes and not their compiled form. Each of the two passes finds
  // both 甲, the second one inside the marks of the first, which makes 2 + 2 anchors.
  Page(0, u"甲 甲?", 0, &anchors);
  EXPECT_EQ(anchors, 4);
}

// Both the old content and the page rebuilt by the 無 pass have to be gone. MarkKeyword itself
// appends, so the loop around it must not let the passes pile up in the output.
TEST_F(HitPageTest, OutHoldsOnlyTheLastPass) {
  Open({{"v\\0002.htm", StoredPage("t", "甲", "m")}});
  std::vector<char> out{'o', 'l', 'd'};
  EXPECT_EQ(test::KeywordHitPage(m_list, 0, out, u"無 甲", 0), 1);
  EXPECT_EQ(AsString(out), GeneratedPage("t", A(0) + M("甲"), "m"));
}

// The expected page is spelled out here and not made by GeneratedPage, so a change of the template
// shows up even if the helper changes with it.
TEST(HitPageBuilt, WholePageBytes) {
  test::CorpusFixture corpus;
  corpus.AddPageFile("01_經部", "01_周易", "01_卷一", 2,
                     "<html><head><title>卷一</title></head><body><table><tr><TD width=80>天地"
                     "<font size=-1 color=\"#993366\">天注</font>玄黃</TD><TD width=450><b>p2</b></TD>"
                     "</tr></table></body></html>");
  ASSERT_EQ(corpus.Build(), "");
  CFileList list;
  ASSERT_TRUE(list.Open(corpus.data())) << list.LastError().message();
  std::vector<char> out;
  // Scope 0 searches the text and the annotation alike: 天 is found once in each and takes 0 and 1,
  // then 黃 takes 2.
  EXPECT_EQ(test::KeywordHitPage(list, 0, out, u"天\u3000黃", 0), 3);
  const std::string expected =
      "<html><head>\t\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
      "<title>卷一</title></head><div align=\"center\"><center><BODY>\t\t<TABLE border=1 "
      "cellPadding=0 cellSpacing=1 class=wd_gray height=477 width=635 bordercolor=\"#FFCC66\">"
      "\t\t<tr>  <TD height=477 width=80 vAlign=top align=\"center\" background=\"../Back.gif\">"
      "<a name=\"0000\"></a><b style='color:red;background:#D9D9D9;'>天</b>地"
      "<font size=-1 color=\"#993366\"><a name=\"0001\"></a>"
      "<b style='color:red;background:#D9D9D9;'>天</b>注</font>玄<a name=\"0002\"></a>"
      "<b style='color:red;background:#D9D9D9;'>黃</b></TD>\t\t<TD height=477 width=450 "
      "vAlign=top align=\"center\"><b>p2</b></TD> \t\t</tr></table></div></div>\t\t"
      "</center></BODY></html>";
  EXPECT_EQ(AsString(out), expected);
}

}  // namespace
}  // namespace nadr
