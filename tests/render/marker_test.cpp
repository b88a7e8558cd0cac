// The pattern compiler, the run marker and one keyword pass.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/filelist.h"
#include "render/hitmarker.h"
#include "render/keywordmarker.h"
#include "page/pagesections.h"
#include "render/renderfixture.h"

namespace nadr {
namespace {

using test::A;
using test::GeneratedPage;
using test::M;

// One expected piece of a compiled keyword: how it is joined to the piece before it, and its
// literal bytes.
struct SegSpec {
  int type;
  std::string text;
  int count;  // compared for fixed-gap literals only
};

struct CompileCase {
  std::string keyword;
  std::vector<SegSpec> segs;
};

TEST(PatternCompiler, Table) {
  const int L = Seg::kLeading, F = Seg::kFloating, G = Seg::kFixedGap;
  const std::vector<CompileCase> cases = {
      {"甲乙", {{L, "甲乙", 0}}},
      {"甲*乙", {{L, "甲", 0}, {F, "乙", 0}}},
      {"*甲", {{F, "甲", 0}}},
      {"甲**乙*", {{L, "甲", 0}, {F, "乙", 0}}},
      {"甲?乙", {{L, "甲", 0}, {G, "乙", 1}}},
      {"甲??乙", {{L, "甲", 0}, {G, "乙", 2}}},
      {"甲?乙???丙", {{L, "甲", 0}, {G, "乙", 1}, {G, "丙", 3}}},
      {"?甲", {{L, "甲", 0}}},
      {"甲?", {{L, "甲", 0}}},
      {"甲??", {{L, "甲", 0}}},
      {"*?甲", {{F, "甲", 0}}},
      {"甲*?乙", {{L, "甲", 0}, {F, "乙", 0}}},
      {"?*甲", {{F, "甲", 0}}},
      {"甲?乙*丙??丁?", {{L, "甲", 0}, {G, "乙", 1}, {F, "丙", 0}, {G, "丁", 2}}},
      {"甲*??*乙", {{L, "甲", 0}, {F, "乙", 0}}},
      {"？", {{L, "？", 0}}},  // the full-width sign is a character
      {"", {}},
      {"*", {}},
      {"?", {}},
      {"?*?", {}},
      {"**??**", {}},
  };
  for (const CompileCase& c : cases) {
    SCOPED_TRACE(c.keyword);
    std::vector<Seg> segs;
    ParsePattern(c.keyword, segs);
    // This has to stop the test on a mismatch, since the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(segs.size(), c.segs.size());
    for (std::size_t i = 0; i < segs.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(segs[i].type, c.segs[i].type);
      EXPECT_EQ(std::string(segs[i].text.begin(), segs[i].text.end()), c.segs[i].text);
      if (c.segs[i].type == G) {
        EXPECT_EQ(segs[i].count, c.segs[i].count);
      }
    }
  }
}

TEST(PatternCompiler, PieceCompletesTheLastSeg) {
  // ParsePiece fills the Seg that ParsePattern appended for the stretch.
  std::vector<Seg> segs(1);
  // The caller decides the type of the first piece and ParsePiece must leave it as set: "ab" stays
  // floating, and only "c" is appended, as a fixed gap of 1.
  segs[0].type = Seg::kFloating;
  const std::string stretch = "ab?c";
  ParsePiece(stretch.data(), stretch.data() + stretch.size(), segs);
  ASSERT_EQ(segs.size(), 2u);
  EXPECT_EQ(segs[0].type, Seg::kFloating);
  EXPECT_EQ(std::string(segs[0].text.begin(), segs[0].text.end()), "ab");
  EXPECT_EQ(segs[1].type, Seg::kFixedGap);
  EXPECT_EQ(segs[1].count, 1);
}

// The expected count is the number of anchors used in this run, not the counter's final value, so
// it stays the same whatever number the run starts from.
struct MarkCase {
  const char* what;
  std::string text, keyword;
  std::string marked;
  int anchors;
  int firstAnchor = 0;
};

// Each literal takes an anchor, and so does the stretch skipped by a fixed gap, so 甲?丙 uses three.
// A question mark skips three bytes, the length of these characters in UTF-8: in 甲ab丙 the last
// literal would have to start at byte 6 but starts at 5, so nothing matches. A star skips any
// length but stops at a paragraph or h4 tag.
TEST(Marker, Table) {
  const std::string open(kMarkOpen), close(kMarkClose);
  const std::vector<MarkCase> cases = {
      {"no match: copied, no anchor", "甲乙丙", "丁", "甲乙丙", 0},
      {"two plain matches, numbered in order", "甲乙甲", "甲", A(0) + M("甲") + "乙" + A(1) + M("甲"), 2},
      {"no overlap: 一一 in 一一一 once, over the first two", "一一一", "一一", A(0) + M("一一") + "一", 1},
      {"fixed gap: anchors before each literal and inside the gap's mark", "甲乙丙", "甲?丙",
       A(0) + M("甲") + open + A(1) + "乙" + close + A(2) + M("丙"), 3},
      {"two ? skip six bytes", "甲乙丙丁", "甲??丁", A(0) + M("甲") + open + A(1) + "乙丙" + close + A(2) + M("丁"), 3},
      {"star: the stretch between is not marked", "甲乙丙丁", "甲*丁", A(0) + M("甲") + "乙丙" + A(1) + M("丁"), 2},
      {"star does not cross <p>; the scan goes on after it", "甲<p>丁甲乙丁", "甲*丁",
       "甲<p>丁" + A(0) + M("甲") + "乙" + A(1) + M("丁"), 2},
      {"star does not cross <h4>", "甲<h4>甲丁<p>丁", "甲*丁", "甲<h4>" + A(0) + M("甲") + A(1) + M("丁") + "<p>丁", 2},
      {"a <p> where the floating literal itself starts does not stop it", "甲<p>乙", "甲*<p>乙",
       A(0) + M("甲") + A(1) + M("<p>乙"), 2},
      {"<P> is not a stop", "甲<P>乙", "甲*乙", A(0) + M("甲") + "<P>" + A(1) + M("乙"), 2},
      {"mixed: leading, floating, fixed gap", "甲乙丙丁戊", "甲*丙?戊",
       A(0) + M("甲") + "乙" + A(1) + M("丙") + open + A(2) + "丁" + close + A(3) + M("戊"), 4},
      {"fixed gap reaching the end: no match", "甲乙", "甲?丙", "甲乙", 0},
      {"fixed gap missing: no match", "甲乙丁", "甲?丙", "甲乙丁", 0},
      {"fixed-gap literal found later: the scan retries after the first literal", "甲乙丁甲乙丙", "甲?丙",
       "甲乙丁" + A(0) + M("甲") + open + A(1) + "乙" + close + A(2) + M("丙"), 3},
      {"? is three bytes: two ASCII letters are not a character", "甲ab丙", "甲?丙", "甲ab丙", 0},
      {"? is three bytes: three ASCII letters are", "甲abc丙", "甲?丙",
       A(0) + M("甲") + open + A(1) + "abc" + close + A(2) + M("丙"), 3},
      {"? at the end is ignored", "甲乙", "甲?", A(0) + M("甲") + "乙", 1},
      {"? at the start is ignored", "乙甲", "?甲", "乙" + A(0) + M("甲"), 1},
      {"? after * is ignored", "甲乙丙", "甲*?丙", A(0) + M("甲") + "乙" + A(1) + M("丙"), 2},
      {"leading * is a floating first literal", "乙甲<p>甲", "*甲", "乙" + A(0) + M("甲") + "<p>" + A(1) + M("甲"), 2},
      {"full-width question mark is a character", "甲乙丙甲？丙", "甲？丙", "甲乙丙" + A(0) + M("甲？丙"), 1},
      {"matches inside tags of the text as they stand", "<b>甲</b>", "甲", "<b>" + A(0) + M("甲") + "</b>", 1},
      {"only wildcards: copied", "甲乙", "*?*", "甲乙", 0},
      {"only *: copied", "甲乙", "*", "甲乙", 0},
      {"no bytes: copied", "甲乙", "", "甲乙", 0},
      {"empty run", "", "甲", "", 0},
      {"anchor 9999 has four digits, later ones are written whole", "甲甲甲", "甲",
       "<a name=\"9998\"></a>" + M("甲") + "<a name=\"9999\"></a>" + M("甲") + "<a name=\"10000\"></a>" + M("甲"), 3,
       9998},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The text put in beforehand shows that MarkPattern appends to the output and does not replace
    // it.
    std::string marked = "kept:";
    int anchor = c.firstAnchor;
    // The counter is read and written: it gives the number of the first anchor and comes back as
    // the next free one, which lets the following run or keyword carry on from it.
    MarkPattern(FilterItem{c.text, 0}, c.keyword, marked, anchor);
    EXPECT_EQ(marked, "kept:" + c.marked);
    EXPECT_EQ(anchor - c.firstAnchor, c.anchors);
  }
}

// Only the last 甲 has 丙 two characters further on, so the whole run is scanned for a single match
// with its three anchors. No time is measured; a scan that went back too far would show as a test
// that does not finish.
TEST(Marker, NearMissesStayLinear) {
  // 甲?丙 over 甲甲甲…: every attempt finds 甲 and looks for 丙 again; the
  // answer must still come back at once for a long run (no hang).
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "甲";
  text += "乙丙";
  std::string marked;
  int anchor = 0;
  MarkPattern(FilterItem{text, 0}, "甲?丙", marked, anchor);
  EXPECT_EQ(anchor, 3);
}

// One keyword pass: which runs the scope marks, and the page around them.
struct ScopeCase {
  // 0 marks the whole cell, 1 only what is outside annotations, 2 only what is inside them. Other
  // values mark nothing and leave the searched cell empty.
  int scope;
  std::string cell1;
  int anchors;
};

// The cell holds 甲 before, inside and after an annotation, so each scope gives a different set of
// marks. With scope 1 the hit after the annotation takes number 1, since the one passed over
// inside it uses no number.
TEST(KeywordPass, ScopeTable) {
  const std::string open = "<font size=-1 color=\"#993366\">";
  const std::string page = test::StoredPage("甲", "甲" + open + "甲</font>甲", "甲");
  const std::vector<ScopeCase> cases = {
      {0, A(0) + M("甲") + open + A(1) + M("甲") + "</font>" + A(2) + M("甲"), 3},
      {1, A(0) + M("甲") + open + "甲</font>" + A(1) + M("甲"), 2},
      {2, "甲" + open + A(0) + M("甲") + "</font>甲", 1},
      {3, "", 0},
      {-1, "", 0},
  };
  for (const ScopeCase& c : cases) {
    SCOPED_TRACE(c.scope);
    std::vector<char> out;
    int anchor = 0;
    // Parity 0 searches the first cell; title and second cell hold the same character and must
    // come back unmarked under every scope, even where the searched cell is emptied.
    MarkKeyword(page, out, "甲", 0, c.scope, anchor);
    EXPECT_EQ(test::AsString(out), GeneratedPage("甲", c.cell1, "甲"));
    EXPECT_EQ(anchor, c.anchors);
  }
}

// The parity is the page number's remainder by two, and -1 can come from a negative odd number.
// The anchor counter starts anew for each case, so the mark carries number 0 wherever it lands.
TEST(KeywordPass, ParitySelectsTheSection) {
  const std::string page = test::StoredPage("甲", "甲", "甲");
  struct {
    int parity;
    std::string title, cell1, cell2;
  } cases[] = {
      {0, "甲", A(0) + M("甲"), "甲"},
      {1, "甲", "甲", A(0) + M("甲")},
      {-1, A(0) + M("甲"), "甲", "甲"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parity);
    std::vector<char> out;
    int anchor = 0;
    MarkKeyword(page, out, "甲", c.parity, 0, anchor);
    EXPECT_EQ(test::AsString(out), GeneratedPage(c.title, c.cell1, c.cell2));
  }
}

TEST(KeywordPass, SectionsSurviveRebuilding) {
  // The title and the other cell keep their tags byte for byte; the
  // rebuilt page scans back into the same sections, so passes can chain.
  const std::string open = "<font size=-1 color=\"#993366\">";
  // Tags and a character reference in the title must be carried over as bytes, neither dropped nor
  // converted.
  const std::string title = "卷一<i>x</i>&amp;";
  const std::string cell1 = "a</font>b" + open + "注<b>c</b>";  // annotation left open
  // The tag at the end only resembles a title tag; it has to stay text of the cell and not begin a
  // section when the page is split again.
  const std::string cell2 = "<b>p13</b><title y>";
  std::vector<char> out;
  int anchor = 0;
  // The keyword occurs nowhere, so any change in the output comes from the rebuilding and not from
  // marks.
  MarkKeyword(test::StoredPage(title, cell1, cell2), out, "無", 0, 0, anchor);
  // The open annotation is closed at the end of the cell, which is the one change allowed. The
  // stray closing tag before it is kept as it stands.
  const std::string closedCell1 = cell1 + "</font>";
  EXPECT_EQ(test::AsString(out), GeneratedPage(title, closedCell1, cell2));
  std::vector<HTMLNode> sections;
  SplitPage(test::AsString(out), sections);
  // Splitting must give exactly title, first cell and second cell, because the next keyword's pass
  // finds its text by these places.
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0].text, title);
  EXPECT_EQ(sections[1].text, closedCell1);
  EXPECT_EQ(sections[2].text, cell2);
}

