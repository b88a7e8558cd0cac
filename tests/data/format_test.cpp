// The byte formats as the builder writes them, checked on tiny corpora whose
// every posting byte is known.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/datafile.h"
#include "data/format.h"
#include "data/index.h"
#include "support/corpusfixture.h"

namespace nadr {
namespace {

std::string ReadFile(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
  return bytes;
}

std::uint32_t U32At(const std::string& bytes, std::size_t offset) {
  return format::LoadU32(reinterpret_cast<const unsigned char*>(bytes.data()) + offset);
}

// The posting list of `slot`, read from the block chain to `length` bytes.
std::vector<int> ListBytes(const std::string& header, const std::string& postings, std::uint32_t slot,
                           std::size_t length) {
  std::vector<int> out;
  std::uint32_t block = U32At(header, 4 * slot);
  while (out.size() < length) {
    for (std::size_t i = 0; i < format::kBlockSize && out.size() < length; ++i)
      out.push_back(static_cast<unsigned char>(postings[block * format::kBlockSize + i]));
    block = U32At(header, format::kNextBlockOffset + 4 * block);
  }
  return out;
}

constexpr std::uint32_t kSlotOne = 0x4E00 - 0x3400;  // 一
constexpr std::uint32_t kSlotTwo = 0x4E8C - 0x3400;  // 二

TEST(FormatTest, ThreePagesGiveTheirExactPostingBytes) {
  test::CorpusFixture corpus;
  // Page 2 is even: its first cell is searched. Page 3 is odd: the second.
  corpus.AddPage("01_a", "01_b", "01_c", 2, "一二一");
  corpus.AddPage("01_a", "01_b", "01_c", 3, "二<font size=-1 color=\"#993366\">一</font>");
  corpus.AddPage("01_a", "01_b", "01_c", 4, "、。abc");  // nothing with a slot
  ASSERT_EQ(corpus.Build(), "");

  struct Case {
    const char* suffix;
    std::uint32_t slot;
    std::vector<int> bytes;
    std::uint32_t lastDoc;
  };
  const Case cases[] = {
      // document delta, u16 length, position deltas
      {"", kSlotOne, {0, 2, 0, 0, 2, /**/ 1, 1, 0, 1}, 1},
      {"", kSlotTwo, {0, 1, 0, 1, /**/ 1, 1, 0, 0}, 1},
      {"_content", kSlotOne, {0, 2, 0, 0, 2}, 0},
      {"_content", kSlotTwo, {0, 1, 0, 1, /**/ 1, 1, 0, 0}, 1},
      {"_desc", kSlotOne, {1, 1, 0, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Index") + c.suffix + " slot " + std::to_string(c.slot));
    std::string base = corpus.data() + "/Index" + c.suffix;
    std::string header = ReadFile(base + "-idx.h"), postings = ReadFile(base + "-idx.m");
    ASSERT_EQ(postings.size() % format::kBlockSize, 0u);
    ASSERT_EQ(header.size(), format::kNextBlockOffset + 4 * (postings.size() / format::kBlockSize));
    EXPECT_EQ(ListBytes(header, postings, c.slot, c.bytes.size()), c.bytes);
    EXPECT_EQ(U32At(header, format::kLastDocOffset + 4 * c.slot), c.lastDoc);
  }
  std::string desc = ReadFile(corpus.data() + "/Index_desc-idx.h");
  EXPECT_EQ(U32At(desc, 4 * kSlotTwo), format::kNoBlock) << "二 stands in no annotation";

  // Record file: header, then name fields of the stated width.
  std::string records = ReadFile(corpus.data() + "/Index-fl.h");
  std::uint32_t nameSize = U32At(records, 4);
  EXPECT_EQ(U32At(records, 0), 3u);
  ASSERT_EQ(records.size(), 268 + 3 * (nameSize + 8));
  EXPECT_STREQ(records.c_str() + 268 + (nameSize + 8), "v00000\\0003.htm");
}

TEST(FormatTest, LongListsChainAcrossBlocksAndReadBackThroughTheCursor) {
  test::CorpusFixture corpus;
  // 3000 pages of 一 at positions 0 and 200: 7 bytes an entry, so the list
  // of 一 fills several blocks and entries straddle block ends.
  std::string text = "一" + std::string();
  for (int i = 0; i < 199; ++i) text += "二";
  text += "一";
  for (int v = 0; v < 30; ++v)
    for (int p = 0; p < 100; ++p) corpus.AddPage("01_a", "01_b", "v" + std::to_string(100 + v), p, text);
  ASSERT_EQ(corpus.Build(), "");

  CIndex index;
  ASSERT_TRUE(index.Open(corpus.data(), "Index", format::kWholeText)) << index.LastError().message();
  PostingCursor c = index.StartCursor(kSlotOne);
  for (std::uint32_t doc = 0; doc < 3000; ++doc) {
    SCOPED_TRACE(doc);
    index.ReadDocEntry(c);
    ASSERT_EQ(c.doc, doc);
    ASSERT_EQ(c.bytesLeft, 3u);
    EXPECT_EQ(index.ReadPositionDelta(c), 0u);
    EXPECT_EQ(index.ReadPositionDelta(c), 200u);
    EXPECT_EQ(c.bytesLeft, 0u);
  }
  EXPECT_TRUE(CIndex::AtLastDoc(c));
  EXPECT_FALSE(c.failed);

  // The same list read with SkipPositions lands on every entry too.
  PostingCursor s = index.StartCursor(kSlotTwo);
  std::uint32_t entries = 0;
  for (index.ReadDocEntry(s);; index.SkipPositions(s), index.ReadDocEntry(s)) {
    ASSERT_EQ(s.doc, entries);
    ++entries;
    if (CIndex::AtLastDoc(s)) break;
  }
  EXPECT_EQ(entries, 3000u);
  EXPECT_FALSE(s.failed);
}

TEST(FormatTest, NumbersTakeOneTwoOrThreeBytes) {
  const std::pair<std::uint32_t, int> cases[] = {{0, 1},     {127, 1},     {128, 2},    {16383, 2},
                                                 {16384, 3}, {4194303, 3}, {4194304, 0}};
  for (auto [value, size] : cases) EXPECT_EQ(format::NumberSize(value), size) << value;
}

}  // namespace
}  // namespace nadr
