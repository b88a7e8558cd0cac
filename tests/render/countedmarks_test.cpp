// Result pages mark the hits that the search counted, where it counted them.
// Each row's page is one searched cell; the expected cell is written with
// A(n) (an anchor) and M(text) (a mark).
#include <gtest/gtest.h>

#include "data/format.h"
#include "data/index.h"
#include "render/renderfixture.h"
#include "render/resultpage.h"
#include "support/corpusfixture.h"

namespace nadr {
namespace {

using test::A;
using test::M;

// Cells and expected cells are built from the same opening and closing tags, so a case also shows
// that an annotation's own tags come through the marking unchanged.
const std::string kNote = "<font size=-1 color=\"#993366\">";
const std::string kEnd = "</font>";

// The cell text goes into the data set as it stands, tags included. The expected text differs from
// it by the anchors and marks alone, so a lost or moved byte fails the comparison.
struct Case {
  const char* why;
  std::string cell;
  std::u16string query;
  Scope scope;
  std::string marked;  // the cell as the result page writes it
};

// Hits are counted by position and may overlap, unlike matching by keyword text. In 一一一 the
// keyword 一一 hits at the first and at the second character: anchor 1 falls inside the first mark,
// and the third character gets a mark of its own, so no character is marked twice.
TEST(CountedMarks, MarkWhatTheSearchCounted) {
  const std::vector<Case> cases = {
      {"a plain keyword: the same bytes as matching its text", "天地玄黃天", u"天", Scope::kWhole,
       A(0) + M("天") + "地玄黃" + A(1) + M("天")},
      {"overlapping hits both count and both get an anchor", "一一一", u"一一", Scope::kWhole,
       A(0) + M("一" + A(1) + "一") + M("一")},
      {"punctuation and a line break take no position", "鏡中明。<br>波光", u"明?光", Scope::kWhole,
       "鏡中" + A(0) + M("明") + M(A(1) + "。") + "<br>" + M("波") + A(2) + M("光")},
      {"a phrase across an unindexed comma is one mark", "一、二", u"一二", Scope::kWhole, A(0) + M("一、二")},
      {"a mark is closed around a paragraph tag", "一<p>二", u"一二", Scope::kWhole, A(0) + M("一") + "<p>" + M("二")},
      {"the full-width question mark stands for one character", "一二三", u"一？三", Scope::kWhole,
       A(0) + M("一") + M(A(1) + "二") + A(2) + M("三")},
      {"a phrase across an annotation in the whole text", "豈" + kNote + "丁" + kEnd, u"豈丁", Scope::kWhole,
       A(0) + M("豈") + kNote + M("丁") + kEnd},
      {"the annotation scope marks inside the annotation only", "丁" + kNote + "丁" + kEnd, u"丁", Scope::kNotes,
       "丁" + kNote + A(0) + M("丁") + kEnd},
      {"a star spans a paragraph; overlapping chains are marked once", "一一<p>二", u"一*二", Scope::kWhole,
       A(0) + M("一") + "一<p>" + A(1) + M("二")},
      {"keywords keep their order: all anchors of the first, then the second", "乙甲乙", u"甲 乙", Scope::kWhole,
       A(1) + M("乙") + A(0) + M("甲") + A(2) + M("乙")},
      {"a character reference is marked whole", "&#x4E00;二", u"一二", Scope::kWhole, A(0) + M("&#x4E00;二")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    test::CorpusFixture corpus;
    corpus.AddPage("01_a", "01_b", "01_c", 2, c.cell);
    ASSERT_EQ(corpus.Build(), "");
    CIndex index;
    // The kind of index opened follows from the case's scope, and the same scope is passed on to
    // OpenResultPage, so the two have to agree.
    ASSERT_TRUE(index.Open(corpus.data(), format::kBaseName, IndexTypeOf(c.scope)));
    std::vector<char> out;
    OpenResultPage(index, ParseQuery(c.query), false, c.scope, 0, out);
    // The page was added as number 2, so its text is expected in the first cell and the page label
    // in the second.
    EXPECT_EQ(test::AsString(out), test::GeneratedPage("t", c.marked, "<b>p2</b>"));
  }
}

}  // namespace
}  // namespace nadr