// Tag names are matched by case: with these spellings neither cell is recognised, so 甲 is not
// found, no anchor is used and both cells come out empty.
TEST(KeywordPass, PageWithoutRecognisedSectionsIsTheBareTemplate) {
  for (const std::string& page :
       {std::string("<TITLE>T</TITLE><TD>甲</TD><TD>乙</TD>"), std::string("<title>T</title><td>甲</td><td>乙</td>")}) {
    SCOPED_TRACE(page);
    std::vector<char> out;
    int anchor = 0;
    MarkKeyword(page, out, "甲", 0, 0, anchor);
    EXPECT_EQ(anchor, 0);
    std::vector<HTMLNode> sections;
    SplitPage(page, sections);
    // The title is taken from SplitPage's own answer, so the expectation holds for both pages,
    // whichever way their title tag is read.
    EXPECT_EQ(test::AsString(out), GeneratedPage(sections[0].text, "", ""));
  }
}

// One pass adds its page behind what the buffer already holds. A caller that chains passes
// therefore has to take the previous page out before it runs the next.
TEST(KeywordPass, AppendsToOut) {
  std::vector<char> out{'x'};
  int anchor = 0;
  MarkKeyword(test::StoredPage("t", "甲", ""), out, "甲", 0, 0, anchor);
  EXPECT_EQ(test::AsString(out), "x" + GeneratedPage("t", A(0) + M("甲"), ""));
}

}  // namespace
}  // namespace nadr

