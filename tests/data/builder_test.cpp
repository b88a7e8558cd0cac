/*
 * Runs small made-up pages and corpora through text extraction and the data set builder, then
 * checks what the readers get back. The extraction tests call ExtractIndexedText on a page held in
 * memory. The builder tests first fill a CorpusFixture, then call Build(), which yields an empty
 * string on success and the error message otherwise. After a successful build they open the data
 * folder with the contents, file list and index readers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "data/contents.h"
#include "data/datafile.h"
#include "data/filelist.h"
#include "data/format.h"
#include "data/index.h"
#include "page/indexedtext.h"
#include "support/corpusfixture.h"

namespace nadr {
namespace {

namespace fs = std::filesystem;

TEST(IndexedTextTest, PositionsCountOnlyCharactersWithASlot) {
  struct Case {
    const char* name;
    std::string cell;
    std::u32string chars;  // the indexed characters in order
    std::string notes;     // '1' for each one inside an annotation
  };
  // In the reference row, decimal 19968 is 0x4E00, 一, and both x and X introduce hexadecimal. The
  // &amp;, the reference without digits and the one to U+000C add no character. In the annotation
  // row the nested b tag does not end the annotation, so 二 and 三 are marked and 四, after the
  // closing font tag, is not.
  const Case cases[] = {
      {"punctuation, ASCII and U+3000 take no position", "一、 a\xE3\x80\x80二。", U"一二", "00"},
      {"tags are skipped", "一<br>二<p class=\"x\">三", U"一二三", "000"},
      {"numeric references", "&#19968;&#x4E8C;&#X4E09;&amp;&#x;&#12;", U"一二三", "000"},
      {"annotations", "一<font size=-1 color=\"#993366\">二<b>三</b></font>四", U"一二三四", "0110"},
      {"other font tags are main text", "<font size=-1>一</font>二", U"一二", "00"},
      {"surrogate pairs, kana, compatibility ideographs", "\xF0\xA0\x80\x80あ\xEF\xA4\x80", U"\U00020000あ\uF900",
       "000"},
      {"full-width question mark has a slot", "一？", U"一？", "00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<IndexedChar> out;
    ExtractIndexedText(test::CorpusFixture::MakePage(2, c.cell), 2, out);
    std::u32string chars;
    std::string notes;
    for (std::size_t i = 0; i < out.size(); ++i) {
      // Skipped characters leave no gap in the numbering: in the first case 二 gets position 1
      // although punctuation, a space and a letter stand between it and 一.
      EXPECT_EQ(out[i].position, i);
      chars += static_cast<char32_t>(out[i].codePoint);
      notes += out[i].inAnnotation ? '1' : '0';
    }
    EXPECT_TRUE(chars == c.chars);
    EXPECT_EQ(notes, c.notes);
  }
}

TEST(IndexedTextTest, PageParityChoosesTheCell) {
  const std::string page = "<html><title>t</title><table><tr><TD>一</TD><TD>二</TD></tr></table></html>";
  std::vector<IndexedChar> out;
  ExtractIndexedText(page, 4, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].codePoint, 0x4E00u);
  // The vector still holds the character of page 4; finding exactly one entry again shows that the
  // call replaces the old contents. Even pages take the first cell, odd ones the second.
  ExtractIndexedText(page, 7, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].codePoint, 0x4E8Cu);
}

TEST(BuilderTest, ContentsRecordsFollowTheTree) {
  test::CorpusFixture corpus;
  corpus.AddPage("02_集部", "01_楚辭", "01_卷一", 1, "一");
  corpus.AddPage("01_經部", "01_周易", "01_卷一", 3, "一");
  corpus.AddPage("01_經部", "01_周易", "01_卷一", 4, "一");
  corpus.AddPage("01_經部", "01_周易", "02_卷二", 9, "一");
  corpus.AddPage("01_經部", "02_尚書", "01_卷一", 1, "一");
  fs::create_directories(corpus.corpus() + "/01_經部/02_尚書/02_空");  // a volume without pages
  std::ofstream(corpus.corpus() + "/01_經部/02_尚書/01_卷一/notes.txt") << "ignored";
  ASSERT_EQ(corpus.Build(), "");

  ContentsTable t;
  ASSERT_TRUE(ReadContentsFile(corpus.data(), t));
  struct Row {
    std::u16string name;
    int level, docID, docNo, page;
  };
  // Folders are numbered in name order, not in the order they were added, so 經部 comes first. docID
  // counts from 1: 卷一 has pages 3 and 4 as documents 1 and 2, and 卷二 has page 9 as document 3. A
  // parent takes the first docID and page below it and the sum of the counts. The empty volume
  // takes the docID that comes next, 5, with count and page 0.
  const Row expected[] = {
      {u"經部", 1, 1, 4, 3}, {u"周易", 2, 1, 3, 3}, {u"卷一", 3, 1, 2, 3}, {u"卷二", 3, 3, 1, 9}, {u"尚書", 2, 4, 1, 1},
      {u"卷一", 3, 4, 1, 1}, {u"空", 3, 5, 0, 0},   {u"集部", 1, 5, 1, 1}, {u"楚辭", 2, 5, 1, 1}, {u"卷一", 3, 5, 1, 1},
  };
  // Ten records and the unused-by-this-test item 0, which is why the loop reads item i + 1.
  ASSERT_EQ(t.m_nNodeCount(), 11);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const ContentsRecord& r = t.m_NodeItem[static_cast<std::size_t>(i + 1)];
    EXPECT_TRUE(r.name == expected[i].name);
    EXPECT_EQ(r.level, expected[i].level);
    EXPECT_EQ(r.docID, expected[i].docID);
    EXPECT_EQ(r.docNo, expected[i].docNo);
    EXPECT_EQ(r.curFileName, expected[i].page);
  }
  CFileList files;
  ASSERT_TRUE(files.Open(corpus.data()));
  std::int64_t doc;
  ASSERT_TRUE(files.FindPage(2, 9, doc));
  // FindPage counts documents from 0, the contents from 1: page 9 is document 2 here and docID 3
  // above.
  EXPECT_EQ(doc, 2);
}

TEST(BuilderTest, RefusesWhatTheFormatCannotHold) {
  struct Case {
    const char* name;
    std::function<void(test::CorpusFixture&)> make;
    const char* message;
  };
  const Case cases[] = {
      {"page number above 65535", [](test::CorpusFixture& c) { c.AddPage("c", "b", "v", 65536, "一"); }, "65535"},
      {"pages not consecutive",
       [](test::CorpusFixture& c) {
         c.AddPage("c", "b", "v", 1, "一");
         c.AddPage("c", "b", "v", 3, "一");
       },
       "consecutive"},
      {"more than 65535 bytes of positions",
       [](test::CorpusFixture& c) {
         // Neighbouring occurrences take one byte of positions each, so 65536 of them exceed the
         // limit by one.
         std::string text;
         for (int i = 0; i < 65536; ++i) text += "一";
         c.AddPage("c", "b", "v", 2, text);
       },
       "65535"},
      {"more than 9999 contents records",
       [](test::CorpusFixture& c) {
         // Folders without pages still make contents records, so 10000 empty categories are enough
         // to pass the limit.
         for (int i = 0; i < 10000; ++i) fs::create_directories(c.corpus() + "/c" + std::to_string(i));
       },
       "9999"},
      {"more than 11935 variant groups",
       [](test::CorpusFixture& c) {
         c.AddPage("c", "b", "v", 1, "一");
         std::string groups;
         // Each line counts as a group even when it repeats the same character.
         for (int i = 0; i < 11936; ++i) groups += "4E00\n";
         c.SetVariants(groups);
       },
       "11935"},
      {"record name above 259 bytes",
       [](test::CorpusFixture& c) {
         c.AddPageFile("c", "b", "v", 0, "");
         // The new file name is 255 bytes long; with the seven bytes of a volume prefix such as
         // "v00000\" the record name reaches 262.
         fs::rename(c.corpus() + "/c/b/v/0000.htm", c.corpus() + "/c/b/v/" + std::string(250, '0') + "1.htm");
       },
       "259"},
      {"first page not starting with <", [](test::CorpusFixture& c) { c.AddPageFile("c", "b", "v", 1, " <html>"); },
       "<"},
      {"contents name above 99 units",
       [](test::CorpusFixture& c) { c.AddPage(std::string(100, 'n'), "b", "v", 1, "一"); }, "99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::CorpusFixture corpus;
    c.make(corpus);
    std::string message = corpus.Build();
    // A build that wrongly succeeds returns an empty message, in which no limit can be found, so
    // it fails here too.
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

TEST(BuilderTest, VariantGroupsIndexTheUnionOfTheirMembers) {
  test::CorpusFixture corpus;
  corpus.AddPage("c", "b", "v", 2, "一弌二");
  // Group n is indexed at slot 88065 + n. The page has 一, 弌 and 二 at positions 0, 1 and 2, and 弌
  // belongs to groups 1 and 2, so position 1 must appear in both lists.
  corpus.SetVariants("4E8C\n4E00,5F0C\n5F0C,58F9\n");
  ASSERT_EQ(corpus.Build(), "");
  CIndex index;
  ASSERT_TRUE(index.Open(corpus.data(), "Index", format::kWholeText));
  struct Case {
    std::uint32_t slot;
    std::vector<std::uint32_t> positions;
  };
  const Case cases[] = {
      {88065, {2}},     // group 0: 二
      {88066, {0, 1}},  // group 1: 一 and 弌
      {88067, {1}},     // group 2 also holds 弌, though group 1 comes first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    ASSERT_TRUE(index.HasPostings(static_cast<int>(c.slot)));
    PostingCursor cursor = index.StartCursor(c.slot);
    index.ReadDocEntry(cursor);
    std::vector<std::uint32_t> positions;
    // Positions are stored as differences, the first one counted from 0: the deltas 0 and 1 of
    // group 1 add up to positions 0 and 1.
    std::uint32_t pos = 0;
    while (cursor.bytesLeft > 0) positions.push_back(pos += index.ReadPositionDelta(cursor));
    EXPECT_EQ(positions, c.positions);
  }
  std::string copied;
  ASSERT_TRUE(ReadWholeFile(corpus.data() + "/yitizi.txt", copied));
  EXPECT_EQ(copied, "4E8C\n4E00,5F0C\n5F0C,58F9\n");
}

}  // namespace
}  // namespace nadr
