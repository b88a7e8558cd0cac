/*
 * Tests the list of documents and their texts: page numbers taken from names, the scramble byte,
 * page search, bounds, and releasing text memory. Most tests build a small corpus, open it with
 * CFileList and read it back, and reads are expected to fail before Open and after Close. The last
 * test rewrites a built data set in another layout and walks both through CIndex side by side,
 * expecting equal texts and postings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "data/contents.h"
#include "data/datafile.h"
#include "data/filelist.h"
#include "data/format.h"
#include "data/index.h"
#include "support/corpusfixture.h"

namespace nadr {
namespace {

TEST(PageNumberTest, LastComponentBeforeTheLastDot) {
  struct Case {
    const char* name;
    bool has;
    int value;
  };
  // A page number needs a backslash and a dot after it. "v1.d\\0123" has its only dot before the
  // backslash, so it has none. Digits are read up to the first character that does not fit, so
  // "12.5" gives 12, and a name without digits still counts as a page, with value 0.
  const Case cases[] = {
      {"v1\\0123.htm", true, 123},
      {"a\\b\\7.htm", true, 7},
      {"v1\\12.5.htm", true, 12},
      {"v1\\ -4x.htm", true, -4},
      {"v1\\+9.htm", true, 9},
      {"v1\\abc.htm", true, 0},
      {"v1\\.htm", true, 0},
      {"0123.htm", false, 0},
      {"v1\\0123", false, 0},
      {"v1.d\\0123", false, 0},
      {"", false, 0},
      {"v\\123456789012345.htm", true, 2147483647},  // 11 characters read, clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NamedPageNumber p = CFileList::PageNumber(c.name);
    EXPECT_EQ(p.hasPage, c.has);
    // Without a page the value is not part of the result, so it is left unchecked.
    if (c.has) {
      EXPECT_EQ(p.value, c.value);
    }
  }
}

class FileListTest : public ::testing::Test {
 protected:
  // Returns nothing because ASSERT_EQ can only be used in a void function.
  void Build(int scramble) {
    // Volume a: pages 5..7; volume b: pages 1..2 (documents 3 and 4).
    for (int p = 5; p <= 7; ++p) corpus.AddPage("c", "b", "a", p, "一");
    // These come after volume a, so page numbers fall from 7 to 1 between documents 2 and 3; a
    // page search cannot rely on them rising.
    for (int p = 1; p <= 2; ++p) corpus.AddPage("c", "b", "b", p, "二");
    ASSERT_EQ(corpus.Build(scramble), "");
  }
  test::CorpusFixture corpus;
};

TEST_F(FileListTest, ScrambleConstantIsDetectedFromTheData) {
  // 0 stands for text stored as it is.
  for (int scramble : {0, 0x5A, 0xFF}) {
    SCOPED_TRACE(scramble);
    test::CorpusFixture c;
    c.AddPage("c", "b", "v", 2, "一二");
    ASSERT_EQ(c.Build(scramble), "");
    CFileList files;
    ASSERT_TRUE(files.Open(c.data()));
    EXPECT_EQ(files.Scramble(), scramble);
    std::string text;
    ASSERT_TRUE(files.ReadText(0, text));
    EXPECT_EQ(text, test::CorpusFixture::MakePage(2, "一二"));

    // The override takes effect at the next Open. Stored bytes are text ^ scramble, so reading
    // with scramble ^ 1 leaves each byte off by its lowest bit: '<' (0x3C) comes out as '='
    // (0x3D).
    files.SetScrambleOverride(scramble ^ 1);
    ASSERT_TRUE(files.Open(c.data()));
    ASSERT_TRUE(files.ReadText(0, text));
    EXPECT_EQ(text[0], '<' ^ 1) << "an override is used as given";
  }
}

TEST_F(FileListTest, FindPageScansFromStartDoc) {
  Build(0x5A);
  CFileList files;
  ASSERT_TRUE(files.Open(corpus.data()));
  struct Case {
    std::int64_t start;
    int page;
    bool found;
    std::int64_t doc;
  };
  // On failure doc is left one before where the scan stopped. From 2 it runs through document 4
  // and gives 4; from 9 it cannot start and gives 8.
  const Case cases[] = {
      {0, 6, true, 1},   {0, 1, true, 3},  {3, 2, true, 4},  {2, 6, false, 4},
      {0, 99, false, 4}, {5, 1, false, 4}, {9, 1, false, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.page));
    // A value no case expects, so a search that fails to write doc is noticed.
    std::int64_t doc = -7;
    EXPECT_EQ(files.FindPage(c.start, c.page, doc), c.found);
    EXPECT_EQ(doc, c.doc);
  }
}

TEST_F(FileListTest, ReadsOutsideTheRecordsFail) {
  Build(0x5A);
  CFileList files;
  std::string text;
  std::uint32_t length = 0;
  EXPECT_FALSE(files.ReadText(0, text)) << "closed";
  ASSERT_TRUE(files.Open(corpus.data()));
  EXPECT_EQ(files.GetDocCount(), 5u);
  EXPECT_TRUE(files.GetTextLength(4, length));
  EXPECT_FALSE(files.GetTextLength(5, length));
  EXPECT_FALSE(files.ReadText(5, text));
  // The largest number there is: a bounds check that added one to it would wrap to 0 and let it
  // through.
  EXPECT_FALSE(files.ReadText(0xFFFFFFFF, text));
  files.Close();
  EXPECT_FALSE(files.ReadText(0, text));
  std::int64_t doc;
  EXPECT_FALSE(files.FindPage(0, 5, doc));
}

// A tool streaming through the pages lets go of the text file's pages
// (CFileList::ReleaseTexts); what is read afterwards is the same, from a
// range cut anywhere, down to nothing.
TEST_F(FileListTest, ReleasedTextsReadTheSame) {
  test::CorpusFixture big;
  // Each text is over 3000 bytes, so the forty together span many memory pages.
  for (int p = 1; p <= 40; ++p) big.AddPage("c", "b", "v", p, std::string(3000, 'x') + "一");
  ASSERT_EQ(big.Build(), "");
  CFileList files;
  ASSERT_TRUE(files.Open(big.data()));
  std::vector<std::string> before(files.GetRecordCount());
  for (std::uint32_t d = 0; d < files.GetRecordCount(); ++d) ASSERT_TRUE(files.ReadText(d, before[d]));
  const std::uint64_t size = files.TextBytes().size();
  ASSERT_GT(size, 3 * 4096u);
  // Whole, cut inside a page, empty, and reaching or lying past the end of the file. Releases add
  // up from one range to the next, and all documents are reread after each.
  const std::pair<std::uint64_t, std::uint64_t> ranges[] = {{0, size}, {1, size - 1}, {5000, 9000},        {size, size},
                                                            {7, 7},    {0, size + 1}, {size + 5, size + 9}};
  for (auto [begin, end] : ranges) {
    SCOPED_TRACE(std::to_string(begin) + ".." + std::to_string(end));
    files.ReleaseTexts(begin, end);
    for (std::uint32_t d = 0; d < files.GetRecordCount(); ++d) {
      std::string text;
      ASSERT_TRUE(files.ReadText(d, text));
      ASSERT_EQ(text, before[d]);
    }
  }
}

// Another builder may lay the same data out differently: wider name fields,
// texts in another order with bytes between them, posting blocks in another
// order, another end-of-chain value. All of it must read the same.
TEST(ForeignLayoutTest, ReadsTheSameAsTheBuildersLayout) {
  test::CorpusFixture corpus;
  std::mt19937 rng(3);
  const char16_t* alphabet = u"一二三";
  for (int v = 0; v < 3; ++v)
    for (int p = 1; p <= 40; ++p) {
      std::string text;
      // 一 stands at every seventh place, 二 and 三 fall at random in between, so the position deltas
      // of the latter two vary.
      for (int i = 0; i < 300; ++i) text += i % 7 == 0 ? "一" : rng() % 2 ? "二" : "三";
      corpus.AddPage("c", "b", "v" + std::to_string(v), p, text);
    }
  (void)alphabet;
  ASSERT_EQ(corpus.Build(0x33), "");
  const std::string data = corpus.data();
  const std::string foreign = corpus.root() + "/foreign";
  std::filesystem::copy(data, foreign);

  CFileList original;
  ASSERT_TRUE(original.Open(data));
  // Record file with 260-byte names, texts stored backwards with gaps.
  {
    // The leading bytes keep any text from starting at offset 0.
    std::string records(format::kFileListHeaderSize, '\0'), texts = "junk";
    format::StoreU32(reinterpret_cast<unsigned char*>(records.data()), original.GetDocCount());
    format::StoreU32(reinterpret_cast<unsigned char*>(records.data()) + 4, 260);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges(original.GetRecordCount());
    // Testing before decrementing lets the unsigned counter run down to 0 without wrapping.
    for (std::uint32_t d = original.GetRecordCount(); d-- > 0;) {
      std::string text;
      ASSERT_TRUE(original.ReadText(d, text));
      // ReadText returns plain text, so this scrambles it anew with a value other than the 0x33 of
      // the original.
      for (char& c : text) c = static_cast<char>(c ^ 0x77);
      texts += text;
      // A record stores where its text ends, not where it starts, so the end is taken after the
      // text is appended and before the gap.
      ranges[d] = {static_cast<std::uint32_t>(texts.size()), static_cast<std::uint32_t>(text.size())};
      texts += "gap";
    }
    for (std::uint32_t d = 0; d < original.GetRecordCount(); ++d) {
      // 260 bytes of name, padded with zeros, then the end at 260 and the length at 264.
      std::string name, field(268, '\0');
      std::uint32_t end, length;
      ASSERT_TRUE(original.ReadRecord(d, name, end, length));
      field.replace(0, name.size(), name);
      format::StoreU32(reinterpret_cast<unsigned char*>(field.data()) + 260, ranges[d].first);
      format::StoreU32(reinterpret_cast<unsigned char*>(field.data()) + 264, ranges[d].second);
      records += field;
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is opened below.
    std::ofstream(foreign + "/Index-fl.h", std::ios::binary) << records;
    std::ofstream(foreign + "/Index-fl.cnt", std::ios::binary) << texts;
  }
  // Posting blocks shuffled, chains ending in 0.
  for (const char* suffix : {"", "_content", "_desc"}) {
    std::string header, postings;
    ASSERT_TRUE(ReadWholeFile(data + "/Index" + std::string(suffix) + "-idx.h", header));
    ASSERT_TRUE(ReadWholeFile(data + "/Index" + std::string(suffix) + "-idx.m", postings));
    auto* h = reinterpret_cast<unsigned char*>(header.data());
    const std::uint32_t blocks = static_cast<std::uint32_t>(postings.size() / format::kBlockSize);
    std::vector<std::uint32_t> where(blocks);  // old block -> new block
    for (std::uint32_t b = 0; b < blocks; ++b) where[b] = b;
    std::shuffle(where.begin(), where.end(), rng);
    std::string shuffled(postings.size(), '\0');
    std::vector<std::uint32_t> next(blocks);
    for (std::uint32_t b = 0; b < blocks; ++b) {
      shuffled.replace(where[b] * format::kBlockSize, format::kBlockSize, postings, b * format::kBlockSize,
                       format::kBlockSize);
      std::uint32_t n = format::LoadU32(h + format::kNextBlockOffset + 4 * b);
      // Both the place and the value are renumbered. With where = {2, 0, 1} and a chain 0 -> 1 ->
      // end, next[2] = 0 is a real link and next[0] = 0 is the end. The value alone cannot tell
      // them apart, so a reader must stop at lastDoc.
      next[where[b]] = n == format::kNoBlock ? 0 : where[n];
    }
    // Written back only now, since the loop above still reads old entries from the same table.
    for (std::uint32_t b = 0; b < blocks; ++b) format::StoreU32(h + format::kNextBlockOffset + 4 * b, next[b]);
    for (std::uint32_t s = 0; s < format::kSlotCount; ++s) {
      std::uint32_t head = format::LoadU32(h + 4 * s);
      // An empty slot keeps kNoBlock, which is no index into where.
      if (head != format::kNoBlock) format::StoreU32(h + 4 * s, where[head]);
    }
    std::ofstream(foreign + "/Index" + std::string(suffix) + "-idx.h", std::ios::binary) << header;
    std::ofstream(foreign + "/Index" + std::string(suffix) + "-idx.m", std::ios::binary) << shuffled;
  }

  for (int type : {0, 1, 2}) {
    SCOPED_TRACE(type);
    CIndex a, b;
    ASSERT_TRUE(a.Open(data, "Index", type));
    ASSERT_TRUE(b.Open(foreign, "Index", type)) << b.LastError().message();
    // Detected from the rewritten texts; the original uses 0x33.
    EXPECT_EQ(b.FileList().Scramble(), 0x77);
    for (std::uint32_t d = 0; d < a.FileList().GetRecordCount(); ++d) {
      std::string ta, tb;
      ASSERT_TRUE(a.ReadText(d, ta));
      ASSERT_TRUE(b.ReadText(d, tb));
      ASSERT_EQ(ta, tb);
    }
    // A slot is the code point less 0x3400; these are 一, 二 and 三.
    for (std::uint32_t slot : {0x4E00u - 0x3400, 0x4E8Cu - 0x3400, 0x4E09u - 0x3400}) {
      ASSERT_EQ(a.HasPostings(static_cast<int>(slot)), b.HasPostings(static_cast<int>(slot)));
      if (!a.HasPostings(static_cast<int>(slot))) continue;
      PostingCursor ca = a.StartCursor(slot), cb = b.StartCursor(slot);
      do {
        // The positions of an entry must be used up before the next entry is read. Both cursors
        // move in step, and equal bytesLeft lets one loop condition serve for the two.
        a.ReadDocEntry(ca);
        b.ReadDocEntry(cb);
        ASSERT_EQ(ca.doc, cb.doc);
        ASSERT_EQ(ca.bytesLeft, cb.bytesLeft);
        while (ca.bytesLeft > 0) ASSERT_EQ(a.ReadPositionDelta(ca), b.ReadPositionDelta(cb));
      } while (!CIndex::AtLastDoc(ca));
      EXPECT_FALSE(cb.failed);
    }
  }
}

}  // namespace
}  // namespace nadr