namespace nadr {
namespace {

// The generator has a fixed seed, so one build meets the same pages and keywords in each run and a
// failing round can be repeated.
TEST(KeywordPass, AnyBytesAnyKeyword) {
  // Pages and keywords of arbitrary bytes (tags cut short, NUL, stray ">",
  // broken UTF-8): every pass ends, and the anchors it reports are the ones
  // it wrote, numbered on from the counter.
  std::mt19937 rng(7);
  // The escaped bytes are drawn one at a time, so pieces of a multi-byte character turn up alone.
  // No quotation mark is in the set, so the random bytes can't spell an anchor and each one found
  // below was written by the pass.
  const std::string alphabet = std::string("<>/pTDtile h4*?a\xE7\x94\xB2", 20) + std::string(1, '\0');
  auto bytes = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    // The first cell has 0 to 59 bytes, so empty cells occur as well.
    const std::string page = test::StoredPage(bytes(5), bytes(static_cast<int>(rng() % 60)), bytes(8));
    const std::string keyword = bytes(1 + static_cast<int>(rng() % 5));
    std::vector<char> out;
    int anchor = 100;
    // The parity runs from -1 to 1 and the scope from 0 to 3, so all three sections are searched
    // and the scope that marks nothing is met too.
    MarkKeyword(page, out, keyword, static_cast<int>(rng() % 3) - 1, static_cast<int>(rng() % 4), anchor);
    const std::string html = test::AsString(out);
    ASSERT_GE(anchor, 100);
    // The counter comes back as the next free number. If it returns 103, anchors 100, 101 and 102
    // have to be in the page and 103 must not be.
    for (int n = 100; n < anchor; ++n) ASSERT_NE(html.find(A(n)), std::string::npos) << n;
    ASSERT_EQ(html.find(A(anchor)), std::string::npos);
  }
}

}  // namespace
}  // namespace nadr
