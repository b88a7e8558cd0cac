/*
 * Checks the steps that turn a Kanripo juan file into pages: splitting bytes into lines, reading
 * header and catalog lines, and parsing the body into HTML with its warnings and counts. The page
 * tests put kHeader before a body, run it through Parse and compare cells, margins or titles with
 * HTML that is partly built by the helpers here. Some pass the page on to ExtractIndexedText,
 * because the markup must also give the index the right positions. Line numbers expected in
 * warnings rest on the length of kHeader.
 */
#include <gtest/gtest.h>

#include "text/codeconverter.h"
#include "page/indexedtext.h"
#include "import/kanripocatalog.h"
#include "import/kanripojuan.h"
#include "import/pagecell.h"
#include "import/sourcetext.h"
#include "importtestutil.h"
#include "support/corpusfixture.h"

namespace nadr::import {
namespace {

constexpr const char* kNote = "<font size=-1 color=\"#993366\">";

// The marker has a span of its own, which keeps it apart from the text of the note; the index test
// below gives it no position.
std::string Paren(const std::string& marker) { return "<span class=\"nadr-paren\">" + marker + "</span>"; }
// A note of one column as the page holds it; empty markers where the note
// goes on from or to another page.
std::string Note(const std::string& text, const std::string& open = "(", const std::string& close = ")") {
  // An empty marker leaves out its whole span, not just the character. Note("注", "(", "") is the
  // first half of a note cut by a page break, Note("文", "", ")") the second.
  return kNote + (open.empty() ? "" : Paren(open)) + text + (close.empty() ? "" : Paren(close)) + "</font>";
}
// A note of two small columns.
std::string Note2(const std::string& first, const std::string& second) {
  return kNote + std::string("<span class=\"nadr-note2\">") + Paren("(") + "<span class=\"nadr-line\">" + first +
         "</span><span class=\"nadr-col\">/</span><span class=\"nadr-line\">" + second + "</span>" + Paren(")") +
         "</span></font>";
}

struct Parsed {
  std::vector<std::string> pages;
  ImportSummary summary;
};

// Runs one juan through the line splitter and the page parser, always under the file name
// KR9z0001_001.txt, which the expected warnings begin with. Without a gaiji table every code is
// treated as unknown to it.
Parsed Parse(const std::string& bytes, std::size_t pageChars = kDefaultKanripoPageChars,
             const KanripoGaiji* gaiji = nullptr) {
  SourceText text;
  // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so cannot
  // be used in a function that returns one.
  EXPECT_TRUE(text.Parse(bytes, "KR9z0001_001.txt").ok());
  Parsed p;
  JuanOptions options;
  options.title = "易傳";
  options.volume = "卷一";
  options.pageChars = pageChars;
  options.gaiji = gaiji;
  ParseKanripoJuan(text, options, p.pages, p.summary);
  return p;
}

// Pages are numbered from 1 and the searched cell changes sides with the parity of the number, so
// index i must be passed as i + 1: page 1 is read from the second cell, page 2 from the first.
std::vector<std::string> Cells(const Parsed& p) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < p.pages.size(); ++i)
    cells.push_back(test::SearchedCell(p.pages[i], static_cast<int>(i) + 1));
  return cells;
}

const std::string kHeader =
    "# -*- mode: mandoku-view; -*-\n#+TITLE: 易傳\n#+PROPERTY: ID KR9z0001\n#+PROPERTY: JUAN 卷一\n";

