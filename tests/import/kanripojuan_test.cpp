#include <gtest/gtest.h>

#include "data/codeconverter.h"
#include "page/indexedtext.h"
#include "import/kanripocatalog.h"
#include "import/kanripojuan.h"
#include "import/sourcetext.h"
#include "importtestutil.h"

namespace nadr::import {
namespace {

constexpr const char* kNote = "<font size=-1 color=\"#993366\">";

struct Parsed {
  std::vector<std::string> pages;
  ImportSummary summary;
};

Parsed Parse(const std::string& bytes) {
  SourceText text;
  EXPECT_TRUE(text.Parse(bytes, "KR9z0001_001.txt").ok());
  Parsed p;
  ParseKanripoJuan(text, "易傳", "卷一", p.pages, p.summary);
  return p;
}

std::vector<std::string> Cells(const Parsed& p) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < p.pages.size(); ++i)
    cells.push_back(test::SearchedCell(p.pages[i], static_cast<int>(i) + 1));
  return cells;
}

const std::string kHeader = "# -*- mode: mandoku-view; -*-\n#+TITLE: 易傳\n#+PROPERTY: ID KR9z0001\n#+PROPERTY: JUAN 卷一\n";

TEST(KanripoJuanTest, PagesLinesAndNotes) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<std::string> cells;
  };
  const std::string n = kNote;
  const Case cases[] = {
      {"lines end at ¶, indentation stays, the break line adds nothing",
       "<pb:KR9z0001_WYG_001-1a>¶\n一二¶\n　三¶\n", {"一二<br>　三"}},
      {"a page break in the middle of a line",
       "<pb:KR9z0001_WYG_001-1a>¶\n一二<pb:KR9z0001_WYG_001-1b>三¶\n四¶\n", {"一二", "三<br>四"}},
      {"the two columns of a note", "<pb:KR9z0001_WYG_001-1a>¶\n䷀(乾下/乾上)¶\n",
       {"䷀" + n + "乾下<br>乾上</font>"}},
      {"a note across a page break is closed and opened again",
       "<pb:KR9z0001_WYG_001-1a>¶\n一(注¶\n<pb:KR9z0001_WYG_001-1b>¶\n文)二¶\n",
       {"一" + n + "注</font>", n + "文</font>二"}},
      {"a note never closed stays text", "<pb:KR9z0001_WYG_001-1a>¶\n一(二¶\n", {"一(二"}},
      {"a note inside a note is part of its text", "<pb:KR9z0001_WYG_001-1a>¶\n一(二(三)四)五¶\n",
       {"一" + n + "二(三)四</font>五"}},
      {"characters outside the basic plane", "<pb:KR9z0001_WYG_001-1a>¶\n𧰼曰生𩔖¶\n", {"𧰼曰生𩔖"}},
      {"codes for characters Unicode lacks stay visible", "<pb:KR9z0001_WYG_001-1a>¶\n一&KR0001;二¶\n",
       {"一&amp;KR0001;二"}},
      {"comments are left out, headings bold, markup escaped",
       "<pb:KR9z0001_WYG_001-1a>¶\n# dating: 5000\n** 篇一\n\n一<二>¶\n", {"<b>篇一</b><p>一&lt;二&gt;"}},
      {"other tags of the format are left out, and make no page",
       "<md:KR9z0001_HFL_000-001a>¶¶<pb:KR9z0001_WYG_001-1a>¶\n一<md:KR9z0001_HFL_001-001a>二<哀>¶\n",
       {"一二&lt;哀&gt;"}},
      {"text before the first page break is a page of its own", "序¶\n<pb:KR9z0001_WYG_001-1a>¶\n一¶\n",
       {"序", "一"}},
      {"an empty page between two breaks is kept",
       "<pb:KR9z0001_WYG_001-1a>¶\n<pb:KR9z0001_WYG_001-1b>¶\n一¶\n", {"", "一"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Cells(Parse(kHeader + c.body)), c.cells);
    // The same file with CRLF line ends gives the same pages.
    std::string crlf;
    for (char ch : kHeader + c.body) ch == '\n' ? crlf += "\r\n" : crlf += ch;
    EXPECT_EQ(Cells(Parse(crlf)), c.cells);
  }
}

