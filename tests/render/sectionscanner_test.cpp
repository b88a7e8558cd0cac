// The section scanner that cuts a page into title, first cell and second
// cell, and the annotation splitter that cuts the searched cell into runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/filelist.h"
#include "page/annotationsplitter.h"
#include "page/displaytext.h"
#include "page/indexedtext.h"
#include "page/pagesections.h"

namespace nadr {
namespace {

// One page and the text expected in each of its three sections.
struct ScanCase {
  const char* what;
  std::string page;
  std::string title, cell1, cell2;
};

// Opens an annotation. The splitter looks for this exact tag: a row below changes one digit of the
// colour and gets ordinary text.
const std::string kOpen = "<font size=-1 color=\"#993366\">";

// The rows fix how the scanner moves from title to first cell to second cell, with tag names
// matched by case. In the row where </title> stands inside a cell, "a" is kept, "b" falls outside
// any cell and is dropped, and the next <TD resumes the first cell, so it ends as "ac" and "d"
// still reaches the second.
TEST(SectionScanner, StateTable) {
  const std::vector<ScanCase> cases = {
      {"usual page: tags inside kept, outside dropped",
       "<html><head><title>T</title></head><body><table><tr><TD width=80>x<b>y</b></TD>"
       "<TD width=450>z</TD></tr></table></body></html>",
       "T", "x<b>y</b>", "z"},
      {"upper-case title tags are not title tags, so no cell opens either", "<TITLE>T</TITLE><TD>x</TD><TD>y</TD>", "",
       "", ""},
      {"lower-case cell tags are ordinary tags", "<title>T</title><td>x</td><td>y</td>", "T", "", ""},
      {"</title> inside a cell goes back to state 2; the next <TD opens the first cell again",
       "<title>T</title><TD>a</title>b<TD>c</TD><TD>d</TD>", "T", "ac", "d"},
      {"an unfinished tag at the end is dropped", "<title>T</title><TD>x</TD><TD>y<b class=", "T", "x", "y"},
      {"a second <title is an ordinary tag of the title", "<title>A<title x>B</title><TD>c</TD><TD>d</TD>",
       "A<title x>B", "c", "d"},
      {"cell tags inside the title are dropped", "<title>A<TD>B</TD>C</title>", "ABC", "", ""},
      {"text and tags after the second cell are dropped", "<title>T</title><TD>x</TD><TD>y</TD>after<TD>z</TD>tail",
       "T", "x", "y"},
      {"a tag ends at its first > even inside quotes", "<title>T</title><TD>a<b x='>'>c</TD>", "T", "a<b x='>'>c", ""},
      {"any tag beginning with <TD opens a cell", "<title>T</title><TDX>x</TD><TD >y</TD>", "T", "x", "y"},
      {"character references are text", "<title>&lt;T&gt;</title><TD>&lt;TD&gt;</TD>", "&lt;T&gt;", "&lt;TD&gt;", ""},
      {"a stray < inside a tag belongs to it", "<title>T</title><TD>a<b<i>c</TD>", "T", "a<b<i>c", ""},
      {"</TD> before any cell changes nothing", "<title>T</title></TD><TD>x</TD>", "T", "x", ""},
      {"no title: cells never open", "<TD>x</TD><TD>y</TD>", "", "", ""},
      {"empty page", "", "", "", ""},
      {"text before the title is dropped", "pre<title>T</title>mid<TD>x</TD>", "T", "x", ""},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<HTMLNode> sections;
    SplitPage(c.page, sections);
    // Three sections come back even for an empty page, so callers can index them without checking
    // which tags were found. The assertion must precede the indexing below.
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].text, c.title);
    EXPECT_EQ(sections[1].text, c.cell1);
    EXPECT_EQ(sections[2].text, c.cell2);
    for (const HTMLNode& s : sections) EXPECT_EQ(s.kind, 2);
  }
}