TEST(KanripoJuanTest, PagesLinesAndNotes) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<std::string> cells;
  };
  const std::string n = kNote;
  // A ¶ ends a line and becomes <br> between two lines, while a page break in mid-line starts a
  // new page without ending anything else. An empty source line becomes <p>. Tags of the format
  // vanish, but <哀> is not one of them and is escaped as text.
  const Case cases[] = {
      {"lines end at ¶, indentation stays, the break line adds nothing",
       "<pb:KR9z0001_WYG_001-1a>¶\n一二¶\n　三¶\n",
       {"一二<br>　三"}},
      {"a page break in the middle of a line",
       "<pb:KR9z0001_WYG_001-1a>¶\n一二<pb:KR9z0001_WYG_001-1b>三¶\n四¶\n",
       {"一二", "三<br>四"}},
      {"the two columns of a note stand in one line with the text around",
       "<pb:KR9z0001_WYG_001-1a>¶\n䷀(乾下/乾上)元¶\n亨¶\n",
       {"䷀" + Note2("乾下", "乾上") + "元<br>亨"}},
      {"a note without \"/\" is one run", "<pb:KR9z0001_WYG_001-1a>¶\n一(注)二¶\n", {"一" + Note("注") + "二"}},
      {"a \"/\" outside a note is text", "<pb:KR9z0001_WYG_001-1a>¶\n一/二¶\n", {"一/二"}},
      {"a note across a page break is closed and opened again",
       "<pb:KR9z0001_WYG_001-1a>¶\n一(注¶\n<pb:KR9z0001_WYG_001-1b>¶\n文)二¶\n",
       {"一" + Note("注", "(", ""), Note("文", "", ")") + "二"}},
      {"a note never closed stays text", "<pb:KR9z0001_WYG_001-1a>¶\n一(二¶\n", {"一(二"}},
      {"a note inside a note is part of its text",
       "<pb:KR9z0001_WYG_001-1a>¶\n一(二(三)四)五¶\n",
       {"一" + Note("二(三)四") + "五"}},
      {"characters outside the basic plane", "<pb:KR9z0001_WYG_001-1a>¶\n𧰼曰生𩔖¶\n", {"𧰼曰生𩔖"}},
      {"comments are left out, headings bold, markup escaped",
       "<pb:KR9z0001_WYG_001-1a>¶\n# dating: 5000\n** 篇一\n\n一<二>¶\n",
       {"<b>篇一</b><p>一&lt;二&gt;"}},
      {"other tags of the format are left out, and make no page",
       "<md:KR9z0001_HFL_000-001a>¶¶<pb:KR9z0001_WYG_001-1a>¶\n一<md:KR9z0001_HFL_001-001a>二<哀>¶\n",
       {"一二&lt;哀&gt;"}},
      {"text before the first page break is a page of its own", "序¶\n<pb:KR9z0001_WYG_001-1a>¶\n一¶\n", {"序", "一"}},
      {"an empty page between two breaks is kept",
       "<pb:KR9z0001_WYG_001-1a>¶\n<pb:KR9z0001_WYG_001-1b>¶\n一¶\n",
       {"", "一"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Cells(Parse(kHeader + c.body)), c.cells);
    // The same file with CRLF line ends gives the same pages.
    std::string crlf;
    // Puts a CR before each LF and copies the other characters. Both branches are appends to the
    // same string, so the conditional is used for its effect alone.
    for (char ch : kHeader + c.body) ch == '\n' ? crlf += "\r\n" : crlf += ch;
    EXPECT_EQ(Cells(Parse(crlf)), c.cells);
  }
}

TEST(KanripoJuanTest, TheIndexSeesNotesAsAnnotationsOnEitherCell) {
  // Page 1 puts the text in the second cell, page 2 in the first.
  // Glyph descriptions and missing characters take one position each.
  Parsed p = Parse(kHeader +
                   "<pb:KR9z0001_WYG_001-1a>¶\n一(二)¶\n<pb:KR9z0001_WYG_001-1b>¶\n(三/四)五[口*(隹/乃)]&KR0001;¶\n");
  ASSERT_EQ(p.pages.size(), 2u);
  // Parentheses and the "/" of a note take no position: on page 2, 三 and 四 are 0 and 1 and 五 is 2.
  // The whole glyph description counts as the single U+F8FE at 3, and &KR0001; as U+E001 at 4.
  const std::string expected[] = {"0 一 main, 1 二 note",
                                  "0 三 note, 1 四 note, 2 五 main, 3 \uF8FE main, 4 \uE001 main"};
  // Page 1 and page 2 are both needed, since the extraction gets the page number and must pick the
  // cell by it, as SearchedCell does.
  for (int page = 1; page <= 2; ++page) {
    std::vector<IndexedChar> chars;
    ExtractIndexedText(p.pages[static_cast<std::size_t>(page - 1)], page, chars);
    std::string seen;
    for (const IndexedChar& c : chars) {
      std::string ch;
      AppendUtf8(c.codePoint, ch);
      seen += (seen.empty() ? "" : ", ") + std::to_string(c.position) + " " + ch + (c.inAnnotation ? " note" : " main");
    }
    EXPECT_EQ(seen, expected[page - 1]);
  }
}