TEST(KanripoJuanTest, TheIndexSeesNotesAsAnnotationsOnEitherCell) {
  // Page 1 puts the text in the second cell, page 2 in the first.
  Parsed p = Parse(kHeader + "<pb:KR9z0001_WYG_001-1a>¶\n一(二)¶\n<pb:KR9z0001_WYG_001-1b>¶\n(三/四)五¶\n");
  ASSERT_EQ(p.pages.size(), 2u);
  const std::string expected[] = {"0 一 main, 1 二 note", "0 三 note, 1 四 note, 2 五 main"};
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
  EXPECT_EQ(test::MarginCell(p.pages[1], 2), "易傳<br>卷一<br>1b<br><small>KR9z0001_WYG_001-1b</small>");
  EXPECT_NE(p.pages[1].find("<title>易傳 卷一 1b</title>"), std::string::npos);
  EXPECT_EQ(p.summary.characters, 2u);
}

TEST(KanripoJuanTest, PageLabelsOfTheEditions) {
  struct Case {
    std::string id;
    std::string label;  // empty: does not parse
  };
  const Case cases[] = {
      {"KR1a0002_WYG_001-1a", "1a"}, {"KR2a0001_tls_208-12b", "12b"}, {"CK-KZ_JY001_01p001a", "1a"},
      {"KR1a0002_SBCK_003-0", "0"},  {"nonsense", ""},                {"KR1a0002_WYG_001-1abc", ""},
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
      {"page break without >", "<pb:KR9z0001_WYG_001-1a>¶\n一<pb:KR9z¶\n", 1, "KR9z0001_001.txt:6: page break"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parsed p = Parse(kHeader + c.body);
    EXPECT_EQ(p.pages.size(), c.pages);
    ASSERT_EQ(p.summary.warnings.size(), 1u);
    EXPECT_TRUE(p.summary.warnings[0].starts_with(c.warning)) << p.summary.warnings[0];
  }
}

TEST(KanripoJuanTest, CodesForMissingCharactersAreCounted) {
  Parsed p = Parse(kHeader + "<pb:KR9z0001_WYG_001-1a>¶\n&KR0001;一&KR0002;&KR0001;¶\n&amp x;\n");
  EXPECT_EQ(p.summary.missingCharacters, 3u);
  EXPECT_EQ(p.summary.missingCharacterCodes, (std::set<std::string>{"&KR0001;", "&KR0002;"}));
}

TEST(KanripoJuanTest, HeaderAndVolumeNames) {
  SourceText text;
  ASSERT_TRUE(text.Parse("#+TITLE: 論語\n#+PROPERTY: ID KR1h0004\n#+PROPERTY: JUAN 0\n#+PROPERTY: JUAN 20\n"
                         "#+PROPERTY: ID H15\n一\n", "f").ok());
  KanripoHeader h = ReadKanripoHeader(text);
  EXPECT_EQ(h.title, "論語");
  EXPECT_EQ(h.id, "KR1h0004");
  EXPECT_EQ(h.juan, "0");

  struct Case {
    std::string juanProperty;
    int juan;
    std::string name;
  };
  const Case cases[] = {
      {"卷一", 1, "卷一"}, {"目録", 0, "目録"}, {"", 0, "卷首"},  {"", 12, "卷十二"},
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
                           "** KR1a ZB1a 易類別名", "** KR6t 續諸宗", "*** KR1a0002 子夏易傳-周-卜商",
                           "**** 人物", ":KR_ID: KR1a0002", "** KR4b ZB4b 別集類-漢六朝"})
    AddCatalogLine(line, catalog);
  EXPECT_EQ(catalog.names, (std::map<std::string, std::string, std::less<>>{
                               {"KR1", "經部"}, {"KR1a", "易類"}, {"KR6t", "續諸宗"}, {"KR4b", "別集類-漢六朝"}}));
  EXPECT_EQ(catalog.titles.at("KR1a0002"), "子夏易傳");
}

TEST(SourceTextTest, LinesAndEncoding) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    std::string error;
  };
  const Case cases[] = {
      {"BOM dropped, CRLF, CR and LF end lines", "\xEF\xBB\xBF一\r\n二\r三\n四", {"一", "二", "三", "四"}, ""},
      {"astral characters are UTF-8", "\xF0\xA7\xB0\xBC", {"\xF0\xA7\xB0\xBC"}, ""},
      {"a Big5 byte on line 2", "一\n\xA4\x40", {}, "t.txt:2: not UTF-8 (byte 0xA4 at column 1)"},
      {"an overlong form", "\xC0\xAF", {}, "t.txt:1: not UTF-8"},
      {"an encoded surrogate", "a\xED\xA0\x80", {}, "t.txt:1: not UTF-8 (byte 0xED at column 2)"},
      {"a sequence cut short at the end", "\xE4\xB8", {}, "t.txt:1: not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SourceText text;
    Status s = text.Parse(c.bytes, "t.txt");
    if (!c.error.empty()) {
      EXPECT_TRUE(s.message().starts_with(c.error)) << s.message();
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