// SplitPage leaves existing entries in place and adds its three after them, so the title lands at
// index 1 here. A caller that reuses a list has to clear it to find the title at index 0.
TEST(SectionScanner, AppendsToTheList) {
  std::vector<HTMLNode> sections{HTMLNode{"before", 2}};
  SplitPage("<title>T</title>", sections);
  ASSERT_EQ(sections.size(), 4u);
  EXPECT_EQ(sections[0].text, "before");
  EXPECT_EQ(sections[1].text, "T");
}

// Both tests compare the beginning of the tag, case included, and the > must follow the name
// directly: a space before it is enough to fail.
TEST(SectionScanner, CloseTagTests) {
  EXPECT_TRUE(IsTitleClose("</title>"));
  EXPECT_TRUE(IsTitleClose("</title>x"));  // begins with it
  EXPECT_FALSE(IsTitleClose("</title >"));
  EXPECT_FALSE(IsTitleClose("</TITLE>"));
  EXPECT_FALSE(IsTitleClose("</title"));
  EXPECT_TRUE(IsCellClose("</TD>"));
  EXPECT_FALSE(IsCellClose("</td>"));
  EXPECT_FALSE(IsCellClose("</TD >"));
}

// In the expected runs, kind 0 is main text and kind 1 is annotation.
struct SplitCase {
  const char* what;
  std::string text;
  std::vector<FilterItem> runs;
};

// The tags that open and close an annotation appear in no run; the kind alone records them. A
// closed annotation has a main-text run on either side, empty if need be, while an unclosed one is
// the last run. Depth is not counted: after a second opening tag, the first </font> already
// returns to main text.
TEST(AnnotationSplitter, Runs) {
  const std::vector<SplitCase> cases = {
      {"no annotation: one main-text run", "abc<b>d</b>", {{"abc<b>d</b>", 0}}},
      {"empty section: one empty main-text run", "", {{"", 0}}},
      {"annotation first: an empty main-text run before it", kOpen + "n</font>m", {{"", 0}, {"n", 1}, {"m", 0}}},
      {"annotation last: an empty main-text run after it", "m" + kOpen + "n</font>", {{"m", 0}, {"n", 1}, {"", 0}}},
      {"main, annotation, main", "a" + kOpen + "b</font>c", {{"a", 0}, {"b", 1}, {"c", 0}}},
      {"unclosed annotation runs to the end", "m" + kOpen + "n<b>x</b>", {{"m", 0}, {"n<b>x</b>", 1}}},
      {"</font> in main text is an ordinary tag", "a</font>b", {{"a</font>b", 0}}},
      {"an opening tag inside an annotation starts another annotation run",
       kOpen + "a" + kOpen + "b</font>c",
       {{"", 0}, {"a", 1}, {"b", 1}, {"c", 0}}},
      {"another colour is an ordinary tag",
       "<font size=-1 color=\"#993367\">x</font>",
       {{"<font size=-1 color=\"#993367\">x</font>", 0}}},
      {"tags of an earlier pass stay inside the annotation",
       kOpen + "<a name=\"0000\"></a><b>x</b></font>",
       {{"", 0}, {"<a name=\"0000\"></a><b>x</b>", 1}, {"", 0}}},
      {"an unfinished tag at the end is lost", "a<b", {{"a", 0}}},
      {"an unfinished tag inside an annotation is lost", kOpen + "a</fon", {{"", 0}, {"a", 1}}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<FilterItem> runs;
    SplitAnnotations(HTMLNode{c.text, 2}, runs);
    // Stops the test on a count mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(runs[i].kind, c.runs[i].kind);
      EXPECT_EQ(runs[i].text, c.runs[i].text);
    }
  }
}

TEST(AnnotationSplitter, ReassemblyGivesTheTextBack) {
  // Holds for closed annotations that do not nest and no unfinished tag.
  const std::vector<std::string> texts = {"plain", kOpen + "n</font>",
                                          "a" + kOpen + "b<i>c</i></font>d" + kOpen + "e</font>",
                                          "x</font>y" + kOpen + "z</font>", "&#x4E00;<p>" + kOpen + "</font>"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    std::vector<FilterItem> runs;
    SplitAnnotations(HTMLNode{text, 2}, runs);
    std::string back;
    // Puts back the two tags that the splitter removed around each annotation. A nested opening
    // would break this: the run "a" before the second opening tag would gain a </font> that the
    // source never had.
    for (const FilterItem& r : runs) back += r.kind == 1 ? kOpen + r.text + "</font>" : r.text;
    EXPECT_EQ(back, text);
  }
}

