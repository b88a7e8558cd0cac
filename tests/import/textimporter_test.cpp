/*
 * Runs the text importer on small trees written to a temporary folder and compares what it leaves
 * on disk with the expected result. Tests of page content go through ImportOne, which lays out a
 * single book, imports it and reads the pages back in order. The tests of folder layout and
 * refusals call ImportTextTree themselves, since they need several files or must look at the
 * output folder after a failure. Source and output are siblings under one fixture root, so the
 * import does not read its own output.
 */
#include <gtest/gtest.h>

#include "data/datasetbuilder.h"
#include "import/textimporter.h"
#include "importtestutil.h"
#include "support/corpusfixture.h"

namespace nadr::import {
namespace {

namespace fs = std::filesystem;

// The opening tag expected around an annotation. Cells are compared whole, so it must match the
// importer's output to the character; the closing tag is spelled out in the cases.
constexpr const char* kNote = "<font size=-1 color=\"#993366\">";

// Imports one file "書/卷一.txt" and returns the searched cells of its pages.
struct OneFile {
  std::vector<std::string> cells;
  ImportSummary summary;
  Status status;
};

// Takes the options by value because both folders are overwritten here; the caller's choices for
// page length and markers are kept. After a failed import the cells stay empty and the status
// tells why.
OneFile ImportOne(const std::string& bytes, TextImportOptions options) {
  test::CorpusFixture dir;
  test::WriteText(fs::path(dir.root()) / "src/書/卷一.txt", bytes);
  options.sourceDir = dir.root() + "/src";
  options.outDir = dir.root() + "/out";
  OneFile r;
  r.status = ImportTextTree(options, r.summary);
  if (!r.status.ok()) return r;
  // The source folder holds one book folder, so src becomes the category, 書 the book and 卷一 the
  // volume, each numbered from 0001.
  const fs::path volume = fs::path(options.outDir) / "0001_src/0001_書/0001_卷一";
  // Reads until the first missing page number, so a gap would show up as too few cells. The
  // padding gives four digits up to page 99, which bounds how many pages a case may produce.
  for (int page = 1; fs::exists(volume / (std::string(page < 10 ? "000" : "00") + std::to_string(page) + ".htm"));
       ++page)
    r.cells.push_back(test::SearchedCell(
        test::ReadText(volume / (std::string(page < 10 ? "000" : "00") + std::to_string(page) + ".htm")), page));
  return r;
}

TEST(TextImporterTest, PagesParagraphsAndNotes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t pageChars;
    std::string open, close;
    std::vector<std::string> cells;
  };
  // A std::string, because a literal and a plain character pointer cannot be joined with +.
  const std::string n = kNote;
  // With a page length of 3, 一二 is too short to end a page, 三四 brings it to four and the page
  // closes at that line end. Two form feeds in a row add no blank page between 六 and 七. A note
  // split by a page break gets a full tag pair on both pages. With | as both markers, the first
  // opens, the second closes, and the third, having no partner, stays text.
  const Case cases[] = {
      {"a page ends at the first line end after N characters",
       "一二\n三四\n五\n六七八\n",
       3,
       "〔",
       "〕",
       {"一二<br>三四", "五<br>六七八"}},
      {"a long line is not cut before its end", "一二三四五六七\n八\n", 3, "〔", "〕", {"一二三四五六七", "八"}},
      {"form feeds end pages, whatever the length",
       "一二三四\f五\n六\f\f七",
       2,
       "〔",
       "〕",
       {"一二三四", "五<br>六", "七"}},
      {"blank lines make paragraphs", "一\n\n\n二\n　\n三", 400, "〔", "〕", {"一<p>二<p>三"}},
      {"a note becomes an annotation, markers dropped", "一〔二〕三", 400, "〔", "〕", {"一" + n + "二</font>三"}},
      {"a note across a page break", "一〔二\f三〕四", 400, "〔", "〕", {"一" + n + "二</font>", n + "三</font>四"}},
      {"markers of one's choice", "一[[二]]三〔四〕", 400, "[[", "]]", {"一" + n + "二</font>三〔四〕"}},
      {"equal markers alternate", "一|二|三|四", 400, "|", "|", {"一" + n + "二</font>三|四"}},
      {"a note never closed stays text", "一〔二\n三", 400, "〔", "〕", {"一〔二<br>三"}},
      {"BOM and CRLF", "\xEF\xBB\xBF一\r\n二\r\n", 400, "〔", "〕", {"一<br>二"}},
      {"astral characters and markup", "𧰼<&>", 400, "〔", "〕", {"𧰼&lt;&amp;&gt;"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextImportOptions options;
    options.pageChars = c.pageChars;
    options.noteOpen = c.open;
    options.noteClose = c.close;
    OneFile r = ImportOne(c.bytes, options);
    ASSERT_TRUE(r.status.ok()) << r.status.message();
    EXPECT_EQ(r.cells, c.cells);
  }
}

TEST(TextImporterTest, AnEndlessLineIsCutAtTheLargestPage) {
  // No line end occurs, so only the upper limit can cut: the first page takes kMaxPageCharacters
  // and the remaining five go to the second.
  std::string line;
  for (std::size_t i = 0; i < kMaxPageCharacters + 5; ++i) line += "一";
  OneFile r = ImportOne(line, {});
  // Also catches a failed import, which would leave no cells.
  ASSERT_EQ(r.cells.size(), 2u);
  EXPECT_EQ(r.cells[1], "一一一一一");
  EXPECT_EQ(r.summary.characters, kMaxPageCharacters + 5);
}

TEST(TextImporterTest, FoldersBecomeCategoriesAndBooks) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> volumes;  // the volume folders written, in order
  };
  // Numbers restart inside each parent folder. Most cases list their files against the expected
  // order, so the order must come from the importer. A prefix such as 02_ decides the place and is
  // then dropped from the name. In the last case 序.txt lies beside a folder, so it goes into a
  // book named after its own category, ahead of 易類.
  const Case cases[] = {
      {"files alone: a book and a category named after the folder",
       {"lib/b.txt", "lib/a.txt"},
       {"0001_lib/0001_lib/0001_a", "0001_lib/0001_lib/0002_b"}},
      {"book folders: the folder is their category",
       {"史部/02_漢書/卷一.txt", "史部/01_史記/卷一.txt"},
       {"0001_史部/0001_史記/0001_卷一", "0001_史部/0002_漢書/0001_卷一"}},
      {"category folders: the folder itself is left out",
       {"lib/經部/周易/一.txt", "lib/史部/史記/一.txt"},
       {"0001_史部/0001_史記/0001_一", "0002_經部/0001_周易/0001_一"}},
      {"deeper categories and files beside folders",
       {"lib/經部/易類/周易/一.txt", "lib/經部/序.txt", "lib/集部/楚辭/一.txt"},
       {"0001_經部/0001_經部/0001_序", "0001_經部/0002_易類/0001_周易/0001_一", "0002_集部/0001_楚辭/0001_一"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::CorpusFixture dir;
    for (const std::string& f : c.files) test::WriteText(fs::path(dir.root()) / "src" / f, "一");
    TextImportOptions options;
    // The import starts at the first component of the first path, lib for "lib/b.txt", so all
    // files of a case must share it.
    options.sourceDir = (fs::path(dir.root()) / "src" / fs::path(c.files[0]).begin()->string()).string();
    options.outDir = dir.root() + "/out";
    ImportSummary summary;
    Status s = ImportTextTree(options, summary);
    ASSERT_TRUE(s.ok()) << s.message();
    std::vector<std::string> volumes;
    // Each file holds one character and so makes one page; its 0001.htm stands for the volume.
    // Cutting the nine characters of "/0001.htm" leaves the volume folder.
    for (const std::string& p : test::TreeOf(options.outDir))
      if (p.ends_with("/0001.htm")) volumes.push_back(p.substr(0, p.size() - 9));
    EXPECT_EQ(volumes, c.volumes);
    // The tree builds, and the checker finds it sound.
    BuildOptions build;
    build.corpusDir = options.outDir;
    build.outDir = dir.data();
    EXPECT_TRUE(BuildDataSet(build).ok());
  }
}

TEST(TextImporterTest, EmptyFilesAreLeftOutAndEmptyTreesRefused) {
  test::CorpusFixture dir;
  test::WriteText(fs::path(dir.root()) / "src/書/一.txt", "一");
  // Line ends, an ideographic space and a form feed: not empty in bytes, yet without text.
  test::WriteText(fs::path(dir.root()) / "src/書/二.txt", "\n　\n\f\n");
  TextImportOptions options;
  options.sourceDir = dir.root() + "/src";
  options.outDir = dir.root() + "/out";
  ImportSummary summary;
  ASSERT_TRUE(ImportTextTree(options, summary).ok());
  EXPECT_EQ(summary.volumes, 1u);
  ASSERT_EQ(summary.warnings.size(), 1u);
  EXPECT_NE(summary.warnings[0].find("二.txt:1: no text"), std::string::npos) << summary.warnings[0];

  // Only the blank file remains, which turns the earlier warning into a refusal.
  fs::remove(fs::path(dir.root()) / "src/書/一.txt");
  ImportSummary empty;
  // A new output folder, since the first import already created the other one and the check for
  // its absence would fail.
  options.outDir = dir.root() + "/out2";
  Status s = ImportTextTree(options, empty);
  EXPECT_NE(s.message().find("nothing to import"), std::string::npos) << s.message();
  EXPECT_FALSE(fs::exists(options.outDir));
}

}  // namespace
}  // namespace nadr::import

namespace nadr::import {
namespace {

TEST(TextImporterTest, RefusesFoldersNestedPastTheLevelsOfTheContents) {
  // A link back to a parent folder nests without end; it is refused the same way.
  test::CorpusFixture dir;
  std::string deep = dir.root() + "/src";
  // Builds l1 to l20 below src, twenty nested folders against the 19 levels named in the message.
  for (int level = 1; level <= 20; ++level) deep += "/l" + std::to_string(level);
  test::WriteText(deep + "/a.txt", "一");
  TextImportOptions options;
  options.sourceDir = dir.root() + "/src";
  options.outDir = dir.root() + "/out";
  ImportSummary summary;
  Status s = ImportTextTree(options, summary);
  EXPECT_NE(s.message().find("deeper than the 19 levels"), std::string::npos) << s.message();
  EXPECT_FALSE(std::filesystem::exists(options.outDir));
}

}  // namespace
}  // namespace nadr::import