TEST(KanripoJuanTest, MarginAndTitleCarryTheOriginalPage) {
  Parsed p = Parse(kHeader + "<pb:KR9z0001_WYG_001-1a>¶\n一¶\n<pb:KR9z0001_WYG_001-1b>¶\n二¶\n");
  ASSERT_EQ(p.pages.size(), 2u);
  // On an even page the text is in the first cell, so the margin is the second. It shows the short
  // label 1b and below it the full id of the break.
  EXPECT_EQ(test::MarginCell(p.pages[1], 2), "易傳<br>卷一<br>1b<br><small>KR9z0001_WYG_001-1b</small>");
  EXPECT_NE(p.pages[1].find("<title>易傳 卷一 1b</title>"), std::string::npos);
  EXPECT_EQ(p.summary.characters, 2u);
}

TEST(KanripoJuanTest, PageLabelsOfTheEditions) {
  struct Case {
    std::string id;
    std::string label;  // empty: does not parse
  };
  // The label is the leaf number without leading zeros and the side letter if there is one:
  // "01p001a" gives 1a, "003-0" gives 0. An id that does not fit, such as one ending in "1abc", is
  // shown whole with one warning, and its page is still made.
  const Case cases[] = {
      {"KR1a0002_WYG_001-1a", "1a"},
      {"KR2a0001_tls_208-12b", "12b"},
      {"CK-KZ_JY001_01p001a", "1a"},
      {"KR1a0002_SBCK_003-0", "0"},
      {"nonsense", ""},
      {"KR1a0002_WYG_001-1abc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Parsed p = Parse(kHeader + "<pb:" + c.id + ">一¶\n");
    ASSERT_EQ(p.pages.size(), 1u);
    const std::string shown = c.label.empty() ? c.id : c.label;
    EXPECT_EQ(test::MarginCell(p.pages[0], 1), "易傳<br>卷一<br>" + shown + "<br><small>" + c.id + "</small>");
    EXPECT_EQ(p.summary.warnings.size(), c.label.empty() ? 1u : 0u);
  }
}

TEST(KanripoJuanTest, BadInputWarnsWithFileAndLine) {
  struct Case {
    const char* name;
    std::string body;
    std::size_t pages;
    std::string warning;
  };
  const Case cases[] = {
      {"note never closed", "<pb:KR9z0001_WYG_001-1a>¶\n一¶\n二(三¶\n", 1, "KR9z0001_001.txt:7: note opened"},
      {"closing without opening", "<pb:KR9z0001_WYG_001-1a>¶\n一)¶\n", 1, "KR9z0001_001.txt:6: \")\" closes no note"},
      {"page break that does not parse", "<pb:KR9z0001_WYG_001-1a>¶\n一¶\n<pb:nonsense>二¶\n", 2,
       "KR9z0001_001.txt:7: page break \"<pb:nonsense>\" does not parse"},
      {"page break without > that does not parse", "<pb:KR9z0001_WYG_001-1a>¶\n一<pb:KR9z_¶\n", 1,
       "KR9z0001_001.txt:6: page break \"<pb:KR9z_¶\" has no \">\"; kept as text"},
      {"page break without > is still a break", "<pb:KR9z0001_WYG_001-1a>¶\n一¶\n<pb:KR9z0001_WYG_001-1b¶\n二¶\n", 2,
       "KR9z0001_001.txt:7: page break \"<pb:KR9z0001_WYG_001-1b\" has no \">\"; read as a break"},
      {"a page break inside a note names both lines",
       "<pb:KR9z0001_WYG_001-1a>¶\n一(注¶\n<pb:KR9z0001_WYG_001-1b>¶\n文)二¶\n", 2,
       "KR9z0001_001.txt:7: page break inside the note opened on line 6 and closed on line 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parsed p = Parse(kHeader + c.body);
    EXPECT_EQ(p.pages.size(), c.pages);
    // Exactly one warning: this guards the index below and also fails if the same fault is
    // reported twice.
    ASSERT_EQ(p.summary.warnings.size(), 1u);
    EXPECT_TRUE(p.summary.warnings[0].starts_with(c.warning)) << p.summary.warnings[0];
  }
}

TEST(KanripoJuanTest, CodesForMissingCharactersAreCounted) {
  // Three codes, two of them distinct. "&amp x;" also runs from "&" to ";" but has a space inside
  // and must not be counted.
  Parsed p = Parse(kHeader + "<pb:KR9z0001_WYG_001-1a>¶\n&KR0001;一&KR0002;&KR0001;¶\n&amp x;\n");
  EXPECT_EQ(p.summary.missingCharacters, 3u);
  EXPECT_EQ(p.summary.missingCharacterCodes, (std::set<std::string>{"&KR0001;", "&KR0002;"}));
}

TEST(KanripoJuanTest, LongStretchesAreCutAtLineEndsUnderTheLastBreak) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<std::string> titles;  // page labels
    std::size_t warnings;
  };
  // The limit starts a cut at the next line end, so a page can hold more than six: 4 + 4 = 8
  // characters, then 九十 under "+1". If the stretch ends right there, no second page follows, but
  // the warning stays. Exactly six characters give neither cut nor warning.
  const Case cases[] = {
      // Six characters a page: a line of four passes it only with the next.
      {"a juan without breaks", "一二三四¶\n五六七八¶\n九十¶\n", {"易傳 卷一", "易傳 卷一 +1"}, 1},
      {"after a break, under its label",
       "<pb:KR9z0001_WYG_001-3a>¶\n一二三四¶\n五六七八¶\n九十百千¶\n<pb:KR9z0001_WYG_001-3b>¶\n一¶\n",
       {"易傳 卷一 3a", "易傳 卷一 3a+1", "易傳 卷一 3b"},
       1},
      {"a page that ends where the stretch ends gets no empty follower",
       "<pb:KR9z0001_WYG_001-3a>¶\n一二三四¶\n五六七八¶\n<pb:KR9z0001_WYG_001-3b>¶\n一¶\n",
       {"易傳 卷一 3a", "易傳 卷一 3b"},
       1},
      {"a page of six is not cut", "<pb:KR9z0001_WYG_001-3a>¶\n一二三¶\n四五六¶\n", {"易傳 卷一 3a"}, 0},
      {"LASTPB labels the text before the first break",
       "序¶\n<pb:KR9z0001_WYG_001-3b>¶\n一¶\n",
       {"易傳 卷一 3a", "易傳 卷一 3b"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The header is chosen by the name of the case, so renaming the LASTPB case would take its
    // property line away.
    const std::string header = std::string(c.name).starts_with("LASTPB")
                                   ? kHeader + "#+PROPERTY: LASTPB <pb:KR9z0001_WYG_001-3a> ¶¶\n"
                                   : kHeader;
    Parsed p = Parse(header + c.body, 6);
    std::vector<std::string> titles;
    for (const std::string& page : p.pages) {
      // 7 is the length of "<title>"; the label is what stands between the two tags.
      const std::size_t start = page.find("<title>") + 7;
      titles.push_back(page.substr(start, page.find("</title>") - start));
    }
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(p.summary.warnings.size(), c.warnings);
    if (c.warnings) {
      EXPECT_NE(p.summary.warnings[0].find("more than 6 characters without a page break"), std::string::npos);
    }
  }
  // A line longer than any page may be is cut inside.
  std::string line;
  for (std::size_t i = 0; i < kMaxPageCharacters + 3; ++i) line += "一";
  // This line has neither ¶ nor LF to cut at. The two pages show that it is cut all the same, and
  // the character count that nothing is lost at the cut.
  Parsed p = Parse(kHeader + line, kMaxPageCharacters);
  ASSERT_EQ(p.pages.size(), 2u);
  EXPECT_EQ(p.summary.characters, kMaxPageCharacters + 3);
}

TEST(KanripoJuanTest, MissingCharactersStandBetweenTheirNeighbours) {
  test::CorpusFixture fixture;
  const std::filesystem::path dir = fixture.root();
  test::WriteText(dir / "charlist.org.txt",
                  "#+STARTUP: inlineimages\n"
                  "KR0005\t00027142\t將\t将\t[[file:images/KR0005.png]]\n"
                  "KR0007\t00022701\t𫠦\t所\t[[file:images/KR0007.png]]\n"  // past the slots of the index
                  "KR0990\t00000177\t\t\t[[file:images/KR0990.png]]\n"
                  "KR0359\t00000980\t㴱?\t深?\t[[file:images/KR0359.png]]\n"  // a guess; no image file
                  "KR0666\t00000001\t\t\t[[file:../secret.png]]\n");
  // The three bytes "PNG" are enough, as the image is only copied into the page: in base64 they
  // are UE5H, the text expected in the style of KR0990.
  test::WriteText(dir / "images/KR0990.png", "PNG");
  test::WriteText(dir / "secret.png", "SECRET");
  KanripoGaiji table;
  ASSERT_TRUE(table.Load(dir.string()).ok());

  // Builds the expected span for a character that cannot be written as itself. The text is one
  // private-use character followed by the code; data-shown is what the reader is to see, and is
  // empty when the style carries an image.
  const auto standIn = [](const std::string& tip, const std::string& shown, const std::string& style,
                          const std::string& text) {
    return "<span class=\"nadr-gaiji\" title=\"" + tip + "\" data-shown=\"" + shown + "\"" + style + ">" + text +
           "</span>";
  };
  struct Case {
    std::string code;
    bool withTable;
    std::string html;
  };
  // The private-use character is U+E000 plus the number of the code: 990 is 0x3DE, so KR0990 gets
  // U+E3DE, with or without the table. XY12 has no KR number and gets U+F8FF. KR0005 alone is
  // written as a plain character; the guess with "?" for KR0359 is not good enough for that and is
  // kept in the tooltip.
  const Case cases[] = {
      {"KR0005", true, "<span class=\"nadr-gaiji-mapped\" title=\"&amp;KR0005; (将)\">將</span>"},
      {"KR0007", true, standIn("&amp;KR0007; (所)", "𫠦", "", "\uE007&amp;KR0007;")},
      {"KR0990", true,
       standIn("&amp;KR0990;", "", " style=\"--g:url(data:image/png;base64,UE5H)\"", "\uE3DE&amp;KR0990;")},
      {"KR0359", true, standIn("&amp;KR0359; 㴱? (深?)", "〓", "", "\uE167&amp;KR0359;")},
      {"KR0666", true, standIn("&amp;KR0666;", "〓", "", "\uE29A&amp;KR0666;")},
      {"KR0990", false, standIn("&amp;KR0990;", "〓", "", "\uE3DE&amp;KR0990;")},
      {"XY12", false, standIn("&amp;XY12;", "〓", "", "\uF8FF&amp;XY12;")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code + (c.withTable ? " with the table" : " without"));
    Parsed p = Parse(kHeader + "<pb:KR9z0001_WYG_001-1a>¶\n葬&" + c.code + ";棺¶\n", kDefaultKanripoPageChars,
                     c.withTable ? &table : nullptr);
    ASSERT_EQ(p.pages.size(), 1u);
    EXPECT_EQ(test::SearchedCell(p.pages[0], 1), "葬" + c.html + "棺");
    std::vector<IndexedChar> chars;
    ExtractIndexedText(p.pages[0], 1, chars);
    ASSERT_EQ(chars.size(), 3u);  // one position between its neighbours
    EXPECT_EQ(chars[2].position, 2u);
  }

  // A glyph description is one missing character, its "(" and "/" no note.
  Parsed p = Parse(kHeader + "<pb:KR9z0001_WYG_001-1a>¶\n一[口*(隹/乃)]二(注)[甲]¶\n");
  // [甲] stays as text, so brackets alone do not make a description. The note after it is still
  // recognised, and no warning is given for the "(" inside the description.
  EXPECT_EQ(
      test::SearchedCell(p.pages[0], 1),
      "一<span class=\"nadr-gaiji nadr-desc\" title=\"[口*(隹/乃)]\" data-shown=\"[口*(隹/乃)]\">\uF8FE</span>二" +
          Note("注") + "[甲]");
  EXPECT_EQ(p.summary.glyphDescriptions, 1u);
  EXPECT_TRUE(p.summary.warnings.empty());
}

TEST(KanripoJuanTest, HeaderAndVolumeNames) {
  SourceText text;
  ASSERT_TRUE(text.Parse("#+TITLE: 論語\n#+PROPERTY: ID KR1h0004\n#+PROPERTY: JUAN 0\n#+PROPERTY: JUAN 20\n"
                         "#+PROPERTY: ID H15\n一\n",
                         "f")
                  .ok());
  KanripoHeader h = ReadKanripoHeader(text);
  // ID and JUAN each occur twice in the header and the first one counts: KR1h0004 and not H15, "0"
  // and not "20".
  EXPECT_EQ(h.title, "論語");
  EXPECT_EQ(h.id, "KR1h0004");
  EXPECT_EQ(h.juan, "0");

  struct Case {
    std::string juanProperty;
    int juan;
    std::string name;
  };
  // A name in words is kept as it is. An empty or purely numeric property gives way to the juan
  // number of the second argument, so "11" with 300 becomes 卷三百, and number 0 becomes 卷首.
  const Case cases[] = {
      {"卷一", 1, "卷一"}, {"目録", 0, "目録"},   {"", 0, "卷首"},         {"", 12, "卷十二"},
      {"0", 1, "卷一"},    {"11", 300, "卷三百"}, {"", 105, "卷一百零五"}, {"", 20, "卷二十"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.juanProperty + "/" + std::to_string(c.juan));
    EXPECT_EQ(KanripoVolumeName(c.juanProperty, c.juan), c.name);
  }
}

TEST(KanripoCatalogTest, HeadingsGiveSectionClassAndTitle) {
  KanripoCatalog catalog;
  for (const char* line : {"# -*- mode: org; -*-", "* KR1 經部", "** [[file:KR1a.txt][KR1a 易類]]",
                           "** KR1a ZB1a 易類別名", "** KR6t 續諸宗", "*** KR1a0002 子夏易傳-周-卜商", "**** 人物",
                           ":KR_ID: KR1a0002", "** KR4b ZB4b 別集類-漢六朝"})
    AddCatalogLine(line, catalog);
  // The first name found for a class stays, so 易類 is not replaced by 易類別名. The ZB code is left out
  // where present, and a class name keeps its "-".
  EXPECT_EQ(catalog.names, (std::map<std::string, std::string, std::less<>>{
                               {"KR1", "經部"}, {"KR1a", "易類"}, {"KR6t", "續諸宗"}, {"KR4b", "別集類-漢六朝"}}));
  // A title, unlike a class name, ends at the first "-", which drops the period and the author.
  EXPECT_EQ(catalog.titles.at("KR1a0002"), "子夏易傳");
}

TEST(SourceTextTest, LinesAndEncoding) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    std::string error;
  };
  // A single bad byte refuses the whole text. The column is counted in characters from 1: 一二 takes
  // six bytes, yet the 0xFF after it is at column 3.
  const Case cases[] = {
      {"BOM dropped, CRLF, CR and LF end lines", "\xEF\xBB\xBF一\r\n二\r三\n四", {"一", "二", "三", "四"}, ""},
      {"astral characters are UTF-8", "\xF0\xA7\xB0\xBC", {"\xF0\xA7\xB0\xBC"}, ""},
      {"a Big5 byte on line 2", "一\n\xA4\x40", {}, "t.txt:2: not UTF-8 (byte 0xA4 at column 1)"},
      {"an overlong form", "\xC0\xAF", {}, "t.txt:1: not UTF-8"},
      {"an encoded surrogate", "a\xED\xA0\x80", {}, "t.txt:1: not UTF-8 (byte 0xED at column 2)"},
      {"a sequence cut short at the end", "\xE4\xB8", {}, "t.txt:1: not UTF-8"},
      {"the column counts characters, not bytes", "一二\xFF", {}, "t.txt:1: not UTF-8 (byte 0xFF at column 3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SourceText text;
    Status s = text.Parse(c.bytes, "t.txt");
    if (!c.error.empty()) {
      EXPECT_TRUE(s.message().starts_with(c.error)) << s.message();
      // A refused text has no lines to compare, so the case ends here.
      continue;
    }
    ASSERT_TRUE(s.ok()) << s.message();
    std::vector<std::string> lines;
    for (const SourceLine& l : text.Lines()) lines.emplace_back(l.text);
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace
}  // namespace nadr::import