// The shown text of a whole cell, and of the stretch from its second
// indexed character to its third (what a concordance cuts around a hit).
TEST(ShownText, WholeCellAndAStretch) {
  // Each cell needs at least three indexed characters, because the stretch runs from the second to
  // the third.
  struct ShownCase {
    const char* what;
    std::string cell;
    std::u32string whole;
    std::u32string stretch;
  };
  // A break, <p> or <h4> shows as ／, and annotation edges show as 〔 and 〕. References may be
  // hexadecimal or decimal: &#x4E59; is 乙 and &#19993; is 丙. A stretch takes only what lies
  // between its edge characters, so a bracket just outside is left out, and one inside can appear
  // without its partner, as in 乙〕丙.
  const std::vector<ShownCase> cases = {
      {"plain text", "甲乙丙丁", U"甲乙丙丁", U"乙丙"},
      {"unindexed characters inside a stretch, not at its edges", "甲, 乙. 丙; 丁", U"甲, 乙. 丙; 丁", U"乙. 丙"},
      {"breaks shown, other tags and line ends left out", "甲<br>乙<b>丙</b>\n<p>丁<h4>戊", U"甲／乙丙／丁／戊",
       U"乙丙"},
      {"references decoded", "甲&#x4E59;&#19993;丁", U"甲乙丙丁", U"乙丙"},
      // A code of a missing character, escaped once in the page, shows as the source writes it.
      {"escapes decoded once", "甲&amp;KR1239;&lt;乙&gt;&amp;amp;丙丁", U"甲&KR1239;<乙>&amp;丙丁", U"乙>&amp;丙"},
      {"annotation brackets inside and at the cell's edges", "甲" + kOpen + "乙丙</font>丁", U"甲〔乙丙〕丁", U"乙丙"},
      {"a stretch across an annotation's end", "甲" + kOpen + "乙</font>丙", U"甲〔乙〕丙", U"乙〕丙"},
      {"an annotation closing the cell", kOpen + "甲乙丙</font>", U"〔甲乙丙〕", U"乙丙"},
  };
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<FilterItem> runs;
    SplitAnnotations(HTMLNode{c.cell, 2}, runs);
    std::vector<IndexedChar> chars;
    // The characters are extracted from the same runs that are passed to AppendShownText below, so
    // the places built from them refer to that list.
    ExtractIndexedRuns(runs, chars);
    // Guards chars[1] and chars[2] below.
    ASSERT_GE(chars.size(), 3u);
    std::u32string whole, stretch;
    AppendShownText(runs, TextPlace::CellStart(), TextPlace::CellEnd(runs), whole);
    AppendShownText(runs, TextPlace::Before(chars[1]), TextPlace::After(chars[2]), stretch);
    EXPECT_EQ(whole, c.whole);
    EXPECT_EQ(stretch, c.stretch);
  }
}

// The cell splits into main text, annotation and main text, so the limit falls inside different
// runs as it grows.
TEST(IndexedText, StopsAfterTheCharactersAskedFor) {
  std::vector<FilterItem> runs;
  SplitAnnotations(HTMLNode{"甲，乙" + kOpen + "丙</font>丁", 2}, runs);
  std::vector<IndexedChar> all, first;
  ExtractIndexedRuns(runs, all);
  // Starts at 0, which must give no characters rather than mean no limit, and ends one past the
  // full count, where the whole list is expected.
  for (std::uint32_t limit = 0; limit <= all.size() + 1; ++limit) {
    // The same list is passed each round, so the size check also shows that its contents are
    // replaced. Were they appended, limit 2 would leave three entries, one from the round before
    // and two new ones.
    ExtractIndexedRuns(runs, first, limit);
    ASSERT_EQ(first.size(), std::min<std::size_t>(limit, all.size()));
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].offset, all[i].offset);
  }
}

}  // namespace
}  // namespace nadr
